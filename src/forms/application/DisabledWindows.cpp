#include "forms/application/DisabledWindows.h"

#include "base/Errors.h"

#include <utility>

namespace kestrin {

std::vector<HWND> VisibleThreadWindows() {
    std::vector<HWND> windows;
    const auto collect = [](HWND window, LPARAM list) -> BOOL {
        return !IsWindowVisible(window) ||
               Guarded([&] { reinterpret_cast<std::vector<HWND>*>(list)->push_back(window); });
    };
    EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

TDisabledWindows::TDisabledWindows(HWND except) : FWindows(VisibleThreadWindows()) {
    std::erase_if(FWindows, [except](HWND window) { return window == except || !IsWindowEnabled(window); });
    for (const HWND window : FWindows) EnableWindow(window, FALSE);
}

TDisabledWindows::~TDisabledWindows() {
    Enable();
    if (!IsWindowVisible(FActive)) return;
    SetActiveWindow(FActive);
    if (IsChild(FActive, FFocus) && IsWindowVisible(FFocus)) SetFocus(FFocus);
}

void TDisabledWindows::Enable() {
    for (const HWND window : std::exchange(FWindows, {})) EnableWindow(window, TRUE);
}

} // namespace kestrin
