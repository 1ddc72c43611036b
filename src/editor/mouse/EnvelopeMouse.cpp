/*
 * Turns presses, moves and releases on the display into edits of the envelope. HitTestPoint
 * records the point or tension handle under the pointer in the shared FEditor.Pointer, and
 * MouseDown picks a press handler from that, the button and the keys. Handlers that edit save an
 * undo step first, and StartDrag then marks the press as running, with or without a TDrag.
 * MouseMove feeds a running drag and otherwise only hit-tests and shows hints. MouseUp finishes
 * the drag and relies on CancelDrag to clear the state, which can also be called alone to cut a
 * drag short.
 */
#include "editor/mouse/EnvelopeMouse.h"

#include "editor/display/CurveLayout.h"
#include "envelope/MLFO.h"

namespace kestrin {

namespace {

// How near the pointer has to come to a point or handle, in pixels before Viewport.Scale.
constexpr int MouseReach = 8;
constexpr int FingerReach = 20;
/// A point that is added this near to the curve goes onto it.
constexpr int CurveReach = 8;

} // namespace

// Points are offered before handles, and a candidate has to be strictly nearer than the best so
// far, so a point wins a tie with a handle. HotPoint stays -1 when nothing is in reach.
void TEnvelopeMouse::HitTestPoint(TPoint position) {
    TPointerState& pointer = FEditor.Pointer;
    const TEditorSettings& settings = FEditor.Settings;
    pointer.HotPoint = -1;
    pointer.HotKind = hkPoint;
    if (!FEditor.Document.HasEnvelope()) return;

    // Starting at the reach makes it an exclusive limit: with a reach of 8, a handle 4 pixels away
    // beats a point at 6, and one at exactly 8 is missed.
    double nearest = FEditor.Viewport.Scale(FEditor.Surface.IsTouchScreen() ? FingerReach : MouseReach);
    const auto offer = [&](int index, THotKind kind, std::optional<TPoint> place) {
        // A missing place gets the best distance so far, which the next test rejects, so an empty
        // place is never read.
        const double distance =
            place ? std::hypot(double(place->X) - position.X, double(place->Y) - position.Y) : nearest;
        if (distance >= nearest) return;
        nearest = distance;
        pointer.HotPoint = index;
        pointer.HotKind = kind;
        // A point is held at its centre, a handle where the pointer is.
        FDragPos = kind == hkPoint ? *place : position;
    };
    const TMEnvVisPoints places = LayOutPoints(FEditor, Envelope());
    // While frozen nothing is offered, so HotPoint stays -1.
    const int count = settings.Frozen ? 0 : int(places.size());
    if (!settings.StepEditing)
        for (int i = 0; i < count; ++i) offer(i, hkPoint, places[i].Pixel());
    // Starts at 1 because a handle belongs to the segment that ends at its point, and the first
    // point ends none.
    if (!settings.StepEditing || settings.SnapToGrid)
        for (int i = 1; i < count; ++i) offer(i, hkTension, places[i].HandlePixel());

    // The phase is only a fallback, and HotPoint remains -1 with it.
    if (pointer.HotPoint < 0 && FEditor.Document.EnvKind() == edLFO && !places.empty()) pointer.HotKind = hkLFOPhase;
    if (settings.Frozen) return;
    if (pointer.HotPoint >= 0)
        FEditor.Surface.SetDisplayCursor(pointer.HotKind == hkPoint ? crEditorPoint : crEditorTension);
    else
        FEditor.Surface.SetDisplayCursor(settings.StepEditing ? crEditorDraw : crEditorFree);
}

void TEnvelopeMouse::ShowPointHint() {
    const auto [index, kind] = std::pair(FEditor.Pointer.HotPoint, FEditor.Pointer.HotKind);
    if (!FEditor.Document.HasPoint(index)) return;
    FEditor.Document.ShowHint(kind == hkTension ? FEditor.Texts.TensionHint(index) : FEditor.Texts.PointHint(index));
}

void TEnvelopeMouse::MouseDown(TMouseButton button, TShiftState shift, TPoint position) {
    if (button == mbExtra1 || button == mbExtra2) return FEditor.Surface.HandToTimeScroller(button, shift);
    const TPointerState& pointer = FEditor.Pointer;
    // A second button pressed during a drag or a pan is ignored.
    if (!FEditor.Document.HasEnvelope() || pointer.Dragging || FNavigator.IsActive()) return;

    const TPress press{button, shift, position};
    // Has to come before PressToPan, which reads HotPoint to tell whether Alt was pressed on
    // nothing.
    HitTestPoint(position);
    if (FEditor.Settings.Frozen) FEditor.Surface.Notify(snPressedWhileFrozen);
    // The middle button and a frozen display end here even when there was nothing to pan.
    if (PressToPan(press) || FEditor.Settings.Frozen || button == mbMiddle) return;
    if (FEditor.Settings.StepEditing && pointer.HotKind != hkTension) return PressToStep(press);

    if (pointer.HotKind == hkPoint)
        FEditor.Document.Events().OnSelectPoint(FEditor.Document.Sender(), pointer.HotPoint, position.X, position.Y);
    // Tested after the event, whose handler may have changed the envelope. An index of -1 fails
    // here too.
    if (!FEditor.Document.HasPoint(pointer.HotPoint)) return PressOnNothing(press);
    pointer.HotKind == hkTension ? PressOnHandle(press) : PressOnPoint(press);
}

// Answers whether the press was used up by panning. A single middle press outside sample mode
// drags the view through FNavigator; the other panning presses go to the scroller.
bool TEnvelopeMouse::PressToPan(const TPress& press) {
    const bool altOnNothing = press.Button == mbLeft && press.Shift.Has(ssAlt) && FEditor.Pointer.HotPoint < 0 &&
                              !FEditor.Settings.StepEditing;
    const bool wanted = press.Button == mbMiddle || altOnNothing || FEditor.Settings.Frozen;
    if (!wanted || !FEditor.View.ScrollableAxes().Has(axTime)) return false;

    if (press.Button == mbMiddle && !press.Shift.Has(ssDouble) && !FEditor.Document.SampleMode()) {
        FNavigator.BeginDrag(press.Position, press.Shift);
        FEditor.Surface.CaptureMouse(true);
    } else {
        FEditor.Surface.StartScrollerPan(press.Position);
    }
    return true;
}

void TEnvelopeMouse::PressToStep(const TPress& press) {
    const bool erase = press.Button == mbRight;
    FEditor.Undo.SaveEnvelopeUndo(u"step editing");
    // The kind is set to drawing or erasing before the drag starts, and no point is hot during it.
    FEditor.Pointer.HotPoint = -1;
    FEditor.Pointer.HotKind = erase ? hkErase : hkDraw;
    FEditor.Pointer.PointsHidden = !erase && !FEditor.Settings.SnapToGrid;
    StartDrag(press, DragSteps(FEditor, erase));
    // Feeds the press itself to the drag, so a click without any movement counts as well.
    MouseMove(press.Shift, press.Position);
}

// A plain left click does nothing here unless it grabs an LFO's phase. Left with Shift pans, if
// there is an axis to scroll, and a right press or a double tap adds a point.
void TEnvelopeMouse::PressOnNothing(const TPress& press) {
    // Asked again because the select event has run since MouseDown asked.
    if (!FEditor.Document.HasEnvelope()) return;
    const bool left = press.Button == mbLeft;
    // An LFO's phase comes first, so that Shift drags it too.
    if (FEditor.Pointer.HotKind == hkLFOPhase && (left ? !press.Shift.Has(ssDouble) : press.Shift.Has(ssAlt)))
        PressOnLFO(press);
    else if (left && press.Shift.Has(ssShift) && !FEditor.View.ScrollableAxes().IsEmpty())
        FNavigator.BeginDrag(press.Position, press.Shift);
    else if (!left || press.IsDoubleTap())
        AddPoint(press);
}

// The left button drags the phase; the other way in, another button with Alt, resets it to 0.
void TEnvelopeMouse::PressOnLFO(const TPress& press) {
    FEditor.Undo.SaveEnvelopeUndo(u"change LFO phase");
    if (press.Button == mbLeft) {
        FEditor.Pointer.PointsHidden = true;
        FEditor.Surface.SetDisplayCursor(crSizeWE);
        StartDrag(press, DragLFOPhase(FEditor, press.Position.X));
    } else if (auto* lfo = dynamic_cast<TMLFO*>(&Envelope())) {
        {
            const TEditScope edit(FEditor.Document, MEUpdate_Points, true);
            lfo->SetPhase(0);
        }
        // Runs after the scope above has closed, so the edit is complete when the display is
        // updated.
        FEditor.Surface.UpdateDisplay();
    }
}

// Adds a point at the press. A snapped or free point can be dragged on at once, while one that
// lands on the curve stays there and its press ends immediately.
void TEnvelopeMouse::AddPoint(const TPress& press) {
    const TViewport& viewport = FEditor.Viewport;
    TPointerState& pointer = FEditor.Pointer;
    // A press left of the start adds the point at time 0.
    double time = std::max(viewport.PixelToTime(press.Position.X), 0.0);
    double level = LevelAtRow(FEditor, press.Position.Y);
    bool onCurve = false;
    if (FEditor.Settings.IsSnapping(press.Shift)) {
        time = FEditor.Grids.SnapTime(time, press.Shift);
        level = FEditor.Grids.QuantizeToGrid(axLevel, level);
    } else {
        const double curve = Envelope().GetValueAt(time) + Envelope().ValueOffset();
        // Compared in pixels, so the reach looks the same at any zoom: with the curve at row 100,
        // a press at row 95 goes onto it and one at row 108 does not.
        onCurve = std::abs(viewport.LevelToPixel(level) - viewport.LevelToPixel(curve)) < CurveReach;
        if (onCurve) level = curve;
    }

    FEditor.Undo.SaveEnvelopeUndo(u"add point");
    {
        const TEditScope edit(FEditor.Document, MEUpdate_Points, true);
        pointer.HotKind = hkPoint;
        // The new point takes over the tension and kind last handled in a tension drag.
        pointer.HotPoint = Envelope().InsertPointAt(time, float(level), pointer.NewPointTension);
        Envelope().Points()[pointer.HotPoint].Kind = pointer.NewPointKind;
        Envelope().Changed();
    }
    if (!FEditor.Document.HasPoint(pointer.HotPoint)) return;

    // Snapping may have put the point away from the press, so the pointer is moved to it and the
    // drag is anchored there; otherwise the first move would make it jump.
    const TPoint place = PixelOfHotPoint();
    FEditor.Surface.MovePointerTo(place);
    if (!onCurve) FEditor.Surface.SetDisplayCursor(crEditorPoint);
    StartDrag(press, onCurve ? nullptr : DragPoint(FEditor, FNavigator, place.X));
    if (!onCurve) return;
    // Nothing more will happen to it, so it shows at once.
    FEditor.Surface.UpdateDisplay();
    // Ends the press here. The real release then finds Dragging already cleared.
    MouseUp(press.Shift);
}

// Right opens the menu. Right with Alt, a double tap or the right Alt key deletes the point, and
// any other press drags it.
void TEnvelopeMouse::PressOnPoint(const TPress& press) {
    const bool alt = press.Shift.Has(ssAlt), right = press.Button == mbRight;
    if (right && !alt) return OpenPointMenu();

    // The left Alt key only turns snapping round.
    if (right || press.IsDoubleTap() || (alt && FEditor.Surface.IsRightAltDown())) {
        // Cleared before the deletion, after which the index could stand for another point.
        const int index = std::exchange(FEditor.Pointer.HotPoint, -1);
        if (Envelope().CanDeletePoint(index)) {
            FEditor.Undo.SaveEnvelopeUndo(u"delete point");
            const TEditScope edit(FEditor.Document, MEUpdate_Points);
            Envelope().DeletePoint(index);
        }
        // Without a drag, Dragging still stays set until the release, so moves in between change
        // nothing.
        return StartDrag(press, nullptr);
    }

    FEditor.Undo.SaveEnvelopeUndo(u"move point");
    const TPoint place = PixelOfHotPoint();
    // Anchored at the point's own column and not at the press, so grabbing it off centre does not
    // shift it.
    StartDrag(press, DragPoint(FEditor, FNavigator, place.X));
    MouseMove(press.Shift, place); // Snaps it at once.
    // The first move may have snapped the point elsewhere, so its pixel is worked out again.
    if (FEditor.Document.HasPoint(FEditor.Pointer.HotPoint)) FEditor.Surface.MovePointerTo(PixelOfHotPoint());
}

// A plain left press bends the segment; any other one makes it straight by setting its tension to
// 0.
void TEnvelopeMouse::PressOnHandle(const TPress& press) {
    TPointerState& pointer = FEditor.Pointer;
    if (press.Button == mbLeft && !press.Shift.Has(ssAlt) && !press.IsDoubleTap()) {
        FEditor.Undo.SaveEnvelopeUndo(u"move tension");
        // The drag adds to this value, so without it the segment would jump to the tension handled
        // last.
        pointer.NewPointTension = Envelope().Points()[pointer.HotPoint].Tension;
        FEditor.Surface.BeginHiddenDrag(FDragPos, press.Shift);
        return StartDrag(press, DragTension(FEditor));
    }

    FEditor.Undo.SaveEnvelopeUndo(u"default tension");
    {
        const TEditScope edit(FEditor.Document, MEUpdate_Tensions);
        Envelope().Points()[pointer.HotPoint].Tension = pointer.NewPointTension = 0;
        Envelope().Changed();
    }
    // Shown before HotPoint is cleared, which the hint reads. StartDrag then finds no hot point
    // and leaves the hint standing.
    ShowPointHint();
    pointer.HotPoint = -1;
    StartDrag(press, nullptr);
}

void TEnvelopeMouse::OpenPointMenu() {
    FEditor.Pointer.MenuPoint = FEditor.Pointer.HotPoint;
    // The editor may be destroyed while the menu is open, and then no member may be touched.
    const TWeak<TEnvelopeMouse> alive(this);
    FEditor.Surface.OpenPointMenu(FDragPos + TPoint{2, 2});
    if (!alive) return;
    // The pointer may have moved meanwhile, so the cursor is chosen afresh; the point found is not
    // kept hot.
    HitTestPoint(FEditor.Surface.PointerPosition());
    FEditor.Pointer.HotPoint = -1;
}

// Marks the press as running until MouseUp or CancelDrag. A null drag is allowed and means that
// the press has done its work.
void TEnvelopeMouse::StartDrag(const TPress& press, std::unique_ptr<TDrag> drag) {
    FDrag = std::move(drag);
    FEditor.Pointer.Dragging = true;
    if (FDrag) FEditor.View.SetViewMoving(true);
    if (press.Button != mbLeft) FEditor.Surface.CaptureMouse(true);
    FEditor.Document.Redraw();
    ShowPointHint();
}

// HotPoint has to be a valid index here, as it is not tested.
TPoint TEnvelopeMouse::PixelOfHotPoint() const {
    const int index = FEditor.Pointer.HotPoint;
    return {FEditor.Viewport.TimeToPixel(Envelope().GetPointTime(index)),
            FEditor.Viewport.LevelToPixel(Envelope().Points()[index].Value)};
}

void TEnvelopeMouse::MouseMove(TShiftState shift, TPoint position) {
    if (FNavigator.Drag(position) || !FEditor.Document.HasEnvelope()) return;
    if (FEditor.Pointer.Dragging) {
        // The local owner keeps the drag alive if its Move leads to CancelDrag, which resets
        // FDrag.
        if (const std::shared_ptr<TDrag> drag = FDrag) drag->Move(position, shift);
        return;
    }

    const double time = FEditor.Viewport.PixelToTime(position.X);
    if (FEditor.Settings.Frozen) return FEditor.Document.ShowHint(FEditor.Texts.ResponseHint(time));
    HitTestPoint(position);
    if (FEditor.Pointer.HotPoint >= 0) return ShowPointHint();
    FEditor.Document.ShowHint(FEditor.Texts.FormatPointHint({}, time, FEditor.Viewport.PixelToLevel(position.Y)));
}

void TEnvelopeMouse::MouseUp(TShiftState shift) {
    // The cursor comes back on the handle, wherever the bend has taken that.
    if (const int bent = FEditor.Pointer.Dragged(hkTension); FEditor.Document.HasPoint(bent))
        FEditor.Surface.EndHiddenDrag(LayOutPoints(FEditor, Envelope())[bent].HandlePixel());
    // FDrag is emptied before Finish runs, while the local owner keeps the drag alive. Finish is
    // skipped when the envelope has gone, because a drag reaches it without a test.
    if (const std::shared_ptr<TDrag> drag = std::move(FDrag); drag && FEditor.Document.HasEnvelope())
        drag->Finish(shift);

    // Read before CancelDrag clears it, so that the scroll ranges are updated only after a press
    // that was running.
    const bool edited = FEditor.Pointer.Dragging;
    CancelDrag();
    if (edited) FEditor.View.UpdateScrollRanges();
    FEditor.Document.Events().OnSelectPoint(FEditor.Document.Sender(), -1, 0, 0);
}

// Clears a press without calling Finish and does not undo what its moves have changed. With
// nothing running it just drops the hot point and leaves the cursor and the capture alone.
void TEnvelopeMouse::CancelDrag() {
    const bool dragging = std::exchange(FEditor.Pointer.Dragging, false);
    // Has to be asked before FNavigator.End, which ends the pan.
    const bool busy = dragging || FNavigator.IsActive();
    FEditor.Pointer.HotPoint = -1;
    FDrag.reset();
    FNavigator.End();
    if (dragging) FEditor.Document.Redraw();
    if (!busy) return;
    // No place is given here; after a normal tension drag MouseUp has already passed the handle's
    // place.
    FEditor.Surface.EndHiddenDrag(std::nullopt);
    FEditor.Surface.CaptureMouse(false);
}

} // namespace kestrin
