/*
 * Turns drags, wheel turns, touch gestures and pressure against the display's edges into scrolls
 * and zooms of the time and level axes. A drag or a lasting gesture starts in Begin, which notes
 * the press point, each axis's span and the position under the press. Later moves are worked out
 * from those notes and not from the move before, so errors don't add up. End clears the action and
 * brings hidden points back.
 */
#include "editor/mouse/ViewNavigator.h"

#include "base/Animation.h"

namespace kestrin {

namespace {

int Along(TAxis axis, TPoint point) {
    return axis == axTime ? point.X : point.Y;
}

/// How far a position has gone into the three pixels at either end, or beyond them.
int EdgePressure(int position, int size) {
    // The sign tells the end: in a size of 100, position 1 gives -2, position 50 gives 0 and
    // position 98 gives 98 - 96 = 2. Past the edge the value keeps growing, so -20 gives -23.
    constexpr int edge = 3;
    return position < edge ? position - edge : std::max(position - (size - 1 - edge), 0);
}

} // namespace

double TViewNavigator::UnitsPerPixel(TAxis axis) const {
    return axis == axTime ? FEditor.Viewport.TimePerPixel() : FEditor.Viewport.LevelPerPixel();
}

bool TViewNavigator::Begin(TMouseAction action, TPoint position) {
    // A refused start leaves the notes of the running action alone; overwriting them would make
    // its next move jump.
    if (IsActive()) return false;
    FMouseAction = action;
    FPress = position;
    for (const TAxis axis : {axTime, axLevel}) {
        FRangeAtPress[axis] = FEditor.Surface.Scroller(axis).Target();
        FUnderPress[axis] = FEditor.View.PositionAt(axis, position);
    }
    return true;
}

void TViewNavigator::HidePoints() {
    FEditor.Pointer.PointsHidden = true;
    FEditor.Document.Redraw();
}

void TViewNavigator::BeginDrag(TPoint position, TShiftState shift) {
    const bool bothAxes = FEditor.View.ScrollableAxes().Has(axLevel);
    const bool zoom = shift.Has(ssDouble) && bothAxes;
    if (!Begin(zoom ? maZoom : maPan, position)) return;
    HidePoints();
    if (zoom)
        FEditor.Surface.BeginHiddenDrag(position, shift);
    else
        FEditor.Surface.SetDisplayCursor(bothAxes ? crSizeAll : crSizeWE);
}

bool TViewNavigator::Drag(TPoint position) {
    if (FMouseAction == maPan) {
        ForScrollableAxes([&](TAxis axis, IAxisScroller&) { PanTo(axis, position); });
    } else if (FMouseAction == maZoom) {
        // 100 pixels down give 2, 50 pixels up about 0.71. The clamp holds the exponent within 32
        // either way.
        const double factor = std::exp2(Clamp((position.Y - FPress.Y) / 100.0, -32, 32));
        ForScrollableAxes([&](TAxis axis, IAxisScroller& scroller) {
            const auto [start, length] = scroller.Target();
            if (length <= 0) return;
            // The ratio is taken against the current target, which earlier moves have already
            // changed. With a length of 8 at the press, 10 now and a factor of 2, it is 1.6, and
            // 1.6 times 10 is 16, twice the length at the press.
            scroller.ZoomAt(factor * FRangeAtPress[axis].Length / length, (FUnderPress[axis] - start) / length);
        });
    }
    return FMouseAction == maPan || FMouseAction == maZoom;
}

void TViewNavigator::PanTo(TAxis axis, TPoint position) {
    // Dragging 10 pixels right at 0.5 units per pixel moves the start from 20 to 15, so the
    // content follows the pointer.
    const double distance = Along(axis, FPress - position) * UnitsPerPixel(axis);
    FEditor.Surface.Scroller(axis).ScrollTo(FRangeAtPress[axis].Start + distance);
}

void TViewNavigator::End() {
    StopAutoScroll();
    FEditor.View.SetViewMoving(false);
    // A repeated End finds maNone here and leaves the cursor alone.
    if (std::exchange(FMouseAction, maNone) != maNone && FEditor.Settings.Frozen)
        FEditor.Surface.SetDisplayCursor(crCross);
    if (std::exchange(FEditor.Pointer.PointsHidden, false)) FEditor.Document.Redraw();
}

void TViewNavigator::Wheel(TPoint position, TShiftState shift, double lines) {
    constexpr double octavesPerLine = 0.075;
    // Three lines give 2^-0.225, about 0.86, and with Ctrl about 0.96; a negative count gives a
    // factor above 1.
    const double factor = std::exp2(-lines * octavesPerLine / (shift.Has(ssCtrl) ? 4 : 1));
    const TAxes axes = FEditor.View.GetWheelAxes();
    if (axes.Has(axLevel) && shift.HasAny({ssShift, ssAlt})) FEditor.View.ZoomAround(axLevel, factor, position);
    if (axes.Has(axTime) && !shift.Has(ssAlt)) FEditor.View.ZoomAround(axTime, factor, position);
}

bool TViewNavigator::Gesture(const TGestureEventInfo& gesture) {
    const bool begins = gesture.Flags.Has(gfBegin);
    switch (gesture.GestureID) {
    case igiPan:
        if (begins && Begin(maTouchPan, gesture.Location)) HidePoints();
        // A gesture whose Begin was refused stops here, so it neither moves the view nor reaches
        // End, which would finish somebody else's action.
        if (FMouseAction != maTouchPan) return true;
        ForScrollableAxes([&](TAxis axis, IAxisScroller&) { PanTo(axis, gesture.Location); });
        break;
    case igiZoom:
        if (begins && Begin(maPinch, gesture.Location)) {
            FPinchDistance = std::max(gesture.Distance, 1);
            FEditor.View.SetViewMoving(true);
            HidePoints();
        }
        if (FMouseAction != maPinch) return true;
        Pinch(gesture);
        break;
    case igiPressAndTap:
        if (begins && gesture.TapLocation != gesture.Location) Begin(maZoomRectangle, gesture.TapLocation);
        if (FMouseAction != maZoomRectangle) return true;
        PressAndTap(gesture);
        break;
    case igiTwoFingerTap:
        // A tap is complete in itself: it starts no action and returns before the End below.
        if (!IsActive()) ForScrollableAxes([this](TAxis axis, IAxisScroller&) { FEditor.View.ZoomOutFull(axis); });
        return true;
    default: return false;
    }
    if (gesture.Flags.Has(gfEnd)) End();
    return true;
}

/// The time between the fingers stays between them. The levels only pan.
void TViewNavigator::Pinch(const TGestureEventInfo& gesture) {
    ForScrollableAxes([&](TAxis axis, IAxisScroller& scroller) {
        if (axis == axLevel) return PanTo(axis, gesture.Location);
        const double length = FRangeAtPress[axis].Length * FPinchDistance / std::max(gesture.Distance, 1);
        const int x = gesture.Location.X - FEditor.Viewport.VisMargins.Left;
        // Places the noted time back under the gesture. If that time is 5, the new length 4 and x
        // a quarter of the axis, the start is 5 - 1 = 4.
        const double start = FUnderPress[axis] - x * length / std::max(FEditor.View.TimeAxisWidth(), 1);
        scroller.SetViewRange(start, start + length);
    });
}

/// The two fingers are opposite corners of what is shown next.
void TViewNavigator::PressAndTap(const TGestureEventInfo& gesture) {
    if (!gesture.Flags.Has(gfEnd)) return;
    ForScrollableAxes([&](TAxis axis, IAxisScroller& scroller) {
        scroller.SetViewRange(FEditor.View.PositionAt(axis, gesture.Location), FUnderPress[axis]);
    });
}

void TViewNavigator::AutoScrollAt(TPoint position) {
    const TAxes axes = FEditor.View.ScrollableAxes();
    const TSize size = FEditor.Viewport.Size;
    FAutoScroll = {axes.Has(axTime) ? EdgePressure(position.X, size.Width) : 0,
                   axes.Has(axLevel) ? EdgePressure(position.Y, size.Height) : 0};
    // The flag keeps a second animation from starting while the pointer moves along the edge; the
    // running one reads the new pressure.
    if (FAutoScroll == TPoint{})
        StopAutoScroll();
    else if (!FAutoScrolling)
        FAutoScrolling = StartAnimation(Method<&TViewNavigator::AutoScrollTick>(this));
}

void TViewNavigator::StopAutoScroll() {
    if (std::exchange(FAutoScrolling, false)) StopAnimationsOf(this);
}

void TViewNavigator::AutoScrollTick() {
    constexpr double pixelsPerMs = 0.0125, mostPixels = 16;
    ForScrollableAxes([this](TAxis axis, IAxisScroller& scroller) {
        // A pressure of 3 over 16 ms gives 0.6 pixels. A pressure of 100 would give 20, which the
        // clamp below cuts to 16.
        const double pixels = Along(axis, FAutoScroll) * pixelsPerMs * GetAnimTickCount() * AnimPeriod();
        if (pixels == 0) return;
        scroller.ScrollTo(scroller.Target().Start + Clamp(pixels, -mostPixels, mostPixels) * UnitsPerPixel(axis));
    });
}

} // namespace kestrin
