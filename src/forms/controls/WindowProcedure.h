#pragma once

#include "forms/controls/WinControl.h"

namespace kestrin {

/// Where the system's windows meet the controls: the window classes, the one window procedure, and the register
/// behind `FindControl`. Internal to the class library.
struct TWindowProcedure {
    /// Creates the control's window, which has its handle from the first message on. Throws when the system refuses.
    static void Create(TWinControl& control, const TCreateParams& params);
    /// Unties a control from its window.
    static void Detach(TWinControl& control);
    /// Destroys the windows that are left and unregisters the classes.
    static void ShutDown();

private:
    static LRESULT CALLBACK Receive(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
    static void Deliver(TWinControl& control, TMessage& message);
    static const TString& ClassFor(const TCreateParams& params);
};

} // namespace kestrin
