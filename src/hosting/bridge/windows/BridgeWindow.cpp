#include "hosting/bridge/BridgeWindow.h"

#include "base/windows/MessageWindow.h"

namespace kestrin {

struct TBridgeWindow::TState {
    THandler Handler;
    TMessageWindow Window;

    explicit TState(THandler handler)
        : Handler(handler), Window(u"KestrinBridgeWindow", [this](UINT message, WPARAM wParam, LPARAM lParam) {
              Handler(message, wParam, lParam);
              return TMessageAnswer(0);
          }) {}
};

TBridgeWindow::TBridgeWindow(THandler handler) : FState(std::make_unique<TState>(handler)) {}

TBridgeWindow::~TBridgeWindow() = default;

bool TBridgeWindow::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return FState->Window.Post(message, wParam, lParam);
}

int TBridgeWindow::Pump() {
    int count = 0;
    MSG message;
    while (PeekMessageW(&message, FState->Window.Handle(), 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
        ++count;
    }
    return count;
}

bool ProcessHasEnded(void* process) {
    DWORD code = 0;
    return process && GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
}

void DeliverSentMessages() {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

bool WaitForProcessEnd(void* process, int timeout) {
    return !process || WaitForSingleObject(process, timeout < 0 ? INFINITE : DWORD(timeout)) == WAIT_OBJECT_0;
}

void EndProcess(void* process) {
    if (process) TerminateProcess(process, 1);
}

void CloseProcessHandle(void* process) {
    if (process) CloseHandle(process);
}

uint32_t CurrentProcessId() {
    return GetCurrentProcessId();
}

void* OpenProcessToWatch(uint32_t processId) {
    return OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, false, processId);
}

} // namespace kestrin
