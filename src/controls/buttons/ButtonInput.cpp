// How a button answers the mouse, fingers and its key.
#include "controls/buttons/QuickBtn.h"
#include "controls/core/ControlRoutines.h"
#include "forms/Captions.h"
#include "forms/controls/Mouse.h"
#include "graphics/bitmap/ScratchPool.h"
#include "graphics/touch/windows/TouchEngine.h"

namespace kestrin {
namespace {

// Bit 30 of a key message's LParam is set when the key was already down, which tells auto-repeat
// from a fresh press.
constexpr LPARAM KeyIsRepeated = 1 << 30;

} // namespace

void TCustomQuickBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A finger already arrives through DoTouch; taking its mouse message as well would count one
    // press twice.
    if (button == mbLeft && IsTouchMouseMsg(*this, shift)) return;
    const TWeak<TCustomQuickBtn> alive(this);
    TCustomSelector::MouseDown(button, shift, x, y);
    if (!alive) return;

    // With FPopupButton at mbLeft the extra mouse buttons open the menu too; with mbRight only the
    // right one does.
    const bool forMenu = button == FPopupButton || (button >= mbExtra1 && FPopupButton == mbLeft);
    if (forMenu && (PopupMenu() || BeforePopup)) {
        // With Popup_Normal the press is still swallowed here, and GetPopupMenu hands the menu out
        // instead.
        if (FPopupAlign != Popup_Normal) ShowPopupMenu(PopupMenu(), FPopupAlign);
        return;
    }
    if (button != mbLeft) return;
    if (FOptions.Has(tbFocusParent) && Parent()) Parent()->SetFocus();
    if (alive) Press(shift);
}

void TCustomQuickBtn::Press(TShiftState shift) {
    // FDownBeforePress holds the state from before the press until the press ends. A second press
    // without a release in between keeps the first value: a button that was up goes down again
    // instead of toggling back.
    const bool wasDown = FDownBeforePress.value_or(FDown);
    if (wasDown && FOptions.Has(tbNoRelease)) {
        FDownBeforePress.reset();
        return SetMouseCapture(false);
    }
    const TWeak<TCustomQuickBtn> alive(this);
    FDownBeforePress = wasDown;
    SetDown(!wasDown);
    if (!alive) return;
    SetHover(true);
    if (!FOptions.Has(tbDirectClick)) return;

    // A toggle is settled at the press, so the press ends here and no later move or release can
    // undo it. Other buttons keep the value until MouseUp raises them.
    if (StayDown()) FDownBeforePress.reset();
    ClickFrom(shift);
    if (alive && shift.Has(ssTouch)) SetHover(true);
}

void TCustomQuickBtn::ClickFrom(TShiftState shift) {
    // A finger does not hover, so it would never see the effect.
    if (!StayDown() && shift.Has(ssTouch) && FFXWhen == FX_OnOver) FlashFX();
    Click();
}

void TCustomQuickBtn::MouseMove(TShiftState shift, int x, int y) {
    const TWeak<TCustomQuickBtn> alive(this);
    TCustomSelector::MouseMove(shift, x, y);
    if (!alive || !IsPressed() || FOptions.Has(tbNoLostFocus)) return;
    const bool inside = PointInClient(x, y);
    // Inside shows the toggled state, outside the old one. A button that was up gives false !=
    // true, so down, while the pointer is inside, and up outside; one that was down gives the
    // reverse.
    SetDown(*FDownBeforePress != inside);
    if (alive) SetHover(inside);
}

void TCustomQuickBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && IsTouchMouseMsg(*this, shift)) return;
    const TWeak<TCustomQuickBtn> alive(this);
    if (button == mbLeft && IsPressed() && !FOptions.Has(tbDirectClick)) {
        // The press is over before the click runs: whatever loop its handler enters, moves there must not toggle.
        const bool wasDown = *std::exchange(FDownBeforePress, std::nullopt);
        // A release at (-1, -1) without the capture stands for a lost capture: it does not click,
        // and a toggle goes back to its old state.
        const bool captureLost = TPoint{x, y} == TPoint{-1, -1} && !MouseCapture();
        if (captureLost && StayDown()) SetDown(wasDown);
        if (alive && !captureLost && FMouseInside) ClickFrom(shift);
    }
    if (alive) TCustomSelector::MouseUp(button, shift, x, y);
    if (!alive || !Enabled() || (button != mbLeft && !IsPressed())) return;

    // Another mouse button calls the press off.
    const std::optional<bool> wasDown = std::exchange(FDownBeforePress, std::nullopt);
    if (!StayDown() && !FOptions.Has(tbOnOver))
        SetDown(false);
    else if (button != mbLeft)
        SetDown(*wasDown);
    if (!alive) return;
    if (shift.Has(ssTouch)) SetHover(false);
    ReleaseQuickCapture(*this);
}

void TCustomQuickBtn::SetHover(bool inside) {
    const HWND capture = GetCapture();
    // A capture held by the parent's window does not prevent hovering; one held by any other
    // window does.
    const bool hover = inside && Enabled() && (!capture || (Parent() && capture == Parent()->WindowHandle()));
    // Repeated calls with the same answer stop here, so the effect is not started anew.
    if (std::exchange(FMouseInside, hover) == hover) return;
    if (FFXWhen == FX_OnOver) SetFXState(hover);
    if (FOptions.Has(tbOnOver)) Invalidate();
}

void TCustomQuickBtn::DoTouch() {
    const TWeak<TCustomQuickBtn> alive(this);
    TCustomSelector::DoTouch();
    if (!alive || TouchEngine().Count() < 1) return;
    const TTouchPoint& finger = TouchEngine().GetPoint(0);
    // Only the first point counts, and only if it is the primary one, so further fingers do not
    // press.
    if (!finger.IsPrimary()) return;

    const int x = Round(finger.X), y = Round(finger.Y);
    if (finger.IsDown())
        MouseDown(mbLeft, TouchShiftState(), x, y);
    else if (finger.IsUp())
        MouseUp(mbLeft, TouchShiftState(), x, y);
    else
        MouseMove(TouchShiftState(), x, y);
}

bool TCustomQuickBtn::HandleAccelerator(const TMessage& message) {
    const TKey key = message.CharCode();
    // NoAccelKey also switches off the letter marked in the caption. A held key acts once, and
    // keys are ignored while a window has the mouse captured.
    if (FAccelKey == NoAccelKey || key == 0 || (message.LParam & KeyIsRepeated) || GetCapture()) return false;
    if (!Enabled() || (key != FAccelKey && !IsAccel(key, Caption()))) return false;
    if (StayDown())
        SetDownEx(!FDown, true);
    else
        Click();
    // The click may have destroyed the button, so nothing of it is touched from here on, nor by
    // Dispatch afterwards.
    return true;
}

bool TCustomQuickBtn::HitsOutline(TPoint point) const {
    const TScratchDIB scratch(Width(), Height());
    // The shape is the one that painting uses, so the area that reacts follows the visible
    // outline.
    return FrameShape(ToRectF(GetLocalRect(*this))).ContainsPoint(*scratch, point.X, point.Y);
}

void TCustomQuickBtn::Dispatch(TMessage& message) {
    const TWeak<TCustomQuickBtn> alive(this);
    // A case that breaks goes on to the base class; one that returns has settled the message.
    switch (message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: SetHover(message.Msg == CM_MOUSEENTER); break;
    case CM_ENABLEDCHANGED:
        if (!Enabled()) ReleaseAtOnce();
        if (alive) Invalidate();
        break;
    case CM_COLORCHANGED: ColorChanged(); break;
    case CM_TEXTCHANGED: Invalidate(); break;
    case CM_DIALOGCHAR:
        if (!HandleAccelerator(message)) break;
        message.Result = 1;
        return;
    case CM_HITTEST:
        if (!PreciseHitTest() || FStyle <= FS_VectorTransparent) break;
        message.Result = HitsOutline(message.Pos()) ? HTCLIENT : HTNOWHERE;
        return;
    case WM_CONTEXTMENU:
        TCustomSelector::Dispatch(message);
        message.Result = 1;
        return;
    case ButtonHasMenuMessage: message.Result = PopupMenu() && FPopupButton != mbRight; return;
    }
    if (alive) TCustomSelector::Dispatch(message);
}

} // namespace kestrin
