// The panel's focus, mouse, wheel, panning and keys.
#include "controls/panels/VectorPanelShared.h"

#include "base/Animation.h"
#include "base/windows/WinTools.h"
#include "controls/core/ControlRoutines.h"
#include "controls/core/PaintRoots.h"
#include "controls/forms/VectorForm.h"
#include "controls/frames/ArrowGlyph.h"
#include "forms/application/Form.h"
#include "forms/controls/ControlTools.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {

using namespace vector_panel;

// Focus

void TCustomVectorPanel::FocusChanged(bool focused) {
    (void)focused;
    StartAnimation(Method<&TCustomVectorPanel::FocusTick>(this));
}

// Moves FFocusLevel exponentially towards 1 while the panel has the focus and towards 0 while it
// does not. The target is read anew on each tick, so a focus change in mid-fade turns the fade
// round from the level it has reached. With a decay of 0.5 per tick, 0 becomes 0.5, then 0.75.
void TCustomVectorPanel::FocusTick() {
    bool done = false;
    if (Focused()) {
        FFocusLevel = static_cast<float>((FFocusLevel - 1) * AnimDecay(FocusTime) + 1);
        // An exponential approach gets ever slower near its target, so the last 1/256 is skipped;
        // this is what lets the animation stop.
        if (FFocusLevel >= 255.0f / 256) FFocusLevel = 1, done = true;
    } else {
        FFocusLevel = static_cast<float>(FFocusLevel * AnimDecay(FocusTime));
        if (FFocusLevel <= 1.0f / 256) FFocusLevel = 0, done = true;
    }
    Invalidate();
    if (done) StopAnimation(Method<&TCustomVectorPanel::FocusTick>(this));
}

// Mouse and keys

bool TCustomVectorPanel::IsCollapseHit(int x, int y) const {
    // The strip ends one line width above the caption's bottom edge, and y is tested first because
    // both cases below need it.
    if (!Has(sbCollapsible) || y >= FCaptionRect.Bottom - Metrics().LineWidth()) return false;
    // A collapsed panel opens from anywhere on its caption unless sbCollapseArrowOnly is set.
    // Otherwise only the right end counts, as wide as the caption's bottom is deep: with a width
    // of 200 and a bottom of 24, x from 177 on.
    return (FCollapsed && !Has(sbCollapseArrowOnly)) || x > Width() - FCaptionRect.Bottom;
}

bool TCustomVectorPanel::IsSizerHit(int x, int y) const {
    const int size = Metrics().TrueScaleRound(16);
    return Has(sbFormSizer) && x > Width() - size && y > Height() - size;
}

// Lends the panel another cursor, or gives the saved one back when called with nullopt. A call
// with nullopt while nothing is borrowed does nothing, so MouseMove can make it on every move.
void TCustomVectorPanel::ShowCursor(std::optional<TCursor> cursor) {
    if (cursor) {
        // Only the first loan saves the cursor. A change from one borrowed shape to another must
        // not overwrite the saved one with a borrowed one.
        if (!FBorrowingCursor) FSavedCursor = Cursor();
        FBorrowingCursor = true;
        TExtraQuickCustomControl::SetCursor(*cursor);
    } else if (FBorrowingCursor) {
        FBorrowingCursor = false;
        TExtraQuickCustomControl::SetCursor(FSavedCursor);
    }
}

void TCustomVectorPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    StopScrollerInertia();
    // Clicks on the arrow or the sizer are ignored while a pan runs, so a left press cannot
    // collapse the panel in the middle of a drag.
    if (button == mbLeft && !FPanStart && IsCollapseHit(x, y)) {
        SetCollapsed(!FCollapsed);
        return;
    }
    if (button == mbLeft && !FPanStart && IsSizerHit(x, y)) {
        // On a parent form of another type the press falls through and is treated as an ordinary
        // click.
        if (auto* form = dynamic_cast<TVectorForm*>(GetParentForm(this))) {
            form->StartDragFromControl(*this, shift, x, y, WMSZ_BOTTOMRIGHT);
            SetQuickCapture(*form);
            return;
        }
    }
    // The inherited call may run handlers that destroy the panel, so members are touched
    // afterwards only if the weak reference still holds.
    const TWeak<TCustomVectorPanel> alive(this);
    TExtraQuickCustomControl::MouseDown(button, shift, x, y);
    if (alive && Has(sbPan)) BeginPanOrForward(*this, button, shift, x, y);
}

// Starts a pan with the middle button, or passes an extra button on to a scroller. The source may
// be another control, with x and y in its own coordinates.
void TCustomVectorPanel::BeginPanOrForward(TControl& source, TMouseButton button, TShiftState shift, int x, int y) {
    if (FPanStart || (button != mbMiddle && button != mbExtra1 && button != mbExtra2)) return;
    const bool horizontal = CanScroll(trHorizontal);
    const bool vertical = CanScroll(trVertical);
    if (!horizontal && !vertical) return;
    TPoint point{x, y};
    if (&source != this) point = ScreenToClient(source.ClientToScreen(point));
    if (button == mbMiddle) {
        StopScrollerInertia();
        // Stores the grabbed content point, so MouseMove gets the new position by subtracting the
        // mouse. Pressed at x = 50 with a scroll position of 100, it holds 150; a move to x = 30
        // gives 120, and the content follows the hand.
        FPanStart = TPoint{point.X + HPos(), point.Y + VPos()};
        SetQuickCapture(*this);
        ShowCursor(horizontal && vertical ? crSizeAll : horizontal ? crSizeWE : crSizeNS);
        return;
    }
    // Extra buttons go to the vertical scroller unless Alt is held or only the horizontal axis can
    // scroll. With Alt there may be no horizontal scroller, hence the null test below.
    TNumBar* target = !vertical || shift.Has(ssAlt) ? Scroller(trHorizontal) : Scroller(trVertical);
    if (target) HandOverMouseButton(source, *target, button, shift, x, y);
}

void TCustomVectorPanel::MouseMove(TShiftState shift, int x, int y) {
    if (FPanStart) {
        if (CanScroll(trHorizontal)) ScrollTo(trHorizontal, FPanStart->X - x, {sfSmooth, sfTrack});
        if (CanScroll(trVertical)) ScrollTo(trVertical, FPanStart->Y - y, {sfSmooth, sfTrack});
    } else if (IsCollapseHit(x, y)) {
        ShowCursor(TCursor(CollapseCursor));
    } else if (IsSizerHit(x, y)) {
        ShowCursor(crSizeNWSE);
    } else {
        ShowCursor(std::nullopt);
    }
    TExtraQuickCustomControl::MouseMove(shift, x, y);
}

// Releasing any button ends the pan. FPanStart is cleared before the moves are ended, so the panel
// already counts as no longer panning when the scrollers settle.
void TCustomVectorPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TCustomVectorPanel> alive(this);
    TExtraQuickCustomControl::MouseUp(button, shift, x, y);
    if (!alive || !FPanStart) return;
    FPanStart.reset();
    for (const TTrackBarOrientation axis : BothAxes)
        if (CanScroll(axis)) Scroller(axis)->EndMove();
    ShowCursor(std::nullopt);
    ReleaseQuickCapture(*this);
}

bool TCustomVectorPanel::DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) {
    if (TExtraQuickCustomControl::DoMouseWheel(shift, delta, screenPos)) return true;
    // Negative maxima mean that neither axis scrolls, so the wheel is reported as unhandled.
    if (HMax() < 0 && VMax() < 0) return false;
    TNumBar* vertical = Scroller(trVertical);
    TNumBar* horizontal = Scroller(trHorizontal);
    // A horizontal wheel comes marked as a double click.
    if (vertical && vertical->Max() > 0 && !shift.Has(ssAlt) && !shift.Has(ssDouble))
        vertical->DoMouseWheel(shift, delta, screenPos);
    else if (horizontal && horizontal->Max() > 0)
        horizontal->DoMouseWheel(shift, delta, screenPos);
    // Once an axis has a maximum the wheel counts as handled, even if neither scroller had any
    // range to move in.
    return true;
}

void TCustomVectorPanel::WndProc(TMessage& message) {
    if (Has(sbForwardKeys) && message.Msg >= CN_KEYDOWN && message.Msg <= CN_KEYDOWN + 9 && Parent() &&
        Parent()->HandleAllocated()) {
        // The parent gets the key first. A nonzero answer means it used the key; after zero the
        // panel handles the message itself.
        if (const LRESULT result =
                SendMessageW(Parent()->WindowHandle(), message.Msg, message.WParam, message.LParam)) {
            message.Result = result;
            return;
        }
    }
    TExtraQuickCustomControl::WndProc(message);
}

void TCustomVectorPanel::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_SETFOCUS:
        TExtraQuickCustomControl::Dispatch(message);
        if (Has(sbForwardKeys))
            Unfocus(*this);
        else
            FocusChanged(true);
        return;
    case WM_KILLFOCUS:
        TExtraQuickCustomControl::Dispatch(message);
        // No fade is started on a panel that is being destroyed.
        if (!IsDestroying()) FocusChanged(false);
        return;
    case WM_TOUCHHITTESTING: {
        // Fingers find the panel itself only by its caption, unless it is a solid target.
        TRect own = GetClientRect();
        if (!(QuickFlags().Has(qfSolid) && QuickFlags().Has(qfTouchTarget)))
            own = {FCaptionRect.Left, FCaptionRect.Top, ClientWidth(), FCaptionRect.Bottom};
        // An empty caption yields no area at all. The span points at the local rectangle, so it is
        // valid only during this call.
        const std::span<const TRect> areas = own.IsEmpty() ? std::span<const TRect>() : std::span<const TRect>(&own, 1);
        TouchHitTest(*this, areas, message);
        return;
    }
    case WM_GESTURENOTIFY:
        for (const TTrackBarOrientation axis : BothAxes)
            if (TNumBar* scroller = Scroller(axis)) scroller->EndMove();
        break;
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        TExtraQuickCustomControl::Dispatch(message);
        UpdateColors();
        return;
    case CM_FONTCHANGED:
        TExtraQuickCustomControl::Dispatch(message);
        CaptionRect();
        return;
    case CM_TEXTCHANGED:
        TExtraQuickCustomControl::Dispatch(message);
        CaptionRect();
        // The full width is repainted, so a shorter text leaves nothing of a longer one behind.
        InvalidateRect(TRect{0, FCaptionRect.Top, Width(), FCaptionRect.Bottom});
        return;
    case CM_CURSORCHANGED:
        // A cursor set while none is borrowed becomes the one to give back; the borrowed shapes
        // themselves are kept out.
        if (!FBorrowingCursor) FSavedCursor = Cursor();
        break;
    case CM_CONTROLCHANGE:
        TExtraQuickCustomControl::Dispatch(message);
        // A change to another child may leave it above the scrollers, so they are raised again.
        // Their own arrival is skipped, as CreateScroller raises them itself.
        if (!IsScroller(reinterpret_cast<const TControl*>(message.WParam)))
            for (const TTrackBarOrientation axis : BothAxes)
                if (TNumBar* scroller = Scroller(axis)) scroller->BringToFront();
        return;
    default: break;
    }
    TExtraQuickCustomControl::Dispatch(message);
}

} // namespace kestrin
