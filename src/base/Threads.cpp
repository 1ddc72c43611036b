/*
 * Builds a waitable event from a mutex and a condition variable, and starts threads that set up
 * their floating-point state before the given function runs. Waits test the flag itself, so a Set
 * that comes before the wait is not lost.
 */
#include "base/Threads.h"

#include "base/Errors.h"
#include "base/Processor.h"

namespace kestrin {

void TEvent::Set() {
    const std::scoped_lock lock(FMutex);
    FIsSet = true;
    FChanged.notify_all();
}

void TEvent::Reset() {
    const std::scoped_lock lock(FMutex);
    FIsSet = false;
}

void TEvent::Wait() {
    std::unique_lock<std::mutex> lock(FMutex);
    FChanged.wait(lock, [this] { return FIsSet; });
    // Still under the lock, so without manual reset one Set lets one waiter through, though all
    // are woken.
    FIsSet = FManualReset;
}

bool TEvent::WaitFor(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> lock(FMutex);
    if (!FChanged.wait_for(lock, time, [this] { return FIsSet; })) return false;
    FIsSet = FManualReset;
    return true;
}

std::jthread StartThread(std::function<void(std::stop_token)> function) {
    return std::jthread([function = std::move(function)](std::stop_token stop) {
        ResetFPU();
        ResetSSE();
        Guarded([&] { function(stop); });
    });
}

} // namespace kestrin
