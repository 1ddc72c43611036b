#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kestrin {

using TRecursiveLock = std::recursive_mutex;

/// A flag that threads can wait for. Unless it is `manualReset`, a successful wait clears it.
class TEvent {
public:
    explicit TEvent(bool manualReset = false) : FManualReset(manualReset) {}

    void Set();
    void Reset();
    void Wait();

    /// False when the time ran out.
    bool WaitFor(std::chrono::milliseconds time);

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FIsSet = false;
    const bool FManualReset;
};

/// Runs a function on a new thread, with our floating-point state and with nothing thrown past it. Destroying the
/// result asks the function to stop and waits for it.
std::jthread StartThread(std::function<void(std::stop_token)> function);

} // namespace kestrin
