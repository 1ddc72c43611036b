/*
 * Turns the range that each scroller shows into the viewport's mapping, and derives the scrollers'
 * limits and steps from the sample or envelope being edited. A scroller's change arrives in
 * `ScrollerChanged`, is settled to whole pixels and then written to the viewport. A new time zoom
 * also adapts the grids and sets the limits again, which leads back into the time handler, so a
 * flag breaks that circle. Scroller positions on the level axis are negated levels, since
 * scrollers count downwards and levels upwards.
 */
#include "editor/core/View.h"

namespace kestrin {

namespace {

/// How far an axis without an end can be scrolled: an hour.
constexpr double EndlessAxis = 7200;
constexpr int LinesPerView = 8;
constexpr int PagesPerView = 2;

// Both steps follow the zoom: with 8 seconds in view they are 1 second and 4 seconds.
void SetStepsFor(IAxisScroller& scroller, double length) {
    scroller.SetSteps(length / LinesPerView, length / PagesPerView);
}

} // namespace

bool TEditorView::ScrollerShown(TAxis axis) const {
    // A view that does not scroll has nothing to show in one.
    if (FGrids[axTime].Kind == gkNone) return false;
    if (FDocument.SampleMode()) return axis == axTime;
    return FDocument.HasEnvelope() &&
           FDocument.Envelope()->Caps().Has(axis == axTime ? ecTimeScroller : ecLevelScroller);
}

TAxes TEditorView::MovableAxes(bool allowed) const {
    if (!allowed || FGrids[axTime].Kind == gkNone) return {};
    // In sample mode the level axis stays put, and only time can be panned or zoomed.
    return TAxes(axTime).With(axLevel, !FDocument.SampleMode());
}

void TEditorView::ZoomTo(double start, double end) {
    start == -1 ? ZoomOutFull(axTime) : FSurface.Scroller(axTime).SetViewRange(start, end);
}

void TEditorView::ZoomLevels(double low, double high) {
    // Levels 0 to 1 become the ends 0 and -1, which the scroller accepts in that order.
    low == -1 ? ZoomOutFull(axLevel) : FSurface.Scroller(axLevel).SetViewRange(-low, -high);
}

void TEditorView::SetSelection(double a, double b) {
    // Taken before the document changes, since the old columns have to be repainted as well as the
    // new ones.
    const TRect before = GetSelectionRect();
    if (!FDocument.SetSelection(a, b)) return;
    for (const TRect& area : {before, GetSelectionRect()})
        if (!area.IsEmpty()) FSurface.InvalidateDisplay(area);
    if (FDocument.SampleMode()) FSurface.InvalidateTimeScroller();
}

TRect TEditorView::GetSelectionRect() const {
    const TSelection selection = FDocument.Selection();
    if (!selection.Exists()) return {};
    const int left = FViewport.TimeToPixel(selection.Start);
    // A selection within one pixel, say from 40 to 40, still covers column 40. Pixels saturate far
    // below the integer limit, so the addition cannot overflow.
    return {left, 0, std::max(FViewport.TimeToPixel(selection.End), left + 1), FViewport.Size.Height};
}

void TEditorView::ZoomOutFull(TAxis axis) {
    IAxisScroller& scroller = FSurface.Scroller(axis);
    scroller.SetViewRange(scroller.MoveRange().Start, scroller.MoveRange().End());
}

void TEditorView::ZoomAround(TAxis axis, double factor, TPoint position) {
    IAxisScroller& scroller = FSurface.Scroller(axis);
    const TSpan range = scroller.Target();
    // The scroller wants the place as a share of its range: position 3 in a range from 2 to 6 is
    // 0.25. An empty range would divide by zero.
    if (range.Length > 0) scroller.ZoomAt(factor, (PositionAt(axis, position) - range.Start) / range.Length);
}

void TEditorView::ZoomFullEnvelope() {
    if (!FDocument.SampleMode() && FDocument.HasEnvelope() && !ScrollerShown(axTime)) ZoomTo(0, FDocument.Length());
}

void TEditorView::ResetView() {
    ScrollerShown(axTime) ? ZoomOutFull(axTime) : ZoomFullEnvelope();
    ZoomOutFull(axLevel);
    for (const TAxis axis : {axTime, axLevel}) FSurface.Scroller(axis).StopSmoothing(true);
}

void TEditorView::JumpTo(TAxis axis, TSpan range) {
    FSurface.Scroller(axis).SetViewRange(range.Start, range.End());
    FSurface.Scroller(axis).StopSmoothing(true);
}

double TEditorView::PositionAt(TAxis axis, TPoint position) const {
    return axis == axTime ? FViewport.PixelToTime(position.X) : -FViewport.PixelToLevel(position.Y);
}

/// The end of a limited envelope lies on the last column instead of just behind it.
int TEditorView::TimeAxisWidth() const {
    // A drawing area of 500 columns gives a limited envelope 499, so its end falls on column 499.
    const bool limited = !FDocument.SampleMode() && FDocument.HasEnvelope() && !FDocument.Envelope()->IsUnlimited();
    return FViewport.DrawingArea().Width() - limited;
}

void TEditorView::ScrollerChanged(TAxis axis) {
    axis == axTime ? TimeScrollerChange() : LevelScrollerChange();
}

/// The shown range. A smooth move ends as soon as the rest of it would not show.
TEditorView::TSpan TEditorView::SettledRange(TAxis axis, int pixels) {
    IAxisScroller& scroller = FSurface.Scroller(axis);
    const TSpan shown = scroller.Shown(), target = scroller.Target();
    // The empty range tells the callers to leave the viewport alone, which keeps them from
    // dividing by a width or length of zero.
    if (pixels <= 0 || !(shown.Length > 0)) return {};
    const auto toPixels = [&](double span) { return Round64(span * pixels / shown.Length); };
    // With 2 seconds over 400 pixels, a start of 1.001 against a target of 1 rounds to 200 for
    // both, and a target length of 2.001 rounds to 400, so the move ends here.
    if (toPixels(shown.Start) == toPixels(target.Start) && toPixels(target.Length) == pixels)
        scroller.StopSmoothing(false);
    // Asked for again, because the copy above was made before the smoothing could be stopped.
    return scroller.Shown();
}

void TEditorView::TimeScrollerChange() {
    const int width = TimeAxisWidth();
    const TSpan range = SettledRange(axTime, width);
    if (range.Length <= 0) return;

    const TViewport old = FViewport;
    FViewport.SetTimeAxis(range.Start, range.Length / width);
    if (FViewport.TimePerPixel() != old.TimePerPixel()) {
        if (FSurface.Scroller(axTime).HasMouse()) SetViewMoving(true);
        FGrids.AdaptGrids();
        SetStepsFor(FSurface.Scroller(axTime), range.Length);
        // This comes back into the present method through its last line, with the viewport already
        // holding the new zoom.
        UpdateScrollRanges();
        FDocument.Redraw();
    } else if (const int64_t shift = old.ViewPx() - FViewport.ViewPx(); shift != 0) {
        // An owner's background need not move with the time axis.
        const bool keepsPixels = std::abs(shift) < width && !FDocument.Events().OnPaintGrid;
        // When the left edge goes from pixel 100 to 130 the shift is -30, and the picture moves 30
        // pixels left. A shift of the whole width or more leaves no pixels to reuse.
        keepsPixels ? FSurface.ScrollDisplay(int(shift)) : FDocument.Redraw();
        FSurface.RefreshMouseHover();
    }
}

void TEditorView::LevelScrollerChange() {
    // One less than the rows, so that both ends of the range fall on a row: 201 rows span 200
    // steps.
    const int height = FViewport.DrawingArea().Height() - 1;
    const TSpan range = SettledRange(axLevel, height);
    if (range.Length <= 0) return;

    FViewport.SetLevelAxis(-range.Start, range.Length / height);
    FGrids.AdaptGrids();
    SetStepsFor(FSurface.Scroller(axLevel), range.Length);
    FDocument.Redraw();
    FSurface.RefreshMouseHover();
}

void TEditorView::UpdateScrollRanges() {
    // New limits can change the zoom, and a new zoom asks for the limits.
    if (FUpdatingRanges || (!FDocument.HasEnvelope() && !FDocument.SampleMode())) return;
    FUpdatingRanges = true;
    // Clears the flag on every way out, but only after the closing call below, so a zoom changed
    // there does not set the limits a second time.
    const TFinally done([this] { FUpdatingRanges = false; });
    if (const ISampleMode* sample = FDocument.SampleMode()) {
        UpdateSampleLimits(*sample);
    } else {
        UpdateTimeLimits(*FDocument.Envelope());
        UpdateLevelLimits(*FDocument.Envelope());
    }
    TimeScrollerChange();
}

void TEditorView::UpdateTimeLimits(const TCustomMEnvelope& envelope) {
    TSpan limits{0, envelope.MaxLength()}, track = limits;
    if (envelope.IsUnlimited()) {
        // There is always room after the last point, and an LFO gets some more to show its wave.
        const double used = envelope.GetLength() + (FDocument.EnvKind() == edLFO ? 1 : 0);
        limits.Length = EndlessAxis;
        // Room behind the last point is a quarter of the length but at least 1, and 2 in all: a
        // length of 3 gives 4, and 10 gives 12.5.
        track.Length = std::min(std::max({used * 1.25, used + 1, 2.0}), EndlessAxis);
    }
    // An envelope shorter than a grid step may not demand a span longer than itself.
    FShortestTime = std::min(FGrids[axTime].BaseStep, limits.Length);
    FSurface.Scroller(axTime).SetLimits(limits, track, FShortestTime);
}

/// A sample zooms in to 16 pixels a frame; its amp envelopes run from 0 to 1.
void TEditorView::UpdateSampleLimits(const ISampleMode& sample) {
    const TSpan time{0, FDocument.Length()};
    // A display 800 pixels wide shows 50 frames at the closest zoom.
    const double shortest = FViewport.Size.Width * sample.FramesToTime(1) / 16;
    FShortestTime = std::min(shortest, time.Length);
    FSurface.Scroller(axTime).SetLimits(time, time, FShortestTime);
    // A span is a start and a length, so this one runs from -1 to 0, which is level 1 at the top
    // down to level 0.
    FSurface.Scroller(axLevel).SetLimits({-1, 1}, {-1, 1}, std::min(FGrids[axLevel].BaseStep, 1.0));
}

void TEditorView::UpdateLevelLimits(const TCustomMEnvelope& envelope) {
    const bool limited = envelope.MaxValue() != UnlimitedLength;
    const double top = limited ? envelope.MaxValue() : EndlessAxis;
    // Without a highest value the track still stands for levels 0 to 1, while the view may scroll
    // far above.
    const double trackTop = limited ? top : 1;
    FSurface.Scroller(axLevel).SetLimits({-top, top}, {-trackTop, trackTop}, std::min(FGrids[axLevel].BaseStep, top));
}

void TEditorView::DisplayResized() {
    // The limits go first, as a sample's closest zoom depends on the width. Both axes are then
    // recomputed even if no scroller moved, because the same range now covers another number of
    // pixels.
    UpdateScrollRanges();
    ZoomFullEnvelope();
    TimeScrollerChange();
    LevelScrollerChange();
    if (ISampleMode* sample = FDocument.SampleMode()) sample->DisplayResized();
    FDocument.Redraw();
}

void TEditorView::SetViewMoving(bool moving) {
    // Sample mode hears only of real changes, so repeated calls with the same value cost nothing.
    if (std::exchange(FViewMoving, moving) != moving && FDocument.SampleMode())
        FDocument.SampleMode()->ViewMovingChanged(moving);
}

} // namespace kestrin
