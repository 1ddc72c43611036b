#pragma once

#include "base/Delegate.h"
#include "base/windows/Win32.h"

namespace kestrin {

/// What makes a plain window more than a hidden one.
struct TWindowKind {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    HWND Owner = HWND_MESSAGE;
};

/// A handler's result; nothing leaves the message to the system.
using TMessageAnswer = std::optional<LRESULT>;

/// A window that brings messages to the thread that made it, through whatever loop that thread runs.
class TMessageWindow {
public:
    /// It may destroy the window object, and it may throw.
    using THandler = TDelegate<TMessageAnswer(UINT message, WPARAM wParam, LPARAM lParam)>;

    /// Throws EError when the system has no window to give.
    TMessageWindow(TStringView className, THandler handler, const TWindowKind& kind = {});

    /// Any thread, as long as the handler is not running on another. The class goes with its last window.
    ~TMessageWindow();

    TMessageWindow(const TMessageWindow&) = delete;
    TMessageWindow& operator=(const TMessageWindow&) = delete;

    HWND Handle() const { return FHandle; }

    /// Any thread.
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return PostMessageW(FHandle, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TString FClassName;
    THandler FHandler;
    HWND FHandle = nullptr;
};

} // namespace kestrin
