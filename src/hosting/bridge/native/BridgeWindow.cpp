/*
 * Replaces a message window with a queue in memory: Post appends under a lock, and Pump hands the
 * messages to the handler in order, on the thread that calls it. The process functions further
 * down give fixed answers and act on nothing.
 */
#include "hosting/bridge/BridgeWindow.h"

#include <deque>
#include <mutex>
#include <tuple>

namespace kestrin {

struct TBridgeWindow::TState {
    THandler Handler;
    std::mutex Lock;
    std::deque<std::tuple<uint32_t, uintptr_t, intptr_t>> Posted;
};

TBridgeWindow::TBridgeWindow(THandler handler) : FState(std::make_unique<TState>()) {
    FState->Handler = handler;
}

TBridgeWindow::~TBridgeWindow() = default;

bool TBridgeWindow::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard guard(FState->Lock);
    FState->Posted.emplace_back(message, wParam, lParam);
    return true;
}

int TBridgeWindow::Pump() {
    int count = 0;
    for (;;) {
        std::tuple<uint32_t, uintptr_t, intptr_t> posted;
        {
            std::lock_guard guard(FState->Lock);
            if (FState->Posted.empty()) return count;
            posted = FState->Posted.front();
            FState->Posted.pop_front();
        }
        // The lock is already released here, so the handler may call Post. What it posts is
        // handled by this same Pump, which returns only once it finds the queue empty.
        std::apply(FState->Handler, posted);
        ++count;
    }
}

bool ProcessHasEnded(void*) {
    return false;
}

void DeliverSentMessages() {}

// The native build starts no processes: both ends live in this one.
bool WaitForProcessEnd(void*, int) {
    return true;
}

void EndProcess(void*) {}

void CloseProcessHandle(void*) {}

uint32_t CurrentProcessId() {
    return 1;
}

void* OpenProcessToWatch(uint32_t) {
    return nullptr;
}

} // namespace kestrin
