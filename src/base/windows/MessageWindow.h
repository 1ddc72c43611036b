#pragma once

#include "base/Delegate.h"
#include "base/windows/Win32.h"

namespace kestrin {

/// A hidden window that brings messages to the thread that made it, through whatever loop that thread runs.
class TMessageWindow {
public:
    /// Answers true when it has handled the message. It may destroy the window object, and it may throw.
    using THandler = TDelegate<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

    /// Throws EError when the system has no window to give.
    TMessageWindow(TStringView className, THandler handler);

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
