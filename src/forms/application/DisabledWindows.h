#pragma once

#include "base/windows/Win32.h"

#include <vector>

namespace kestrin {

/// Disables the thread's visible top-level windows, the host's among them, for the length of a dialog. Only those
/// that it has disabled itself are enabled again, so dialogs nest.
class TDisabledWindows {
public:
    /// Leaves `except` as it is.
    explicit TDisabledWindows(HWND except);
    /// Also gives the activation and the focus back to where they were.
    ~TDisabledWindows();
    TDisabledWindows(const TDisabledWindows&) = delete;
    TDisabledWindows& operator=(const TDisabledWindows&) = delete;

    /// Call this before the dialog is hidden: with no enabled window left, the system activates another program.
    void Enable();

private:
    std::vector<HWND> FWindows;
    HWND FActive = GetActiveWindow();
    HWND FFocus = GetFocus();
};

/// The visible top-level windows of this thread, front to back.
std::vector<HWND> VisibleThreadWindows();

} // namespace kestrin
