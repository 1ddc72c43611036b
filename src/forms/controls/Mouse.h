// Which control has the mouse. Main thread only.
#pragma once

#include "base/Geometry.h"

namespace kestrin {

class TControl;
class TWinControl;

/// The pointer's position on the screen.
TPoint MouseCursorPos();

/// The control that has captured the mouse, if it is one of ours.
TControl* GetCaptureControl();
/// Gives a control the capture; null releases it. A windowless control that loses the capture to anyone else
/// is sent a release of the left button at (-1, -1), so that it never stays in the middle of a drag.
void SetCaptureControl(TControl* control);

/// The control under a screen point, windowless or not; null over a foreign window.
TControl* FindDragTarget(TPoint screenPos, bool allowDisabled = false);

/// The control that was last told CM_MOUSEENTER and not yet CM_MOUSELEAVE.
TControl* HoveredControl();

/// For the controls' own use.
namespace mouse {

/// Sends the leave and enter messages for the pointer's being over `control` now.
void SetHovered(TControl* control);
/// `window` no longer has the system's capture.
void CaptureLost(TWinControl& window);
/// `control` is being hidden, disabled or removed: it and those inside it lose the mouse.
void Withdraw(TControl& control);
/// Shows the cursor that belongs where the pointer is, without waiting for it to move.
void RefreshCursor();

} // namespace mouse

} // namespace kestrin
