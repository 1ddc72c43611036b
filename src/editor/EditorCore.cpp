/*
 * Joins the parts of the editor and decides which of them handles an input or a change. Mouse
 * events go to the sample mouse or the envelope mouse, depending on whether an envelope lies over
 * the sample. A new envelope or sample first ends any drag, then replaces the document's content,
 * and only then are listeners, grids and view brought up to date. Reload and EnvelopeChanged
 * finish an edit that a caller has opened.
 */
#include "editor/EditorCore.h"

namespace kestrin {

TEditorCore::TEditorCore(IEditorSurface& surface, const TEditorEvents& events, TObject* sender)
    : TEditorState(surface, events, sender) {
    // Undo gets Reload, which keeps the history, and not SetEnvelope, which would clear it.
    Undo.OnReload = Method<&TEditorCore::Reload>(this);
}

void TEditorCore::AttachSample(TWAVSample* sample) {
    if (!sample) return;
    // Drags end first, while the content they started on is still attached.
    Mouse.CancelDrag();
    if (FSampleMouse) FSampleMouse->CancelDrag();
    if (!FSampleEditor) {
        FSampleEditor = std::make_unique<TSampleEditor>(*this);
        // The sample mouse holds on to the sample editor, so it is created after it and, being
        // declared later, destroyed before it.
        FSampleMouse = std::make_unique<TSampleMouse>(*this, *FSampleEditor, Navigator);
    }
    Undo.ClearUndo();
    FSampleEditor->AttachSample(*sample);
    Surface.Notify(snEnvelopeAttached);
}

void TEditorCore::MouseDown(TMouseButton button, TShiftState shift, TPoint position) {
    SampleMouseApplies() ? FSampleMouse->MouseDown(button, shift, position) : Mouse.MouseDown(button, shift, position);
}

void TEditorCore::MouseMove(TShiftState shift, TPoint position) {
    SampleMouseApplies() ? FSampleMouse->MouseMove(shift, position) : Mouse.MouseMove(shift, position);
}

void TEditorCore::MouseUp(TShiftState shift) {
    SampleMouseApplies() ? FSampleMouse->MouseUp(shift) : Mouse.MouseUp(shift);
}

bool TEditorCore::Gesture(const TGestureEventInfo& gesture) {
    if (gesture.GestureID != igiPressAndTap || !SampleMouseApplies()) return Navigator.Gesture(gesture);
    const bool begins = gesture.Flags.Has(gfBegin);
    // A tap selection starts only when neither the navigator nor the sample mouse is busy. Any
    // other press and tap falls through to the navigator.
    if (begins && !FTapSelecting && !Navigator.IsActive() && FSampleMouse->Action() == saNone &&
        gesture.TapLocation.X > gesture.Location.X) {
        FTapSelecting = true;
        FSampleMouse->MouseDown(mbLeft, {ssCtrl}, gesture.TapLocation);
    }
    if (!FTapSelecting) return Navigator.Gesture(gesture);
    // The press went to the tapped spot; from the next event on, the pressing finger drags the
    // other end of the selection.
    if (!begins) FSampleMouse->MouseMove({ssCtrl}, gesture.Location);
    if (gesture.Flags.Has(gfEnd)) {
        FTapSelecting = false;
        FSampleMouse->MouseUp({ssCtrl});
    }
    return true;
}

void TEditorCore::SetEnvelope(TCustomMEnvelope* envelope) {
    Undo.ClearUndo();
    AttachEnvelope(envelope);
}

void TEditorCore::AttachEnvelope(TCustomMEnvelope* envelope) {
    Mouse.CancelDrag();
    // The index belongs to the points of the envelope that is leaving.
    Pointer.MenuPoint = -1;
    Document.TakeEnvelope(envelope);
    // In sample mode the time grid, ranges and zoom follow the sample, so an amp envelope leaves
    // them alone.
    if (Document.SampleMode()) return;

    Document.RecalcState();
    if (envelope) {
        Settings.SnapKind = snapGrid;
        if (Display.Style.ShowDefaultLine) Display.Style.DefaultLevel = envelope->GetDefaultValue();
    }
    Surface.Notify(snEnvelopeAttached);
    Grids.UpdateTimeGrid();
    View.UpdateScrollRanges();
    View.ResetView();
}

void TEditorCore::Reload() {
    AttachEnvelope(Document.Envelope());
    Document.EndEdit(false);
}

void TEditorCore::EnvelopeChanged() {
    // Returns without closing a bracket, so a caller has to check for an envelope before opening
    // one, as EditEnvelope does.
    if (!Document.HasEnvelope()) return;
    Document.EndEdit(true);
    if (Document.SampleMode()) Document.SampleMode()->EnvelopeChanged();
}

void TEditorCore::InsertPointsAtMarkers() {
    EditEnvelope(u"insert point(s) at marker(s)", aeRedraw, [this](TCustomMEnvelope& envelope) {
        for (const TLocator& marker : Markers.Locators()) {
            // Both ends count as inside. Markers outside are skipped, so they can't lengthen the
            // envelope.
            const bool inRange = marker.Start >= envelope.MinTime() && marker.Start <= envelope.MaxLength();
            if (marker.Style == msLine && !marker.Horizontal && inRange) envelope.AddPointAt(marker.Start);
        }
    });
}

void TEditorCore::SetFrozen(bool frozen) {
    // A drag begun under the old mode must not go on under the new one.
    Mouse.CancelDrag();
    Settings.Frozen = frozen;
    Surface.SetDisplayCursor(frozen ? crCross : crDefault);
    Document.Redraw();
}

void TEditorCore::ApplyColors() {
    Surface.Notify(snColorsChanged);
    Document.DoEvent(erDisplayChanged);
    Document.Redraw();
}

} // namespace kestrin
