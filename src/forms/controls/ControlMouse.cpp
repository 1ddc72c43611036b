// From the mouse, wheel and gesture messages of one control to its operations and events.
#include "forms/controls/Mouse.h"
#include "forms/controls/WinControl.h"
#include "forms/menus/Menu.h"

namespace kestrin {
namespace {

constexpr TPoint NoPosition{-1, -1};

bool IsDoubleClick(UINT msg) {
    return msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK || msg == WM_XBUTTONDBLCLK;
}

bool IsButtonUp(UINT msg) {
    return msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP || msg == WM_XBUTTONUP;
}

TMouseButton ButtonOfPress(UINT msg) {
    switch (msg) {
    case WM_RBUTTONDOWN: return mbRight;
    case WM_MBUTTONDOWN: return mbMiddle;
    case WM_XBUTTONDOWN: return GetKeyState(VK_XBUTTON2) < 0 ? mbExtra2 : mbExtra1;
    default: return mbLeft;
    }
}

} // namespace

bool TControl::DispatchMouse(TMessage& message) {
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        if (!FControlStyle.Has(csNoStdEvents))
            MouseMove(KeysToShiftState(message.WParam), message.Pos().X, message.Pos().Y);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: HandleLeftDown(message); break;
    case WM_LBUTTONUP: HandleLeftUp(message); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: HandleButton(message, mbRight); break;
    case WM_RBUTTONUP: {
        const TWeak<TControl> alive(this);
        HandleButton(message, mbRight);
        return !alive; // The default handling asks for the context menu.
    }
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP: HandleButton(message, mbMiddle); break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_XBUTTONUP: HandleButton(message, HIWORD(message.WParam) == XBUTTON2 ? mbExtra2 : mbExtra1); break;
    case WM_CONTEXTMENU: {
        const TWeak<TControl> alive(this);
        HandleContextMenu(message);
        return message.Result != 0 || !alive;
    }
    case CM_HITTEST: message.Result = HTCLIENT; break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: HandleHover(message); break;
    case CM_MOUSEWHEEL: HandleWheel(message); break;
    case CM_MOUSEACTIVATE: HandleMouseActivate(message); break;
    case CM_GESTURE: HandleGesture(message); break;
    case CM_CURSORCHANGED:
        if (this == HoveredControl() || MouseCapture()) mouse::RefreshCursor();
        break;
    default: return false;
    }
    return true;
}

void TControl::HandleLeftDown(TMessage& message) {
    const TWeak<TControl> alive(this);
    if (FControlStyle.Has(csCaptureMouse)) SetMouseCapture(true);
    if (alive && FControlStyle.Has(csClickEvents)) {
        if (message.Msg == WM_LBUTTONDOWN)
            FControlState.Include(csClicked);
        else if (!FControlStyle.Has(csNoStdEvents))
            DblClick();
    }
    if (alive) HandleButton(message, mbLeft);
}

void TControl::HandleLeftUp(TMessage& message) {
    const TWeak<TControl> alive(this);
    const bool clicked = FControlState.Has(csClicked) && !FControlStyle.Has(csNoStdEvents);
    FControlState.Exclude(csClicked);
    if (FControlStyle.Has(csCaptureMouse)) SetMouseCapture(false);
    if (alive && clicked && GetClientRect().Contains(message.Pos())) Click();
    if (alive) HandleButton(message, mbLeft);
}

void TControl::HandleButton(TMessage& message, TMouseButton button) {
    if (FControlStyle.Has(csNoStdEvents)) return;
    const TShiftState shift = KeysToShiftState(message.WParam).With(ssDouble, IsDoubleClick(message.Msg));
    const TPoint pos = message.Pos();
    if (IsButtonUp(message.Msg))
        MouseUp(button, shift, pos.X, pos.Y);
    else
        MouseDown(button, shift, pos.X, pos.Y);
}

void TControl::HandleHover(TMessage& message) {
    const TWeak<TControl> alive(this);
    if (FParent) FParent->Perform(message.Msg, 0, message.LParam ? message.LParam : reinterpret_cast<LPARAM>(this));
    if (alive && !message.LParam) (message.Msg == CM_MOUSEENTER ? OnMouseEnter : OnMouseLeave)(this);
}

void TControl::HandleWheel(TMessage& message) {
    const TWeak<TControl> alive(this);
    if (DoMouseWheel(message.WheelShift(), message.WheelDelta(), message.Pos()) || !alive)
        message.Result = 1;
    else if (FParent)
        message.Result = FParent->Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
}

void TControl::HandleMouseActivate(TMessage& message) {
    const TWeak<TControl> alive(this);
    const TPoint pos = ScreenToClient(MouseCursorPos());
    const TShiftState shift = KeyboardStateToShiftState() | MouseOriginToShiftState();
    const int hitTest = static_cast<short>(LOWORD(message.LParam));
    message.Result = MouseActivate(ButtonOfPress(HIWORD(message.LParam)), shift, pos.X, pos.Y, hitTest);
    if (!alive) message.Result = maActivateAndEat;
}

void TControl::HandleGesture(TMessage& message) {
    const TWeak<TControl> alive(this);
    TGestureEventInfo info = *message.LParamAs<TGestureEventInfo>();
    bool handled = false;
    DoGesture(info, handled);
    message.Result = handled || !alive;
    if (message.Result || !FParent || !FTouch.InteractiveGestureOptions.Has(igoParentPassthrough)) return;
    info.Location = FParent->ScreenToClient(ClientToScreen(info.Location));
    info.TapLocation = FParent->ScreenToClient(ClientToScreen(info.TapLocation));
    message.Result = FParent->Perform(CM_GESTURE, 0, reinterpret_cast<LPARAM>(&info));
}

void TControl::HandleContextMenu(TMessage& message) {
    if (message.Result != 0) return;
    const bool byKey = message.Pos() == NoPosition;
    const TPoint pos = byKey ? NoPosition : ScreenToClient(message.Pos());
    if (!byKey && !GetClientRect().Contains(pos)) return;

    const TWeak<TControl> alive(this);
    bool handled = false;
    DoContextPopup(pos, handled);
    message.Result = handled || !alive;
    TPopupMenu* menu = message.Result ? nullptr : GetPopupMenu();
    if (!menu || !menu->AutoPopup()) return;

    message.Result = 1;
    const TPoint at = byKey ? ClientOrigin() : message.Pos();
    menu->SetPopupComponent(this);
    menu->Popup(at.X, at.Y);
}

bool TControl::MouseCapture() const {
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool capture) {
    if (capture != MouseCapture()) SetCaptureControl(capture ? this : nullptr);
}

TPopupMenu* TControl::PopupMenu() const {
    return static_cast<TPopupMenu*>(FPopupMenu.Get());
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    FPopupMenu = menu;
}

void TControl::Click() {
    OnClick(this);
}

void TControl::DblClick() {
    OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    OnMouseUp(this, button, shift, x, y);
}

TMouseActivate TControl::MouseActivate(TMouseButton button, TShiftState shift, int x, int y, int hitTest) {
    TMouseActivate activate = maDefault;
    OnMouseActivate(this, button, shift, x, y, hitTest, activate);
    return activate;
}

bool TControl::DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) {
    bool handled = false;
    OnMouseWheel(this, shift, delta, screenPos, handled);
    return handled;
}

void TControl::MouseWheelHandler(TMessage& message) {
    TControl* target = FindDragTarget(message.Pos());
    if (!target || &target->Root() != &Root()) target = this;
    message.Result = target->Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
}

void TControl::DoContextPopup(TPoint pos, bool& handled) {
    OnContextPopup(this, pos, handled);
}

void TControl::DoGesture(const TGestureEventInfo& info, bool& handled) {
    OnGesture(this, info, handled);
}

void TControl::DoGetGestureOptions(TInteractiveGestures& gestures, TInteractiveGestureOptions& options) {
    gestures = FTouch.InteractiveGestures;
    options = FTouch.InteractiveGestureOptions;
    if (!FParent || !options.Has(igoParentPassthrough)) return;
    TInteractiveGestures parentGestures;
    TInteractiveGestureOptions parentOptions;
    FParent->DoGetGestureOptions(parentGestures, parentOptions);
    if (!gestures.Has(igPan)) options.Include(parentOptions);
    gestures.Include(parentGestures);
}

void TControl::DoTouch() {
    OnTouch(this);
}

} // namespace kestrin
