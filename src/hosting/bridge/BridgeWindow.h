#pragma once

// The bridge's way to the thread that made it: a hidden message window on Windows, whose messages arrive through
// whatever loop that thread runs. The native build keeps a queue instead, which that thread empties with `Pump`.

#include "base/Delegate.h"

#include <cstdint>
#include <memory>

namespace kestrin {

class TBridgeWindow {
public:
    using THandler = TDelegate<void(uint32_t message, uintptr_t wParam, intptr_t lParam)>;

    /// On the thread that is to receive the messages.
    explicit TBridgeWindow(THandler handler);
    ~TBridgeWindow();
    TBridgeWindow(const TBridgeWindow&) = delete;
    TBridgeWindow& operator=(const TBridgeWindow&) = delete;

    /// Any thread. False when the message could not be posted.
    bool Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

    /// The receiving thread: delivers what is posted, where no system loop does. Answers how many.
    int Pump();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

/// Runs the messages that other threads and processes send to this thread's windows, and nothing that was posted.
/// A thread that waits for the other end calls it, since the other end's windows may be children of ours and send to
/// them while we wait: their creation does.
void DeliverSentMessages();

/// Whether the process of that handle has ended; false for no handle.
bool ProcessHasEnded(void* process);
/// Waits up to `timeout` milliseconds for the process to end; true when it has (or there is none).
bool WaitForProcessEnd(void* process, int timeout);
/// Ends a process that no longer answers.
void EndProcess(void* process);
void CloseProcessHandle(void* process);
uint32_t CurrentProcessId();
/// A handle of another process, good for watching whether it has ended; null when there is no such process.
void* OpenProcessToWatch(uint32_t processId);

} // namespace kestrin
