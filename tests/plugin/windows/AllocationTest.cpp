/*
 * Plays a million notes on an instance that has already sounded one, and requires the allocation
 * count to stay exactly the same.
 */
#include "support/PlugFixture.h"
#include "support/Test.h"
#include "support/windows/Allocations.h"

namespace kestrin {

TEST(NotePath, AllocatesNothingOnceWarm) {
    TIdleHost host;
    const TOwnedPlug plug(new TTestPlug(1, host));
    CurveEveryMap(*plug);
    plug->BeginEdit();
    plug->Model().Zones[3].RandomGroup = true;
    plug->EndEdit();
    ASSERT_EQ(host.Play(*plug, 6000), ZoneCount);

    const int64_t before = AllocationCount();
    // A counter stuck at zero would make the last comparison pass unearned.
    ASSERT_GT(before, 0);
    for (int i = 0; i < 1'000'000; ++i) host.Play(*plug, float(i % 13200));
    EXPECT_EQ(AllocationCount(), before);
}

} // namespace kestrin
