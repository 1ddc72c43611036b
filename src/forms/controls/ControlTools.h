// Small services around controls. Main thread only.
#pragma once

#include "base/Text.h"
#include "base/windows/Win32.h"
#include "forms/Input.h"

namespace kestrin {

class TControl;
class TCustomForm;
class TWinControl;

/// The control itself when it is a form, else the nearest form around it; null when there is none.
TCustomForm* FindParentForm(TControl* control);
/// The outermost form around the control, which may be the control itself; null when there is none.
TCustomForm* GetParentForm(TControl* control);

/// The hint of the control, or of the nearest parent that has one.
TString GetHint(const TControl* control);

/// Passes a pressed button on: `control` sees it released at (x, y), and `target` sees it pressed at that spot.
void HandOverMouseButton(TControl& control, TControl& target, TMouseButton button, TShiftState shift, int x, int y);
/// Sends the control a mouse move at the pointer's present position.
void ResendMouseMove(TControl& control);

/// Switches the drawing of a visible control off.
void DisableRedraw(TWinControl& control);
/// Switches it on again and redraws the window with these RDW_ flags.
void EnableRedraw(TWinControl& control, UINT flags);
/// The same in nesting pairs, counted in the control's `Tag`; the last one redraws everything.
void BeginRedrawLock(TWinControl& control);
void EndRedrawLock(TWinControl& control);

/// Shows "Title|Message" in a message box with these MB_ flags and returns the button chosen.
int MessageBoxFromHint(const TString& text, UINT flags);
void DebugMessageBox(const TString& text, bool show = true);

} // namespace kestrin
