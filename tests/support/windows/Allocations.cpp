/*
 * Replaces the global operator new and delete with malloc and free, and keeps one atomic count of
 * allocations across all threads.
 */
#include "support/windows/Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<int64_t> Allocations;

[[gnu::noinline]] void* operator new(size_t size) {
    ++Allocations;
    // malloc(0) may answer null, which would pass for exhausted memory.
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

int64_t AllocationCount() {
    return Allocations;
}

} // namespace kestrin
