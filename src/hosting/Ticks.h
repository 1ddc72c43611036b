#pragma once

#include <atomic>
#include <cstdint>

namespace kestrin {

/// The system's millisecond tick count: cheap enough for every audio block, and wrapping after 49 days.
uint32_t MillisecondTicks();

/// A lock for the few words that the audio thread shares with writers that hold it for a moment only. It never
/// sleeps and never allocates.
class TSpinLock {
public:
    void lock() noexcept;
    void unlock() noexcept { FHeld.clear(std::memory_order_release); }

private:
    std::atomic_flag FHeld = ATOMIC_FLAG_INIT;
};

} // namespace kestrin
