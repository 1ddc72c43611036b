#include "hosting/Ticks.h"

#include <thread>

namespace kestrin {

void TSpinLock::lock() noexcept {
    while (FHeld.test_and_set(std::memory_order_acquire))
        while (FHeld.test(std::memory_order_relaxed)) std::this_thread::yield();
}

} // namespace kestrin
