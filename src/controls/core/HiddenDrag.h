// A drag without limits: the cursor is hidden, wraps round at the monitor's edges, and comes back where it began.
// There is one at a time in the process. Main thread only.
#pragma once

#include "forms/controls/Control.h"

namespace kestrin {

/// On mouse down, with the point on the screen. False, and nothing changes, when a drag is already running.
bool BeginHiddenDrag(TControl* control, TPoint screenPos, TShiftState shift);

/// On mouse move: the way since the last step, positive to the left and upwards, and tripled for a finger or a pen.
TPoint HiddenDragDelta();

/// What the last step answered.
TPoint HiddenDragOffset();

/// On mouse up. False when no drag was running.
bool EndHiddenDrag();

/// Ends the drag only if this control began it.
void EndHiddenDragOf(const TControl& control);

bool IsHiddenDragRunning();
TShiftState HiddenDragShift();

/// Where the cursor will reappear, in physical pixels.
TPoint HiddenDragStart();
void SetHiddenDragStart(TPoint physicalPos);

/// Turns a screen point as the control's window sees it into physical pixels.
void ControlLogicalToPhysical(TControl* control, TPoint& point);

} // namespace kestrin
