// Scaling, capture, forwarding and scrolling for toolkit controls. Main thread only.
#pragma once

#include "controls/core/PaintRoots.h"

namespace kestrin {

// Scaling

/// Gives a control and all inside it these metrics, and resizes nothing.
void SetMetricsTree(TControl& control, const TDispMetrics& metrics);

/// Gives a tree that was built at 96 PPI the metrics of editors, or of dialogs, and scales it to them. Only once.
void ApplyMainMetrics(TWinControl& control);
void ApplyPopupMetrics(TWinControl& control);

// Mouse and touch

/// A windowed control that takes the mouse this way gets no made-up button release when it loses it.
void SetQuickCapture(TControl& control);
/// Only if the control took it that way.
void ReleaseQuickCapture(TControl& control);
TControl* CaptureOwner();

bool IsTouchTarget(const TControl& control);

/// Whether this is a mouse event that the system made up from a touch that the control gets anyway.
bool IsTouchMouseMsg(const TControl& control, TShiftState shift);

/// The shift state for the mouse events that a control makes out of touches.
TShiftState TouchShiftState();

/// Offers a CM_MOUSEWHEEL to the control alone; its result becomes 1 when it is used.
void DoMouseWheelMsg(TControl& control, TMessage& message);

/// Offers it to the control under the mouse, unless that is `control`. `byPerform` lets it climb the parents from
/// there.
void ForwardWheelToControlAt(const TControl& control, TMessage& message, bool byPerform);

void ForwardGesture(TControl& target, const TControl& source, TGestureEventInfo info, bool& handled);

/// The ordinary handling of WM_CONTEXTMENU, for a class whose own handler keeps the message.
void DefaultContextMenu(TControl& control, TMessage message);

/// Takes the focus from the control if it has it.
void Unfocus(TWinControl& control);

// Place and looks

TPoint MapPointFrom(const TControl& target, const TControl& source, TPoint point);

/// Black when there is no parent.
TColor GetParentBackColor(const TControl& control);

/// During a layout update, moves the control without changing the distances that its anchors keep.
void SetBoundsKeepAnchors(TControl& control, int left, int top, int width, int height);

/// Whether nobody could see an animation of the control.
bool IsNotShowing(const TControl& control);

// Scrolling

bool IsScrollableChild(const TControl& control);

/// The box around the visible children that scroll, with their margins; it starts at MaxInt when there are none. With
/// `fromOrigin` its right and bottom are at least 0.
TRect GetChildrenBounds(const TWinControl& control, bool fromOrigin);

/// Moves the children that scroll, without repainting them. `swpFlags` go to the system for the windowed ones.
void ScrollQuickChildren(TWinControl& control, int dx, int dy, UINT swpFlags = 0);

} // namespace kestrin
