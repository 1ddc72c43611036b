#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace kestrin {

/// A mutex that gives back what the thread runtime made for it. The C++ runtime never destroys a mutex that needs no
/// constructor, and on Windows the thread runtime gives one that a thread has waited for an event of its own: a
/// library that is loaded and freed over and over would lose one each time. Use these instead of the standard ones.
class TMutex : public std::mutex {
public:
    TMutex() = default;
    ~TMutex() { pthread_mutex_destroy(native_handle()); }
};
class TRecursiveMutex : public std::recursive_mutex {
public:
    TRecursiveMutex() = default;
    ~TRecursiveMutex() { pthread_mutex_destroy(native_handle()); }
};

using TRecursiveLock = TRecursiveMutex;

/// A lock for process-wide state that is rarely contended. Unlike a mutex it needs no constructor and no destructor.
class TStaticLock {
public:
    void lock() {
        while (FHeld.test_and_set(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void unlock() { FHeld.clear(std::memory_order_release); }

private:
    std::atomic_flag FHeld;
};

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
    TMutex FMutex;
    std::condition_variable FChanged;
    bool FIsSet = false;
    const bool FManualReset;
};

/// Runs a function on a new thread, with our floating-point state and with nothing thrown past it. Destroying the
/// result asks the function to stop and waits for it.
std::jthread StartThread(std::function<void(std::stop_token)> function);

} // namespace kestrin
