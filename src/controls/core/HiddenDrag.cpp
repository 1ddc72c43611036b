#include "controls/core/HiddenDrag.h"

#include "base/windows/SystemFunctions.h"
#include "forms/controls/WinControl.h"

namespace kestrin {
namespace {

constexpr int EdgeMargin = 32;
constexpr int DirectInputSpeed = 3;

struct TDrag {
    bool Running = false;
    const TControl* Control = nullptr; // Only compared.
    TShiftState Shift;
    TPoint Start;
    TPoint Last;
    TPoint Offset;
    TRect Bounds;

    /// A finger or a pen is where it is: its cursor cannot be moved.
    bool IsDirect() const { return Shift.HasAny({ssTouch, ssPen}); }
};

constinit TDrag Drag;

TRect WrapBounds(TPoint point) {
    RECT clip{};
    GetClipCursor(&clip);
    MONITORINFO monitor{sizeof monitor};
    const bool hasMonitor = GetMonitorInfoW(MonitorFromPoint(ToPOINT(point), MONITOR_DEFAULTTONEAREST), &monitor);
    return (hasMonitor ? ToRect(monitor.rcMonitor).Clipped(ToRect(clip)) : ToRect(clip)).Inflated(-EdgeMargin);
}

int Wrapped(int position, int low, int high) {
    if (high <= low) return position;
    return position < low ? position + (high - low) : position > high ? position - (high - low) : position;
}

} // namespace

bool BeginHiddenDrag(TControl* control, TPoint screenPos, TShiftState shift) {
    if (Drag.Running) return false;
    ControlLogicalToPhysical(control, screenPos);
    Drag = {true, control, shift, screenPos, screenPos, {}, WrapBounds(screenPos)};
    ShowCursor(false);
    return true;
}

TPoint HiddenDragDelta() {
    if (!Drag.Running) return Drag.Offset = {};
    const TPoint now = GetPhysicalCursorPosSafe();
    const int speed = Drag.IsDirect() ? DirectInputSpeed : 1;
    Drag.Offset = {(Drag.Last.X - now.X) * speed, (Drag.Last.Y - now.Y) * speed};
    Drag.Last = now;
    if (!Drag.IsDirect()) {
        const TRect& r = Drag.Bounds;
        Drag.Last = {Wrapped(now.X, r.Left, r.Right), Wrapped(now.Y, r.Top, r.Bottom)};
        if (Drag.Last != now) SetPhysicalCursorPosSafe(Drag.Last);
    }
    return Drag.Offset;
}

TPoint HiddenDragOffset() {
    return Drag.Offset;
}

bool EndHiddenDrag() {
    if (!std::exchange(Drag.Running, false)) return false;
    if (!Drag.IsDirect()) SetPhysicalCursorPosSafe(Drag.Start);
    ShowCursor(true);
    return true;
}

void EndHiddenDragOf(const TControl& control) {
    if (Drag.Control == &control) EndHiddenDrag();
}

bool IsHiddenDragRunning() {
    return Drag.Running;
}

TShiftState HiddenDragShift() {
    return Drag.Shift;
}

TPoint HiddenDragStart() {
    return Drag.Start;
}

void SetHiddenDragStart(TPoint physicalPos) {
    Drag.Start = physicalPos;
}

void ControlLogicalToPhysical(TControl* control, TPoint& point) {
    const TWinControl* top = control ? control->Root().AsWinControl() : nullptr;
    if (top) LogicalToPhysicalPointSafe(top->ParentWindow() ? top->ParentWindow() : top->WindowHandle(), point);
}

} // namespace kestrin
