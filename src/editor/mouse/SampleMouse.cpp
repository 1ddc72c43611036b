/*
 * Turns mouse presses, moves and releases over a sample into selecting, panning, dragging region
 * edges and tuning the tempo. A press hit-tests the region tabs, saves an undo step where
 * something is about to change, and records one action that decides what later moves do until the
 * release or a cancel clears it. The hot region and its edge live in the sample editor, so the hit
 * test must come before the code that uses them. The drag origin is shared by all actions but
 * means something different in each: a fixed selection end, a starting position, or a distance
 * from the pointer or the downbeat.
 */
#include "editor/mouse/SampleMouse.h"

#include "editor/commands/SelectionView.h"

namespace kestrin {

namespace {

// How far round a region's tab the pointer still catches it.
constexpr TRect TabReach{4, 3, 5, 4};
// Limits for the quotient in TuneTempo, which grows without bound as the pointer nears the
// downbeat.
constexpr double LowestTunedTempo = 50, HighestTunedTempo = 300;
/// Shown on each side of a downbeat that tuning has just set.
constexpr double DownbeatViewMs = 3000;

/// A selection's far end stays where it is when the press lies nearer to the other.
double FixedEnd(const TSelection& selection, double time) {
    // With a selection from 2 to 6, a press at 3 returns 6, so the start is dragged; a press
    // exactly in the middle, at 4, also moves the start.
    return std::abs(time - selection.Start) <= std::abs(time - selection.End) ? selection.End : selection.Start;
}

} // namespace

// Clears the hot region before the early returns, so a frozen display or locked regions never
// leave an old hit behind. Among tabs whose enlarged rectangles hold the pointer, the nearest
// wins.
void TSampleMouse::HitTestRegion(TPoint position) {
    FSample.FHotRegion = NoRegion;
    const TWAVSample& sample = FSample.Sample();
    if (FEditor.Settings.Frozen) return FEditor.Surface.SetDisplayCursor(crNo);
    if (FSample.FRegionsLocked) return FEditor.Surface.SetDisplayCursor(crDefault);
    int64_t best = INT64_MAX;
    const auto offer = [&](const TWAVVisRegion& place, const TRect& rect, int edge) {
        if (rect.IsEmpty()) return;
        const TRect reach{rect.Left - TabReach.Left, rect.Top - TabReach.Top, rect.Right + TabReach.Right,
                          rect.Bottom + TabReach.Bottom};
        if (!reach.Contains(position)) return;
        // Distance to the tab's own rectangle, zero inside it. A pointer 3 pixels right of it and
        // 4 below scores 9 + 16 = 25. The 64-bit terms keep the differences and squares from
        // overflowing an int.
        const int64_t dx = std::max({int64_t{rect.Left} - position.X, int64_t{0}, int64_t{position.X} - rect.Right});
        const int64_t dy = std::max({int64_t{rect.Top} - position.Y, int64_t{0}, int64_t{position.Y} - rect.Bottom});
        // On equal distances the tab offered first stays, so a region's start wins over its own
        // end.
        if (dx * dx + dy * dy >= best) return;
        best = dx * dx + dy * dy;
        FSample.FHotRegion = place.Index;
        FSample.FHotRegionEdge = edge;
    };
    for (const TWAVVisRegion& place : FSample.VisRegions()) {
        // Later code dereferences GetRegion for the hot index without a check, so an index that
        // does not exist must not become hot.
        if (!sample.RegionExists(place.Index)) continue;
        offer(place, place.StartRect, reStart);
        offer(place, place.EndRect, reEnd);
    }
    FEditor.Surface.SetDisplayCursor(FSample.FHotRegion != NoRegion ? crSizeWE : crDefault);
}

void TSampleMouse::MouseDown(TMouseButton button, TShiftState shift, TPoint position) {
    // Comes before the test for a running action, so these buttons reach the time scroller even
    // during a drag.
    if (button == mbExtra1 || button == mbExtra2) return FEditor.Surface.HandToTimeScroller(button, shift);
    // A second button pressed during a drag is ignored; otherwise it would overwrite the drag's
    // origin and action.
    if (FAction != saNone) return;
    // There is nothing to select yet: the left button offers a file instead.
    if (FSample.Sample().IsEmpty() && button == mbLeft) return FEditor.Surface.OpenLoadSampleDialog();
    // While the display is frozen, any button that gets this far pans, so neither the selection
    // nor the regions can be changed from here.
    if (button == mbMiddle || (button == mbLeft && shift.Has(ssAlt)) || FEditor.Settings.Frozen) {
        if (FEditor.Settings.Frozen) FEditor.Surface.Notify(snPressedWhileFrozen);
        return FEditor.Surface.StartScrollerPan(position);
    }
    // Tests again at the press itself, since the last move may have left another region hot. Both
    // the choice of menu and the branch for the left button depend on it.
    HitTestRegion(position);
    if (button == mbRight) {
        const bool onRegion = FSample.FHotRegion != NoRegion && FEditor.Settings.RegionEditing;
        return FEditor.Surface.OpenSampleMenu(position, onRegion ? smRegionMenu : smSampleMenu);
    }
    if (button != mbLeft) return;
    FLastMouse = position;
    FSample.FHotRegion == NoRegion ? PressOnNothing(shift, position) : PressOnRegion(shift, position);
}

void TSampleMouse::PressOnNothing(TShiftState shift, TPoint position) {
    const TSelection selection = FEditor.Document.Selection();
    if (shift.Has(ssShift) && FEditor.Surface.IsRightShiftDown()) return BeginTempoTuning(shift, position);
    if (shift.Has(ssShift)) {
        if (shift.Has(ssCtrl) && selection.Exists()) {
            FEditor.Undo.SaveUndo(u"shift selection", ufView);
            FAction = saMoveSelection;
            // The start as it was at the press. Moves are measured from here and from FLastMouse,
            // which stays put during the drag, so rounding does not build up from one move to the
            // next.
            FDragOrigin = selection.Start;
        } else {
            FAction = saPan;
            FDragOrigin = FEditor.Surface.Scroller(axTime).Target().Start;
        }
        FEditor.Surface.SetDisplayCursor(crSizeWE);
        FEditor.Surface.CaptureMouse(true);
        return;
    }
    FEditor.Undo.SaveUndo(u"select", ufView);
    const double time = TimeAt(position);
    // An existing selection is adjusted by a plain press; Ctrl or a double click skips this and
    // begins a new one at the pointer.
    if (!shift.HasAny({ssCtrl, ssDouble}) && selection.Exists()) {
        FDragOrigin = FixedEnd(selection, time);
    } else if (shift.HasAll({ssDouble, ssTouch}) && selection.Exists()) {
        // A double tap on a touch screen only clears the selection. No action is set and the mouse
        // is not captured, so no drag follows.
        const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Selection));
        FEditor.View.SetSelection(-1, -1);
        return;
    } else {
        FDragOrigin = FEditor.Grids.SnapTime(time, shift);
    }
    FAction = saSelect;
    FEditor.Surface.CaptureMouse(true);
    // Runs the first drag step at once, so a press without movement already moves the nearer end
    // to the pointer.
    MouseMove(shift, position);
}

void TSampleMouse::PressOnRegion(TShiftState shift, TPoint position) {
    if (shift.HasAny({ssCtrl, ssDouble})) return SelectRegion();
    const TWAVSample& sample = FSample.Sample();
    const TWAVRegion& region = *sample.GetRegion(FSample.FHotRegion);
    FEditor.Undo.SaveUndo(u"move " + sample.GetRegionName(FSample.FHotRegion), TUndoFlags(ufSampleProps));
    // End is the region's last frame, so its edge lies one further: a region over frames 100 to
    // 199 has its end edge at 200.
    const double edge = FSample.FramesToTime(FSample.FHotRegionEdge == reEnd ? double(region.End) + 1 : region.Start);
    FAction = saMoveEdge;
    FSample.FMovingEdge = true;
    if (FEditor.Surface.IsRightShiftDown()) {
        // Two pixels a frame, with the edge where it was on the display.
        IAxisScroller& scroller = FEditor.Surface.Scroller(axTime);
        FSavedView = scroller.Target();
        // Half as many frames as the display has pixels. With 800 pixels and the edge a quarter of
        // the way across, the new view spans 400 frames and begins 100 frames before the edge.
        const double half = FSample.FramesToTime(FEditor.Viewport.Size.Width) / 2;
        const double at = (edge - FSavedView.Start) / FSavedView.Length;
        FEditor.View.JumpTo(axTime, {edge - half * at, half});
        FAction = saMoveEdgeZoomed;
    }
    // How far from the edge the tab was caught, so that the edge does not jump to the pointer. It
    // is taken after the zoom, because TimeAt depends on the view.
    FDragOrigin = TimeAt(position) - edge;
    FRegionsMoved = false;
    FEditor.Surface.CaptureMouse(true);
    MouseMove(shift, position);
    FEditor.View.SetViewMoving(true);
}

void TSampleMouse::BeginTempoTuning(TShiftState shift, TPoint position) {
    TWAVSample& sample = FSample.Sample();
    TEditorSettings& settings = FEditor.Settings;
    FSample.SetVisMode(0);
    settings.SnapToGrid = false;
    // Regions must be visible here, as the downbeat being set or tuned against is itself a region.
    settings.ViewRegions = true;
    FSample.FViewPoints = true;
    FEditor.Surface.Notify(snSwitchesChanged);
    FEditor.Document.DoEvent(erBeginTuning);
    FEditor.Undo.SaveUndo(u"tempo tuning", TUndoFlags(ufSampleProps));
    // A sample without a tempo starts from the default, since TuneTempo scales the current tempo
    // and could not get away from zero by itself.
    const double tempo = sample.Tempo() > 0 ? sample.Tempo() : FSample.FDefaultTempo;
    FSample.SetSampleTempo(tempo, false);
    FLastMouse = position;
    FEditor.Surface.CaptureMouse(true);
    FEditor.Surface.SetDisplayCursor(crSizeWE);
    if (sample.FindDownbeat() == NoRegion) {
        // The first press says where the first bar begins; the new downbeat is then dragged.
        const int frame =
            Clamp(SaturateToInt(std::nearbyint(FSample.TimeToFrames(TimeAt(position)))), 0, sample.Length() - 1);
        {
            const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Selection) | MEUpdate_Regions, true);
            sample.SetDownbeat(frame);
            FSample.RecalcState();
            FEditor.View.SetSelection(FSample.FramesToTime(frame), FEditor.Document.Length());
        }
        // Three seconds in frames: at 44100 frames a second, 132300 on each side of the downbeat.
        const double reach = sample.MsToFrames(DownbeatViewMs);
        FEditor.View.ZoomTo(FSample.FramesToTime(frame - reach), FSample.FramesToTime(frame + reach));
        FEditor.Surface.Scroller(axTime).StopSmoothing(true);
        FSample.FHotRegion = sample.FindDownbeat();
        FSample.FHotRegionEdge = reStart;
        if (FSample.FHotRegion == NoRegion) return;
        FAction = saMoveEdge;
        FSample.FMovingEdge = true;
        // Setting the downbeat already changed the regions, so the release must report it even if
        // the mouse never moves.
        FRegionsMoved = true;
        // The zoom has moved the downbeat away from where it was pressed. Measuring the gap in the
        // new view keeps it from jumping on the first move.
        FDragOrigin = TimeAt(position) - FSample.FramesToTime(frame);
        // The marker under the pointer is what the eye follows.
        FEditor.Surface.BeginHiddenDrag(position, shift);
        return;
    }
    FAction = saTuneTempo;
    FSample.FTuning = true;
    // The anchor beat's distance from the downbeat, negative when the press lies before it.
    FDragOrigin = TimeAt(position) - FEditor.Grids[axTime].Offset;
    FSample.SetSampleTempo(tempo, true, FDragOrigin);
    FEditor.Document.DoEvent(erSetPlaying, 0, 1);
    FEditor.Document.DoEvent(erSetLooping, 0, 1);
}

/// The anchor beat goes where the pointer is: the beats between it and the downbeat stretch or squeeze.
void TSampleMouse::TuneTempo(TPoint position) {
    const double beats = TimeAt(position) - FEditor.Grids[axTime].Offset;
    // A pointer on the downbeat would divide by zero, and one on its other side would give a
    // negative tempo; the last tempo stays in both cases.
    if (beats == 0 || (beats < 0) != (FDragOrigin < 0)) return;
    const TWAVSample& sample = FSample.Sample();
    // With the anchor at 4 beats and a tempo of 120, a pointer at 5 gives 120 * 4 / 5 = 96: fewer
    // beats fit into the same stretch of sound.
    const double tempo = Clamp(sample.Tempo() * FDragOrigin / beats, LowestTunedTempo, HighestTunedTempo);
    FSample.SetSampleTempo(tempo, false, FDragOrigin);
    FEditor.Document.ShowHint(u"Tempo: " + FloatToFixed(sample.Tempo(), 3));
}

void TSampleMouse::SelectRegion() {
    const TWAVSample& sample = FSample.Sample();
    const int index = FSample.FHotRegion;
    const double start = FSample.FramesToTime(sample.GetRegion(index)->Start);
    const double end = FSample.FramesToTime(double(sample.GetRegionEnd(index)) + 1);
    // Exact comparison works because a region's selection is set from these same frame
    // conversions. Selecting the same region twice therefore clears the selection.
    const bool deselect = FEditor.Document.Selection() == TSelection{start, end};
    const TString name = sample.GetRegionName(index);
    FEditor.Undo.SaveUndo((deselect ? u"deselect " : u"select ") + name, ufView);
    {
        const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Selection));
        deselect ? FEditor.View.SetSelection(-1, -1) : FEditor.View.SetSelection(start, end);
    }
    ScrollToSelection(FEditor, true);
    ShowSelectionHint(FEditor, FSample);
}

void TSampleMouse::MouseMove(TShiftState shift, TPoint position) {
    switch (FAction) {
    case saNone: HitTestRegion(position); return ShowHoverHint(position);
    case saSelect: return DragSelection(shift, position);
    case saPan: {
        const double dx = (FLastMouse.X - position.X) * FEditor.Viewport.TimePerPixel();
        FEditor.Surface.Scroller(axTime).ScrollTo(FDragOrigin + dx);
        FEditor.Surface.Scroller(axTime).StopSmoothing(true);
        return;
    }
    case saMoveSelection: {
        const TSelection selection = FEditor.Document.Selection();
        const double length = selection.End - selection.Start;
        double shiftBy = (FLastMouse.X - position.X) * FEditor.Viewport.TimePerPixel();
        // For these kinds the distance is snapped rather than the position, so a selection that
        // lies off the grid keeps its offset.
        if (FEditor.Settings.SnapKind == snapGrid || FEditor.Settings.SnapKind == snapSamples ||
            FEditor.Settings.SnapKind == snapPitchPeriod)
            shiftBy = FEditor.Grids.SnapTime(shiftBy, shift);
        // The selection keeps its length at both ends: in a document of 4, one that is 1 long can
        // start at 3 at most. The inner max keeps the upper bound from falling below zero when the
        // selection is longer than the document.
        const double start = Clamp(FDragOrigin - shiftBy, 0.0, std::max(FEditor.Document.Length() - length, 0.0));
        {
            const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Selection));
            FEditor.View.SetSelection(start, start + length);
        }
        return ShowSelectionHint(FEditor, FSample);
    }
    case saMoveEdge:
    case saMoveEdgeZoomed: return DragEdge(shift, position);
    case saTuneTempo: return TuneTempo(position);
    }
}

void TSampleMouse::DragSelection(TShiftState shift, TPoint position) {
    FNavigator.AutoScrollAt(position);
    const double time = Clamp(FEditor.Grids.SnapTime(TimeAt(position), shift), 0.0, FEditor.Document.Length());
    // A plain click with nothing selected and no movement leaves the selection alone instead of
    // setting an empty one.
    if (time == FDragOrigin && !FEditor.Document.Selection().Exists() && !shift.HasAny({ssCtrl, ssDouble})) return;
    {
        const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Selection));
        FEditor.View.SetSelection(FDragOrigin, time);
    }
    ShowSelectionHint(FEditor, FSample);
}

void TSampleMouse::DragEdge(TShiftState shift, TPoint position) {
    TWAVSample& sample = FSample.Sample();
    const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Selection) | MEUpdate_Regions, true);
    const double time = FEditor.Grids.SnapTime(TimeAt(position) - FDragOrigin, shift);
    // The cap keeps the value within what llround can return as a 64-bit integer; an edge also
    // cannot go before frame 0.
    const int64_t frame = std::max<int64_t>(0, std::llround(Clamp(FSample.TimeToFrames(time), 0.0, 1e15)));

    // A selection that covered regions' edges keeps covering them.
    const TSelection selection = FEditor.Document.Selection();
    // Looked up before the move, while the regions' frames still match the selection. If several
    // regions share an edge, the last one is followed.
    int startsAt = -1, endsAt = -1;
    for (int i = 0; i < sample.RegionCount() && selection.Exists(); ++i) {
        if (FSample.FramesToTime(sample.Regions()[i].Start) == selection.Start) startsAt = i;
        if (FSample.FramesToTime(double(sample.GetRegionEnd(i)) + 1) == selection.End) endsAt = i;
    }

    const bool startEdge = FSample.FHotRegionEdge == reStart;
    // Sliding takes the whole region along only from its start edge. The zoomed drag is excluded
    // there because it begins with Shift held, which would otherwise always move the whole region.
    const TEdgeMove move{
        .Index = FSample.FHotRegion,
        .Edge = TRegionEdge(FSample.FHotRegionEdge),
        .Frame = frame,
        .Slide = FEditor.Settings.SlidePoints,
        .WholeRegion = startEdge ? (FEditor.Settings.SlidePoints || shift.Has(ssShift)) && FAction != saMoveEdgeZoomed
                                 : shift.Has(ssShift),
    };
    TSampleRegions regions(sample);
    FRegionsMoved |= regions.MoveEdge(move);
    if (startsAt >= 0 || endsAt >= 0) {
        const double start = startsAt >= 0 ? FSample.FramesToTime(sample.Regions()[startsAt].Start) : selection.Start;
        const double end = endsAt >= 0 ? FSample.FramesToTime(double(sample.GetRegionEnd(endsAt)) + 1) : selection.End;
        FEditor.View.SetSelection(start, end);
    }
    // Sorting may renumber the regions, so it comes after the selection has used the indices found
    // above, and the dragged region's new index is kept for the next move.
    FSample.FHotRegion = regions.SortRegions(FSample.FHotRegion);
    // The view follows the edge when it nears a side.
    if (const TWAVRegion* moved = sample.GetRegion(FSample.FHotRegion)) {
        // The edge is followed rather than the pointer, as the two can be apart by the distance at
        // which the tab was caught.
        const double edge = startEdge ? moved->Start : double(moved->End) + 1;
        FNavigator.AutoScrollAt({FEditor.Viewport.TimeToPixel(FSample.FramesToTime(edge)), position.Y});
    }
}

void TSampleMouse::MouseUp(TShiftState) {
    // The action is cleared first but remembered, since the view and the regions still need
    // finishing according to what it was.
    const TSampleAction action = std::exchange(FAction, saNone);
    FNavigator.StopAutoScroll();
    FSample.FTuning = false;
    FSample.FMovingEdge = false;
    FEditor.Surface.EndHiddenDrag(std::nullopt);
    FEditor.Surface.CaptureMouse(false);
    if (action == saMoveEdgeZoomed) FEditor.View.JumpTo(axTime, FSavedView);
    if (action == saMoveEdge || action == saMoveEdgeZoomed) {
        FEditor.View.SetViewMoving(false);
        // Listeners hear of the change once per drag, at the release, and not at all if no edge
        // moved.
        if (std::exchange(FRegionsMoved, false)) FEditor.Document.DoEvent(erRegionsChanged);
    }
    FEditor.Surface.SetDisplayCursor(crDefault);
}

void TSampleMouse::CancelDrag() {
    if (FAction == saNone) return;
    // Cleared before the capture is released, so that a call leading back here would return at
    // once.
    FAction = saNone;
    FRegionsMoved = false;
    FNavigator.StopAutoScroll();
    FSample.FTuning = false;
    FSample.FMovingEdge = false;
    FEditor.Surface.EndHiddenDrag(std::nullopt);
    FEditor.Surface.CaptureMouse(false);
}

void TSampleMouse::ShowHoverHint(TPoint position) {
    const TWAVSample& sample = FSample.Sample();
    const int index = FSample.FHotRegion;
    if (index == NoRegion) {
        const double level = FEditor.Viewport.PixelToLevel(position.Y);
        return FEditor.Document.ShowHint(FEditor.Texts.FormatPointHint(u"", TimeAt(position), level));
    }
    const TWAVRegion& region = *sample.GetRegion(index);
    TString name = sample.GetRegionName(index);
    if (region.Key >= 0) name = KeyName(region.Key) + u" - " + name;
    TString second = FromUTF8OrLatin1(region.Text);
    // The region's own text takes the second line when it has one; otherwise its start is shown,
    // with its end added unless it is a marker.
    if (second.empty()) {
        second = FEditor.Texts.FormatValue(axTime, FSample.FramesToTime(region.Start));
        if (!region.IsMarker())
            second += u" to " + FEditor.Texts.FormatValue(axTime, FSample.FramesToTime(double(region.End) + 1));
    }
    FEditor.Document.ShowHint(u"^^" + name + u"^" + second);
}

} // namespace kestrin
