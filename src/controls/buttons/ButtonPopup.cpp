// How a button opens its menu.
#include "controls/buttons/QuickBtn.h"
#include "forms/controls/ControlTools.h"
#include "forms/controls/Mouse.h"
#include "forms/menus/Menu.h"

namespace kestrin {
namespace {

/// The corners with those that face the menu made square, so that button and menu join.
TBtnCorners Flattened(TBtnCorners corners, TPopupAlign align) {
    if (align != Popup_Top && align != Popup_Right && align != Popup_Bottom) return corners;
    // Relies on the corners being numbered around the button, so that first + 1 is the other end
    // of the same edge. Bulges and arrows keep their shape.
    const int first = align == Popup_Top ? bcTopLeft : align == Popup_Right ? bcTopRight : bcBottomRight;
    for (const int i : {first, first + 1})
        if (corners[i] != BC_Bulge_H && corners[i] != BC_Arrow_Out_H) corners[i] = BC_Square;
    return corners;
}

} // namespace

TPopupMenu* TCustomQuickBtn::GetPopupMenu() {
    // For the other alignments MouseDown opens the menu through ShowPopupMenu, so none is offered
    // as a context menu.
    return FPopupAlign == Popup_Normal ? PopupMenu() : nullptr;
}

void TCustomQuickBtn::DoContextPopup(TPoint pos, bool& handled) {
    if (PopupMenu()) SetHover(false);
    TCustomSelector::DoContextPopup(pos, handled);
}

/// The stretch of the button's edge that a menu lines up with.
TEdgeSpan TCustomQuickBtn::MenuEdge(TPopupAlign align) const {
    const int border = BorderPixelWidth(), line = Metrics().LineWidth();
    if (FStyle <= FS_VectorTransparent) {
        // A border of 3 starts the span at 2; no border gives -1, which is raised to 0.
        const int start = std::max(border - 1, 0);
        return {static_cast<float>(start), static_cast<float>(Width() - start)};
    }
    const TEdgeSpan straight = FrameShape(ToRectF(GetLocalRect(*this))).GetInnerSpan(align != Popup_Bottom);
    const int inset = border > 0 ? border - line : 0;
    // Rounds outward before the inset: 3.4 to 60.2 becomes 3 to 61, and with a border of 2 and a
    // line of 1 then 4 to 60.
    return {static_cast<float>(RoundDown(straight.Start) + inset), static_cast<float>(RoundUp(straight.End) - inset)};
}

TPoint TCustomQuickBtn::MenuAnchor(const TPopupMenu* menu, TPopupAlign align) const {
    const int border = BorderPixelWidth(), start = Round(MenuEdge(align).Start);
    if (align == Popup_Right) return {Width() - border, start};
    // There may be no menu when only BeforePopup is assigned; the left alignment then applies.
    const TPopupAlignment side = menu ? menu->Alignment() : paLeft;
    return {side == paRight    ? Width() - 1
            : side == paCenter ? Width() / 2
                               : start,
            align == Popup_Top ? border : Height() - border};
}

void TCustomQuickBtn::ShowPopupMenu(TPopupMenu* menu, TPopupAlign align, bool matchWidth) {
    const TWeak<TCustomQuickBtn> alive(this);
    const TWeak<TPopupMenu> shown(menu);
    const TBtnCorners corners = FCorners;
    const TFXBlink blink = FFXBlink;
    const bool wasDown = FDown, litByHover = FFXWhen == FX_OnOver;
    // Puts back what the popup changed. Each step can run handlers that destroy the button, hence
    // the repeated checks.
    const auto restore = [&] {
        if (alive && litByHover) {
            FFXWhen = FX_OnOver;
            FFXBlink = blink;
            // Cleared so that SetHover sees a change. If it stayed true, a pointer still over the
            // button would not light it again.
            FMouseInside = false;
            SetFXState(false);
            if (Parent()) ResendMouseMove(*Parent());
            if (alive) SetHover(HoveredControl() == this);
        }
        if (alive) SetCorners(corners);
        if (alive) SetDown(wasDown);
    };

    if (FOptions.Has(tbFlatCornersOnPopup)) SetCorners(Flattened(corners, align));
    if (!FOptions2.Has(tbKeepStateOnPopup)) SetDown(true);
    if (!alive) return;
    if (litByHover) {
        // Takes the effect away from SetHover, which would otherwise switch it off when the
        // pointer moves into the menu.
        FFXWhen = FX_OnDemand;
        FFXBlink = FX_NoBlink;
        SetFXState(true);
    }

    // Measured after the corners were squared, since they affect how long the straight edge is.
    const TEdgeSpan edge = MenuEdge(align);
    TPoint anchor = MenuAnchor(shown, align);
    try {
        BeforePopup(this, anchor);
        // A span from 4 to 60 asks for a menu at least 56 wide; without matchWidth the menu keeps
        // its own width.
        if (alive) PopupAt(shown, ClientToScreen(anchor), FPopupButton, matchWidth ? Round(edge.End - edge.Start) : 0);
    } catch (...) {
        restore(); // Not from a destructor: it runs handlers, which may throw in their turn.
        throw;
    }
    restore();
}

TButtonMenuColors TCustomQuickBtn::MenuColors() const {
    float hue, lightness, saturation;
    ColorToHLS(ColorAddValue(QuickFont()->Color(), -48), hue, lightness, saturation);
    // The highlight keeps the hue of the darkened font colour at twice the saturation, capped at
    // 1: 0.3 becomes 0.6, and 0.7 becomes 1.
    return {ColorAddValue(FShades.Color, 128), HLSToColor(hue, lightness, std::min(2 * saturation, 1.0f)),
            ShowDisabled() ? 160 : 0};
}

void TCustomQuickBtn::PopupAt(TPopupMenu* menu, TPoint screenPos, TMouseButton button, int minWidth) {
    // Reached without a menu when BeforePopup did all the work itself.
    if (!menu) return;
    menu->SetPopupComponent(this);
    auto* ours = dynamic_cast<IButtonMenu*>(menu);
    // A plain menu gets the position only; minimum width, colours and tracking button are dropped.
    if (!ours) return menu->Popup(screenPos.X, screenPos.Y);

    TButtonPopup popup{FPopupAlign, button == mbLeft, minWidth};
    if (FOptions.Has(tbOwnPopupProp)) popup.Colors = MenuColors();
    ours->PopupForButton(screenPos, popup);
}

void TCustomQuickBtn::OpenPopup(bool atCursor) {
    // A call while a menu is open just closes it, so repeated calls toggle. With nothing to show,
    // an open menu is left alone.
    if ((!PopupMenu() && !BeforePopup) || CloseOpenMenu()) return;
    if (!atCursor) return MouseDown(mbLeft, {}, 0, 0);

    const TWeak<TCustomQuickBtn> alive(this);
    TPoint point = ScreenToClient(MouseCursorPos());
    BeforePopup(this, point);
    if (alive) PopupAt(PopupMenu(), ClientToScreen(point), mbLeft);
}

} // namespace kestrin
