/*
 * Lets a control without a window take part in painting, hit testing and context menus through its
 * parent. Invalidation is shifted into the parent's coordinates, and moves repaint both the old
 * and the new area. FPaintBounds serves as the client rectangle and is refreshed after changes to
 * the bounds, alignment or hot margins.
 */
#include "controls/core/QuickGraphicControl.h"

#include "controls/core/ControlRoutines.h"
#include "controls/core/PaintEngine.h"
#include "forms/application/Screen.h"
#include "forms/controls/Mouse.h"

namespace kestrin {
namespace {

// Being weak, it reads as null once the control is destroyed.
TWeak<TControl>& RightClicked() {
    static TWeak<TControl> control;
    return control;
}

// A capturing control has the mouse wherever the cursor is; only without one does the position
// decide.
bool HasTheMouse(const TControl& control) {
    const TControl* capture = GetCaptureControl();
    return (capture ? capture : FindDragTarget(MouseCursorPos())) == &control;
}

} // namespace

TQuickGraphicControl::TQuickGraphicControl(TComponent* owner)
    : TQuickPainting(owner, TQuickFlags{qfSolid, qfTouchTarget}) {}

void TQuickGraphicControl::SetSolid(bool solid) {
    SetQuickFlag(qfSolid, solid);
    ControlStyle().Set(csNoStdEvents, !solid);
}

void TQuickGraphicControl::SetHotMargins(bool hot) {
    SetQuickFlag(qfHotMargins, hot);
    UpdatePaintBounds();
}

void TQuickGraphicControl::UpdatePaintBounds() {
    FPaintBounds = HotMargins() ? Margins().Around(GetLocalRect(*this)) : GetLocalRect(*this);
}

void TQuickGraphicControl::InvalidateRect(const TRect& rect) {
    // Clipping happens in the control's own coordinates, before the move. At Left 10, Top 20, the
    // rectangle 0, 0, 5, 5 becomes 10, 20, 15, 25.
    if (Parent()) InvalidateChildRect(*Parent(), *this, rect.Clipped(GetRect_Outside()).Moved(Left(), Top()));
}

void TQuickGraphicControl::InvalidateControl(bool, bool) {
    InvalidateOutside(*this);
}

void TQuickGraphicControl::SetBounds(int left, int top, int width, int height) {
    if (TRect::Bounds(left, top, width, height) == BoundsRect()) return;
    const TWeak<TControl> alive(this);
    // The old area must be invalidated before StoreBounds forgets it.
    if (Visible()) InvalidateOutside(*this);
    StoreBounds(left, top, width, height);
    InvalidateParentPaintList(*this);
    Perform(WM_WINDOWPOSCHANGED);
    if (alive) RequestAlign();
    if (!alive) return;
    // Dropped once more, because the message and the alignment may have changed the paint bounds
    // since the first time.
    InvalidateParentPaintList(*this);
    if (Visible()) InvalidateOutside(*this);
    if (!IsLoading()) Resize();
}

void TQuickGraphicControl::RequestAlign() {
    const TWeak<TControl> alive(this);
    TQuickPainting::RequestAlign();
    if (alive) UpdatePaintBounds();
}

void TQuickGraphicControl::ChangeScale(int m, int d) {
    // Keeps how far the paint bounds reach past the control, not their absolute size. With width
    // 100 and a right edge of 110, scaling by 3/2 turns the overhang of 10 into 15, and a new
    // width of 150 gives 165.
    TRect overhang{FPaintBounds.Left, FPaintBounds.Top, FPaintBounds.Right - Width(), FPaintBounds.Bottom - Height()};
    TQuickPainting::ChangeScale(m, d);
    ScaleRect(overhang, m, d);
    FPaintBounds = {overhang.Left, overhang.Top, overhang.Right + Width(), overhang.Bottom + Height()};
}

void TQuickGraphicControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT: return PaintQuickGraphic(*this, message);
    case CM_HITTEST: message.Result = Solid() ? HTCLIENT : HTNOWHERE; return;
    case WM_WINDOWPOSCHANGED: UpdatePaintBounds(); break;
    case CM_CURSORCHANGED:
        if (Screen().Cursor() == crDefault && HasTheMouse(*this)) ::SetCursor(Screen().Cursors(Cursor()));
        return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        // A right click that stems from touch clears the record, so the WM_CONTEXTMENU case below
        // then answers 1 and goes no further.
        RightClicked() = IsTouchMouseMsg(*this, KeysToShiftState(message.WParam)) ? nullptr : this;
        break;
    case WM_CONTEXTMENU:
        if (LastRightClicked() == this) break;
        message.Result = 1;
        return;
    }
    TQuickPainting::Dispatch(message);
}

TControl* LastRightClicked() {
    return RightClicked();
}

} // namespace kestrin
