// How a window shares out mouse, wheel and gesture messages between itself and its windowless children.
#include "forms/application/Screen.h"
#include "forms/controls/Mouse.h"
#include "forms/controls/WinControl.h"

namespace kestrin {
namespace {

// Shares out the pointer input of one window among the control and the windowless children, which
// get no messages of their own from the system. Mouse messages go to the child that holds the
// capture or lies under the pointer, with the position moved to its coordinates. Wheel messages go
// to the root instead, and a gesture stays with the control on which it began, as noted when the
// system announced it. Handlers may destroy controls at nearly every step, so weak references are
// tested before anything is touched again.
void WatchForMouseLeave(HWND window) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
    if (window) TrackMouseEvent(&track);
}

void ConfigureGestures(HWND window, TInteractiveGestures gestures, TInteractiveGestureOptions options) {
    const auto config = [&](DWORD id, TInteractiveGesture gesture) {
        const DWORD wanted = gestures.Has(gesture) ? 1 : 0;
        // One of the two flags is set: a wanted gesture gives want 1 and block 0, any other want 0
        // and block 1, so that nothing is left to a default.
        return GESTURECONFIG{id, wanted, wanted ^ 1};
    };
    GESTURECONFIG pan = config(GID_PAN, igPan);
    // A pan option counts only if panning itself is wanted; otherwise its flag goes to the blocked
    // side.
    for (const auto& [option, flag] :
         {std::pair{igoPanSingleFingerHorizontal, GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY},
          std::pair{igoPanSingleFingerVertical, GC_PAN_WITH_SINGLE_FINGER_VERTICALLY},
          std::pair{igoPanInertia, GC_PAN_WITH_INERTIA}, std::pair{igoPanGutter, GC_PAN_WITH_GUTTER}})
        (gestures.Has(igPan) && options.Has(option) ? pan.dwWant : pan.dwBlock) |= static_cast<DWORD>(flag);
    GESTURECONFIG all[] = {pan, config(GID_ZOOM, igZoom), config(GID_ROTATE, igRotate),
                           config(GID_TWOFINGERTAP, igTwoFingerTap), config(GID_PRESSANDTAP, igPressAndTap)};
    SetGestureConfig(window, 0, std::size(all), all, sizeof(GESTURECONFIG));
}

TGestureEventInfo ReadGesture(const GESTUREINFO& gesture, const TControl& receiver) {
    TGestureEventInfo info;
    // The identifiers are carried over by their distance from the first one, so both lists must
    // keep the same order.
    info.GestureID = static_cast<TGestureID>(igiBegin + (gesture.dwID - GID_BEGIN));
    info.Location = receiver.ScreenToClient({gesture.ptsLocation.x, gesture.ptsLocation.y});
    info.Flags.Set(gfBegin, gesture.dwFlags & GF_BEGIN);
    info.Flags.Set(gfInertia, gesture.dwFlags & GF_INERTIA);
    info.Flags.Set(gfEnd, gesture.dwFlags & GF_END);
    // The lower 32 bits hold an angle, an offset or a distance, depending on the gesture, and the
    // upper 32 bits hold the inertia vector. With 0x0000000500000064 a zoom has the distance 100,
    // and the upper part, 5, is read only if the inertia flag is set.
    const auto low = static_cast<uint32_t>(gesture.ullArguments);
    if (info.GestureID == igiRotate)
        info.Angle = GID_ROTATE_ANGLE_FROM_ARGUMENT(low);
    else if (info.GestureID == igiPressAndTap)
        info.TapLocation = info.Location + PointFromLParam(low);
    else
        info.Distance = static_cast<int>(low);
    if (info.Flags.Has(gfInertia))
        info.InertiaVector = PointFromLParam(static_cast<LPARAM>(gesture.ullArguments >> 32));
    return info;
}

} // namespace

TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls) {
    const auto takes = [&](TControl& child) {
        // The child is tested in its own coordinates: for one at (20, 10) the point (25, 18)
        // becomes (5, 8). A child that answers CM_HITTEST with HTNOWHERE lets the mouse through to
        // what lies behind it.
        const TPoint inside = pos - child.BoundsRect().TopLeft();
        return child.Visible() && (child.Enabled() || allowDisabled) && child.GetClientRect().Contains(inside) &&
               child.Perform(CM_HITTEST, 0, PointToLParam(inside)) != HTNOWHERE;
    };
    // The windowless children have the lower indices, so leaving out the windowed ones just
    // shortens the range. Counting down meets the topmost child first: with three windowless and
    // two windowed children the indices run from 4, or from 2.
    const size_t count = FGraphicControls.size() + (allowWinControls ? FWinControls.size() : 0);
    for (int i = static_cast<int>(count) - 1; i >= 0; --i)
        if (takes(*Controls(i))) return Controls(i);
    return nullptr;
}

TControl& TWinControl::ControlOrSelfAt(TPoint screenPos) {
    TControl* child = ControlAtPos(ScreenToClient(screenPos));
    return child ? *child : *this;
}

// True when the message has found its end here.
bool TWinControl::RouteMouse(TMessage& message) {
    // Wheel messages carry screen coordinates, unlike the other mouse messages, and are handled in
    // DispatchMouse.
    if (message.Msg == WM_MOUSEWHEEL || message.Msg == WM_MOUSEHWHEEL) return false;
    const TWeak<TWinControl> alive(this);
    const bool captured = FHandle && GetCapture() == FHandle;
    // Under capture the position does not matter, so a drag goes on outside the child. If no
    // control is found, the window's own control is the target.
    TWeak<TControl> target = captured ? GetCaptureControl() : ControlAtPos(message.Pos());
    if (!target) target = this;
    const bool toChild = target != this;
    const TPoint pos = toChild ? message.Pos() - target->BoundsRect().TopLeft() : message.Pos();

    if (message.Msg == WM_MOUSEMOVE) {
        // The system reports the leaving once for each request, so the request is renewed with the
        // moves.
        WatchForMouseLeave(FHandle);
        // Under capture nothing counts as hovered while the pointer is outside the capturing
        // control.
        mouse::SetHovered(!captured || target->GetClientRect().Contains(pos) ? target.Get() : nullptr);
    }
    // The change of the hovered control can run handlers. If either control is gone, the message
    // ends here.
    if (!alive || !target) return true;
    if (!toChild) return false;

    message.Result = target->Perform(message.Msg, message.WParam, PointToLParam(pos));
    // The default handling asks for the context menu.
    if (message.Msg == WM_RBUTTONUP && message.Result == 0 && alive && target) DefaultHandler(message);
    return true;
}

bool TWinControl::DispatchMouse(TMessage& message) {
    const TWeak<TWinControl> alive(this);
    switch (message.Msg) {
    case WM_MOUSELEAVE:
        // The hover is cleared only if it belongs to this window. The pointer may already be over
        // another window whose control has taken the hover, and that must stay.
        if (TControl* hovered = HoveredControl();
            hovered == this || (hovered && !hovered->AsWinControl() && hovered->Parent() == this))
            mouse::SetHovered(nullptr);
        return true;
    case WM_SETCURSOR: HandleSetCursor(message); return true;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: HandleSystemWheel(message); return true;
    case WM_MOUSEACTIVATE:
        message.Result = ControlOrSelfAt(MouseCursorPos()).Perform(CM_MOUSEACTIVATE, message.WParam, message.LParam);
        // The default answer leaves the decision to the further handling, unless this control no
        // longer exists to do it.
        return message.Result != maDefault || !alive;
    case WM_CONTEXTMENU:
        // The position (-1, -1) marks a request from the keyboard, which has no point to look up a
        // child by.
        if (message.Pos() == TPoint{-1, -1}) return false;
        if (TControl& child = ControlOrSelfAt(message.Pos()); &child != this)
            message.Result = child.Perform(WM_CONTEXTMENU, message.WParam, message.LParam);
        return message.Result != 0 || !alive;
    default: return false;
    }
}

void TWinControl::HandleSetCursor(TMessage& message) {
    // Windows also passes this message on from child windows to their parents, and sends it for
    // the frame. Both cases keep the default cursor handling.
    if (message.WParamAs<HWND__>() != FHandle || LOWORD(message.LParam) != HTCLIENT) return DefaultHandler(message);
    // A cursor set for the whole screen wins, then that of the control under the pointer, then
    // this control's own.
    TCursor cursor = Screen().Cursor();
    if (cursor == crDefault) cursor = ControlOrSelfAt(MouseCursorPos()).Cursor();
    if (cursor == crDefault) cursor = Cursor();
    ::SetCursor(Screen().Cursors(cursor));
    // A nonzero result stops the handling, which could otherwise replace the cursor.
    message.Result = 1;
}

void TWinControl::HandleSystemWheel(TMessage& message) {
    // ssDouble is borrowed here to mark the horizontal wheel, since both wheels travel as the same
    // CM_MOUSEWHEEL.
    const TShiftState shift = KeysToShiftState(LOWORD(message.WParam)).With(ssDouble, message.Msg == WM_MOUSEHWHEEL);
    TMessage wheel{CM_MOUSEWHEEL, WheelToWParam(shift, message.WheelDelta()), message.LParam};
    const TWeak<TControl> root(&Root());
    root->MouseWheelHandler(wheel);
    // From the root, or every parent on the way to the host's window would offer it round once more.
    if (wheel.Result == 0 && root)
        root->DefaultHandler(message);
    else
        message.Result = 1;
}

bool TWinControl::DispatchTouch(TMessage& message) {
    switch (message.Msg) {
    case WM_GESTURENOTIFY: HandleGestureNotify(message); return true;
    case WM_GESTURE: HandleSystemGesture(message); return true;
    case TabletQueryGesturesMessage:
        message.Result = ControlOrSelfAt(message.Pos()).Touch().RefusedTabletGestures();
        return true;
    default: return false;
    }
}

void TWinControl::HandleGestureNotify(TMessage& message) {
    const POINTS at = message.LParamAs<GESTURENOTIFYSTRUCT>()->ptsLocation;
    FGestureControl = &ControlOrSelfAt({at.x, at.y});
    TInteractiveGestures gestures;
    TInteractiveGestureOptions options;
    FGestureControl->DoGetGestureOptions(gestures, options);
    // The settings hold for the whole window, so they are made anew for the control on which the
    // coming gesture starts.
    ConfigureGestures(FHandle, gestures, options);
    DefaultHandler(message);
}

void TWinControl::HandleSystemGesture(TMessage& message) {
    const auto handle = reinterpret_cast<HGESTUREINFO>(message.LParam);
    // The size must be filled in before the call, or GetGestureInfo fails.
    GESTUREINFO gesture{sizeof gesture};
    // The system wants the two that frame every gesture back.
    if (!GetGestureInfo(handle, &gesture) || gesture.dwID == GID_BEGIN || gesture.dwID == GID_END)
        return DefaultHandler(message);

    const TWeak<TControl> root(&Root());
    // The control where the gesture began may be gone by now; the window's own control then takes
    // its place.
    TControl& receiver = FGestureControl ? *FGestureControl : *this;
    TGestureEventInfo info = ReadGesture(gesture, receiver);
    // The gesture handle must be given up exactly once. Default handling closes it for an unused
    // gesture; in the other cases, also when the root has been destroyed, it is closed here.
    if (receiver.Perform(CM_GESTURE, 0, reinterpret_cast<LPARAM>(&info)) == 0 && root)
        root->DefaultHandler(message);
    else
        CloseGestureInfoHandle(handle);
}

} // namespace kestrin
