// How keys, arrows, the wheel and drags move a scroll bar.
#include "controls/core/ControlRoutines.h"
#include "controls/core/HiddenDrag.h"
#include "controls/core/RepeatTimer.h"
#include "controls/scrollers/QuickScroller.h"
#include "forms/controls/ControlTools.h"
#include "forms/controls/Mouse.h"

namespace kestrin {
namespace {

// Turns keys, arrow presses, wheel turns and pointer drags into new positions or ranges, and ends
// the move once the input stops. A press on the track or on the knob records the grab in `FDrag`;
// `MouseDownEx` then captures the mouse, picks the drag mode and calls `MouseMove` at once.
// `MouseMove` hands on by mode until `EndDrag` clears it. Handlers run along the way may destroy
// the scroller, so code that goes on after such a call tests a `TWeak` first.
constexpr int FirstRepeatMs = 240;
constexpr int RepeatMs = 30;
constexpr TScrollFlags Dragged = {sfSmooth, sfTrack};

// A delta of 40 at 3 lines a notch gives 1.0, so fine wheels keep their fractions. The `double`
// matters for the sign too: multiplied by a bare `UINT`, a negative delta would wrap.
double WheelLines(int delta) {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return delta * (lines == WHEEL_PAGESCROLL ? 3.0 : lines) / WHEEL_DELTA;
}

} // namespace

// Keys

std::optional<double> TQuickScroller::KeyTarget(TKey key) const {
    switch (key) {
    case VK_HOME: return Min();
    case VK_END: return Max();
    case VK_PRIOR: return Position() - PageSize();
    case VK_NEXT: return Position() + PageSize();
    case VK_LEFT: return Position() - std::fabs(FLineSize);
    case VK_RIGHT: return Position() + std::fabs(FLineSize);
    case VK_INSERT: return (Min() + Max()) / 2;
    default: return std::nullopt;
    }
}

void TQuickScroller::KeyDown(TKey& key, TShiftState shift) {
    const TWeak<TQuickScroller> alive(this);
    TQuickBorderedControl::KeyDown(key, shift);
    const std::optional<double> target = alive ? KeyTarget(key) : std::nullopt;
    if (!target) return;
    key = 0;
    FKeyScrolling = true;
    SetPositionEx(*target, true);
}

void TQuickScroller::KeyUp(TKey& key, TShiftState shift) {
    const TWeak<TQuickScroller> alive(this);
    TQuickBorderedControl::KeyUp(key, shift);
    if (!alive || !KeyTarget(key)) return;
    FKeyScrolling = false;
    EndMove();
}

void TQuickScroller::FocusChanged(bool focused) {
    if (TabStop()) Invalidate();
    // Once the focus has gone, the key-up goes elsewhere, so a move still held by a key ends here.
    if (std::exchange(FKeyScrolling, false) && !focused) EndMove();
}

// Arrows and the wheel

void TQuickScroller::ArrowRepeat(int direction, bool down) {
    if (down) {
        FRepeatDirection = direction;
        // The timer starts before the step, so that a handler that releases the arrow during the
        // step can stop it. Started afterwards, it would go on repeating.
        StartRepeatTimer(FirstRepeatMs, Method<&TQuickScroller::ArrowRepeatTick>(this));
        StepArrow();
    } else if (direction == FRepeatDirection) {
        FRepeatDirection = 0;
        StopRepeatTimer(Method<&TQuickScroller::ArrowRepeatTick>(this));
    }
}

void TQuickScroller::ArrowRepeatTick(TObject*) {
    StartRepeatTimer(RepeatMs, Method<&TQuickScroller::ArrowRepeatTick>(this));
    StepArrow();
}

void TQuickScroller::StepArrow() {
    SetPositionEx(Position() + std::fabs(FLineSize) * FRepeatDirection * (Has(nbReversed) ? -1 : 1), true);
}

/// Passes the press on as one of the left button. Hidden arrows take it too.
void TQuickScroller::PressArrow(bool second, TShiftState shift, TPoint pos) {
    CreateArrows();
    const TWeak<TQuickScrollerBtn> arrow(FArrows[second]);
    HandOverMouseButton(*this, *arrow, mbLeft, shift, pos.X, pos.Y);
    if (arrow && arrow->Down()) SetQuickCapture(*arrow);
}

bool TQuickScroller::DoMouseWheel(TShiftState shift, int delta, TPoint) {
    // Long lines go one for each event, whatever the system setting: with `Max()` 100 and a line
    // of 10, which exceeds 6.25, a notch moves 10 and not 30.
    const bool byNotch = Has(nbPages) || FLineSize >= Max() / 16 || FLineSize < 0;
    const double steps = (byNotch ? Sign(delta) : WheelLines(delta)) * (shift.Has(ssDouble) ? -1 : 1);
    if (TQuickScrollerBtn* arrow = FArrows[steps <= 0]) arrow->FlashFX();

    const TWeak<TQuickScroller> alive(this);
    SetPositionEx(Position() - steps * std::fabs(FLineSize), true);
    if (alive) EndMove();
    return true;
}

// Starting a drag

void TQuickScroller::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TQuickScroller> alive(this);
    TQuickBorderedControl::MouseDown(button, shift, x, y);
    if (!alive || IsDragging() || !FKnob->Visible()) return;

    const int line = Metrics().LineWidth(), along = Turned(TPoint{x, y}).X;
    const bool slides = Has(nbSlideKnobOnly) && !shift.Has(ssCtrl);
    // `GrabOffset` is added to the pointer to get the knob's start. With the track at 10, the knob
    // at 30 and a press at 100 it is -60, and 100 - 60 is the 40 where the knob already stands.
    // Fields not named here return to their defaults, which drops the last drag's `Applied`.
    FDrag = {.GrabOffset = slides ? FTrackStart + FKnobPos - along : -((FKnobLen - 2 * line) / 2), .PressedAt = along};
    MouseDownEx(button, shift, x, y);
    if (alive && shift.Has(ssTouch)) FKnob->SetHover(true);
}

void TQuickScroller::KnobPressed(TMouseButton button, TShiftState shift, TPoint pos, TKnobZone zone) {
    FDrag.OnKnob = true;
    if (IsDragging()) return;
    const TPoint ours = pos + FKnob->BoundsRect().TopLeft();
    const bool slides = Has(nbSlideKnob) && !shift.Has(ssCtrl);
    FDrag = {.OnKnob = true,
             .GrabOffset = slides ? Metrics().LineWidth() - Turned(pos).X : -(FKnobNet / 2),
             .PressedAt = Turned(ours).X};
    MouseDownEx(button, shift, ours.X, ours.Y, zone);
}

void TQuickScroller::StartPanFrom(const TControl& source, int x, int y) {
    const TPoint pos = MapPointFrom(*this, source, {x, y});
    MouseDownEx(mbMiddle, {}, pos.X, pos.Y);
}

void TQuickScroller::MouseDownEx(TMouseButton button, TShiftState shift, int x, int y, TKnobZone zone) {
    if (button == mbRight && PopupMenu()) return;
    const TWeak<TQuickScroller> alive(this);
    if (TabStop() && CanFocus()) SetFocus();
    if (!alive) return;
    if (button >= mbExtra1) return PressArrow((button == mbExtra2) != IsVertical(), shift, {x, y});

    SetQuickCapture(*this);
    if (!alive) return;
    if (button != mbLeft || shift.Has(ssAlt)) {
        BeginPan(shift, {x, y});
    } else if (Has(nbCanSelect) && shift.Has(ssCtrl)) {
        FDrag.Mode = TDragMode::Select;
        FDrag.GrabOffset = 0;
        FDrag.Anchor = PixelToPos(Turned(TPoint{x, y}).X);
    } else if (Has(nbCanSelect) && zone > kzMiddle) {
        BeginEdgeDrag(zone);
    } else {
        FDrag.Mode = TDragMode::Knob;
    }
    if (!Has(nbNotPressed)) {
        FKnob->SetHover(true);
        FKnob->SetDown(true);
    }
    // The press acts as a first move, so mode, anchor and offset must be set by now.
    MouseMove(shift, x, y);
}

void TQuickScroller::BeginPan(TShiftState shift, TPoint pos) {
    BeginHiddenDrag(this, ClientToScreen(pos), shift);
    FDrag.Mode = TDragMode::Pan;
    FDrag.Anchor = Position();
    if (FLinkedScroller) {
        FLinkedScroller->FDrag.Anchor = FLinkedScroller->Position();
    } else if (Has(nbCanSelect)) {
        FDrag.AnchorLength = SelLength();
        FDrag.Anchor += SelLength() / 2;
        FDrag.Zoom = 0;
    }
}

void TQuickScroller::BeginEdgeDrag(TKnobZone zone) {
    const bool atEnd = zone == kzEndEdge;
    FDrag.Mode = atEnd ? TDragMode::EndEdge : TDragMode::StartEdge;
    // The anchor is the end that stays put. For the far edge the offset, so far measured to the
    // knob's start, grows by the knob's inner length: with a 42 pixel knob and 1 pixel lines, -37
    // becomes 3.
    FDrag.Anchor = Position() + (atEnd ? 0 : SelLength());
    if (atEnd) FDrag.GrabOffset += FKnobLen - 2 * Metrics().LineWidth();
}

// Dragging

void TQuickScroller::MouseMove(TShiftState shift, int x, int y) {
    const TWeak<TQuickScroller> alive(this);
    TQuickBorderedControl::MouseMove(shift, x, y);
    if (!alive || !IsDragging()) return;
    FModel.SetDragging(true);
    // `alive` is declared earlier and so outlives this guard, which can still ask it after a
    // handler has destroyed the scroller.
    const TFinally wrapAgain([&] {
        if (alive) FModel.SetDragging(false);
    });

    const double pointer = PixelToPos(Turned(TPoint{x, y}).X + FDrag.GrabOffset), anchor = FDrag.Anchor;
    switch (FDrag.Mode) {
    case TDragMode::Knob: return DragKnob(shift, {x, y});
    case TDragMode::Pan: return Pan(shift);
    case TDragMode::Select: return SetViewRange(anchor, pointer, true);
    // The dragged end stops at the shortest length: anchor 80, `SelMin()` 10 and pointer 75 give
    // 70..80. Unclamped, a pointer past the anchor would flip the range over, as `SetViewRange`
    // takes either order.
    case TDragMode::StartEdge: return SetViewRange(std::min(pointer, anchor - SelMin()), anchor, true);
    case TDragMode::EndEdge: return SetViewRange(anchor, std::max(pointer, anchor + SelMin()), true);
    case TDragMode::None: return;
    }
}

void TQuickScroller::DragKnob(TShiftState shift, TPoint pos) {
    const int along = Turned(pos).X;
    // Shift and the option cancel each other out. `OnKnob` keeps a drag that began on the knob
    // from becoming an arrow press when the pointer outruns it.
    if (Has(nbIncrementalScroll) != shift.Has(ssShift) && !FDrag.OnKnob) {
        const TRect knob = Turned(FKnob->BoundsRect());
        const int arrows = FArrows[0] && FArrows[0]->Visible() ? FArrowsWidth : 0;
        const bool onTrack = IsVertical() || (along >= arrows && along < Width() - arrows);
        if (onTrack && (along < knob.Left || along >= knob.Right)) return PressArrow(along >= knob.Right, shift, pos);
    }
    if (!Has(nbReversed)) return SetPositionEx(PixelToPos(along + FDrag.GrabOffset), true, Dragged);

    // The content follows the pointer pixel for pixel, wherever it was grabbed.
    const int way = along - FDrag.PressedAt;
    // `Applied` holds how much of `way` has been used, so just the new part counts. Pressed at 100
    // and dragged to 104, then 110, the steps are 4 and 6: position 50 becomes 46, then 40.
    SetPositionEx(Position() - (way - std::exchange(FDrag.Applied, way)), true, Dragged);
}

void TQuickScroller::Pan(TShiftState shift) {
    const TPoint delta = Turned(HiddenDragDelta());
    if (!FLinkedScroller && Has(nbCanSelect)) return PanAndZoom(delta.X, delta.Y, shift.Has(ssCtrl));

    const TWeak<TQuickScroller> alive(this);
    const auto follow = [](TQuickScroller& scroller, int pixels) {
        // The anchor adds up fractions that whole-number positions would lose: at a speed of 0.25,
        // four single pixels move it by 1.
        scroller.FDrag.Anchor -= pixels * scroller.FMoveSpeed;
        scroller.SetPositionEx(scroller.FDrag.Anchor, true, Dragged);
    };
    if (FLinkedScroller) follow(*FLinkedScroller, delta.Y);
    if (alive) follow(*this, delta.X);
}

void TQuickScroller::PanAndZoom(int along, int across, bool zoomOnly) {
    FDrag.Zoom -= IsVertical() ? -across : across;
    const double range = Max() - Min();
    // Zoom works in powers of two from the length at the press, so moving back restores it. At a
    // speed of 0.01, 100 pixels double a length of 20 to 40.
    const double half = Clamp(FDrag.AnchorLength * std::exp2(FDrag.Zoom * double{FMoveSpeed}), SelMin(), range) / 2;
    if (!zoomOnly)
        FDrag.Anchor = Clamp(FDrag.Anchor - along * std::min(range / 4, half) * FMoveSpeed, Min() - half, Max() + half);
    // The anchor may lie outside the limits, but the range may not: with 0..100, a half of 20 and
    // an anchor of 5, the centre becomes 20 and the range 0..40.
    const double centre = Clamp(FDrag.Anchor, Min() + half, Max() - half);
    SetViewRange(centre - half, centre + half, true, TScrollFlags().With(sfSmooth, SmoothingTime() < 0));
}

void TQuickScroller::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TQuickScroller> alive(this);
    TQuickBorderedControl::MouseUp(button, shift, x, y);
    if (alive) EndDrag();
    if (alive && shift.Has(ssTouch)) FKnob->SetHover(false);
}

void TQuickScroller::EndDrag() {
    const TWeak<TQuickScroller> alive(this);
    // Cleared first, so a nested call during the release finds `None` and does not report the end
    // twice.
    const TDragMode mode = std::exchange(FDrag.Mode, TDragMode::None);
    FDrag.OnKnob = false;
    // The mouse is let go first: the handlers below may well open something that needs it.
    ReleaseQuickCapture(*this);
    if (alive) EndHiddenDragOf(*this);
    if (!alive || mode == TDragMode::None) return;

    FKnob->SetDown(false);
    FKnob->SetHover(ContainsControl(HoveredControl()));
    if (mode == TDragMode::Pan && FLinkedScroller) FLinkedScroller->EndMove();
    if (alive) RangeMoved();
    if (alive) EndMove();
}

} // namespace kestrin
