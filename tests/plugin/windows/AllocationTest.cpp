#include "support/PlugFixture.h"
#include "support/Test.h"

#include <atomic>
#include <cstdlib>

static std::atomic<int64_t> Allocations;

[[gnu::noinline]] void* operator new(size_t size) {
    ++Allocations;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

namespace kestrin {

TEST(NotePath, AllocatesNothingOnceWarm) {
    TIdleHost host;
    const TOwnedPlug plug(new TTestPlug(1, host));
    CurveEveryMap(*plug);
    plug->Model().Zones[3].RandomGroup = true;
    ASSERT_EQ(host.Play(*plug, 6000), ZoneCount);

    const int64_t before = Allocations;
    ASSERT_GT(before, 0);
    for (int i = 0; i < 1'000'000; ++i) host.Play(*plug, float(i % 13200));
    EXPECT_EQ(Allocations, before);
}

} // namespace kestrin
