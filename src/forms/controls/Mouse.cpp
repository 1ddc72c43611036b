#include "forms/controls/Mouse.h"

#include "forms/application/Screen.h"
#include "forms/controls/WinControl.h"

namespace kestrin {
namespace {

TWeak<TControl> CapturingChild; ///< The windowless control on whose behalf its parent holds the capture.
TWeak<TControl> Hovered;

bool IsWithin(const TControl* control, const TControl& outer) {
    while (control && control != &outer) control = control->Parent();
    return control != nullptr;
}

void EndDrag(TControl* control) {
    if (!control || control->IsDestroying()) return;
    control->ControlState().Exclude(csClicked); // A client rectangle may well hold (-1, -1).
    control->Perform(WM_LBUTTONUP, 0, PointToLParam({-1, -1}));
}

void InterruptCapturingChild() {
    TControl* child = CapturingChild;
    CapturingChild = nullptr;
    EndDrag(child);
}

} // namespace

TPoint MouseCursorPos() {
    POINT point{};
    GetCursorPos(&point);
    return ToPoint(point);
}

TControl* GetCaptureControl() {
    TWinControl* window = FindControl(GetCapture());
    return window && CapturingChild && CapturingChild->Parent() == window ? CapturingChild.Get() : window;
}

void SetCaptureControl(TControl* control) {
    if (!control) {
        CapturingChild = nullptr;
        if (FindControl(GetCapture())) ReleaseCapture();
        return;
    }
    if (control == GetCaptureControl()) return;

    const TWeak<TControl> alive(control);
    InterruptCapturingChild();
    if (!alive) return;
    TWinControl* window = control->AsWinControl() ? control->AsWinControl() : control->Parent();
    if (!window) return;
    const bool windowless = window != control;
    // Capturing for the window that has the capture would tell it that it has lost it.
    if (GetCapture() != window->Handle()) SetCapture(window->Handle());
    if (windowless) CapturingChild = alive;
}

TControl* FindDragTarget(TPoint screenPos, bool allowDisabled) {
    TWinControl* window = nullptr;
    for (HWND handle = WindowFromPoint(ToPOINT(screenPos)); handle && !window; handle = GetAncestor(handle, GA_PARENT))
        window = FindControl(handle);
    if (!window) return nullptr;
    // The system passes over disabled windows.
    if (allowDisabled) {
        TControl* inner = window->ControlAtPos(window->ScreenToClient(screenPos), true, true);
        if (inner && inner->AsWinControl() && !inner->Enabled()) window = inner->AsWinControl();
    }
    TControl* child = window->ControlAtPos(window->ScreenToClient(screenPos), allowDisabled);
    return child ? child : window;
}

TControl* HoveredControl() {
    return Hovered;
}

namespace mouse {

void SetHovered(TControl* control) {
    TControl* left = Hovered;
    if (left == control) return;
    Hovered = control;
    if (left && !left->IsDestroying()) left->Perform(CM_MOUSELEAVE);
    if (control && Hovered == control) control->Perform(CM_MOUSEENTER);
}

void CaptureLost(TWinControl& window) {
    window.ControlState().Exclude({csClicked, csLButtonDown});
    if (CapturingChild && CapturingChild->Parent() == &window) InterruptCapturingChild();
}

void Withdraw(TControl& control) {
    const TWeak<TControl> alive(&control);
    if (IsWithin(Hovered, control)) SetHovered(nullptr);
    if (alive && IsWithin(GetCaptureControl(), control)) ReleaseCapture();
}

void RefreshCursor() {
    TControl* control = GetCaptureControl();
    if (!control) control = FindDragTarget(MouseCursorPos());
    if (!control) return;
    TCursor cursor = Screen().Cursor();
    if (cursor == crDefault) cursor = control->Cursor();
    if (cursor == crDefault && !control->AsWinControl()) cursor = control->Parent()->Cursor();
    SetCursor(Screen().Cursors(cursor));
}

} // namespace mouse

} // namespace kestrin
