/*
 * Carries out the commands that change an envelope as a whole. Most hand EditEnvelope an undo
 * name, a refresh kind and a function that does the edit. Switching playback and the LFO modes
 * instead store the undo step themselves and open a TEditScope, in that order, so that the step
 * holds the state before the change. Copying and pasting go through one stream shared by the
 * process, whose first four bytes tell which kind of envelope it came from.
 */
#include "editor/commands/EnvelopeCommands.h"

namespace kestrin {

namespace {

/// The span over which "Prepare for smooth editing" lays its points: a bounded envelope's whole length, an unbounded
/// one's curve.
double SmoothEditingSpan(const TCustomMEnvelope& envelope) {
    return envelope.IsUnlimited() ? envelope.GetLength() : envelope.MaxLength();
}

/// A change of the LFO's modes, which decide the time grid too.
template <class TChange>
void ChangeLFOModes(TEditorCore& editor, TStringView undoName, TMEUpdate flags, TChange change) {
    if (TCustomMEnvelope* envelope = editor.Document.Envelope()) {
        editor.Undo.SaveEnvelopeUndo(undoName);
        const TEditScope edit(editor.Document, flags);
        TEnvelopeModes modes = envelope->ModeFlags();
        change(modes);
        envelope->SetModeFlags(modes);
        envelope->Changed();
    }
    // The edit scope has closed by now, so the grid is worked out from the new modes.
    editor.Grids.UpdateTimeGrid();
    // As the panel's switch turns on: a step of its own only when the LFO was off.
    if (const TCustomMEnvelope* envelope = editor.Document.Envelope(); envelope && !envelope->Enabled())
        SetEnvelopeEnabled(editor, true);
}

} // namespace

void ResetEnvelope(TEditorCore& editor) {
    editor.EditEnvelope(u"reset", aeRedraw, [](TCustomMEnvelope& envelope) {
        envelope.Reset();
        envelope.Changed();
    });
}

void PrepareForSmoothEditing(TEditorCore& editor) {
    const TEditorGrid& grid = editor.Grids[axTime];
    // The new curve is built in a clone, since resetting the envelope itself would lose the old
    // curve before it could be sampled.
    editor.EditEnvelope(u"prepare for smooth editing", aeRedraw, [&grid](TCustomMEnvelope& envelope) {
        const TOwned<TCustomMEnvelope> smooth = envelope.Clone();
        smooth->Reset();
        const double span = SmoothEditingSpan(envelope);
        // A beat longer than a quarter of the span would give too few points, so the finer base
        // step is taken. With a span of 4, a beat of 1 is kept and lays points at 1, 2 and 3,
        // while a beat of 2 gives way to BaseStep.
        const double step = grid.BeatSpan > span * 0.25 ? grid.BaseStep : grid.BeatSpan;
        // Keeps the loop below 4096 points and stops a step of zero from running forever. When the
        // test fails no points are laid and the envelope takes the reset shape.
        if (step > span / 4096) {
            for (int k = 1; k * step < span; ++k) {
                // Multiplying rather than adding up steps keeps rounding errors from growing along
                // the curve.
                const double time = k * step;
                smooth->InsertPointAt(time, float(envelope.GetValueAt(time) + envelope.ValueOffset()), 0);
            }
            // The first point keeps its own kind; the point menu likewise offers curve kinds from
            // the second point on.
            for (size_t i = 1; i < smooth->Points().size(); ++i) smooth->Points()[i].Kind = ckSmooth;
        }
        smooth->Changed();
        envelope.Assign(*smooth);
    });
}

void NormalizeLevels(TEditorCore& editor) {
    editor.EditEnvelope(u"normalize levels", aeRedraw,
                        [](TCustomMEnvelope& envelope) { envelope.ScaleValuesTo(0, 1); });
}

void MakeAllLoop(TEditorCore& editor) {
    editor.EditEnvelope(u"make all loop", aeRedraw, [](TCustomMEnvelope& envelope) {
        envelope.LoopWhole();
        envelope.Changed();
    });
}

void MakePointsSmooth(TEditorCore& editor) {
    // Tested here because the pointer defaults below are set outside EditEnvelope and would
    // otherwise change without an envelope.
    if (!editor.Document.HasEnvelope()) return;
    editor.EditEnvelope(u"turn all points smooth", aeRedraw, [](TCustomMEnvelope& envelope) {
        for (TMEnvPoint& point : envelope.Points()) {
            point.Kind = ckSmooth;
            point.Tension = 0;
        }
        envelope.Changed();
    });
    editor.Pointer.NewPointTension = 0;
    editor.Pointer.NewPointKind = ckSmooth;
}

void FlipVertically(TEditorCore& editor) {
    editor.EditEnvelope(u"flip vertically", aeRedraw, [](TCustomMEnvelope& envelope) { envelope.InvertValues(); });
}

void SmoothUpAbruptChanges(TEditorCore& editor) {
    editor.EditEnvelope(u"smooth up abrupt changes", aeReload,
                        [](TCustomMEnvelope& envelope) { envelope.SpreadClosePoints(); });
}

// A step is stored even when the envelope is already in the wanted state, so a caller that wants
// none must test first, as ChangeLFOModes does.
void SetEnvelopeEnabled(TEditorCore& editor, bool enabled) {
    TCustomMEnvelope* envelope = editor.Document.Envelope();
    if (!envelope) return;
    editor.Undo.SaveEnvelopeUndo(u"change enabled");
    const TEditScope edit(editor.Document, MEUpdate_Enable, true);
    envelope->SetEnabled(enabled);
}

void SetLFOBipolarTension(TEditorCore& editor, bool bipolar) {
    ChangeLFOModes(editor, u"change bipolar LFO tension", MEUpdate_Global,
                   [bipolar](TEnvelopeModes& modes) { modes.Set(emBipolarTension, bipolar); });
}

void SetLFOFrozen(TEditorCore& editor, bool frozen) {
    ChangeLFOModes(editor, u"change frozen LFO", TMEUpdate{MEUpdate_TempoBased, MEUpdate_Global},
                   [frozen](TEnvelopeModes& modes) {
                       modes.Set(emFrozen, frozen);
                       if (frozen) modes.Include(emGlobal);
                   });
}

TMemoryStream& StateClipboard() {
    // Made at the first call and kept until the process ends, so a state can be pasted after the
    // editor it was copied from has closed.
    static TMemoryStream clipboard;
    return clipboard;
}

void CopyState(TEditorCore& editor) {
    const TCustomMEnvelope* envelope = editor.Document.Envelope();
    if (!envelope) return;
    // A shorter state than the last one leaves no tail of it behind.
    TMemoryStream& clipboard = StateClipboard();
    clipboard.Clear();
    envelope->SaveToStream(clipboard);
}

bool CanPasteState(const TEditorCore& editor) {
    const TCustomMEnvelope* envelope = editor.Document.Envelope();
    const TBytes& bytes = StateClipboard().Bytes();
    // The kind needs four bytes, so an empty or shorter stream is refused before the copy below
    // reads it.
    if (!envelope || bytes.size() <= 3) return false;
    int32_t kind = 0;
    // Copied bytewise because the buffer need not be aligned for an int32_t.
    std::memcpy(&kind, bytes.data(), sizeof kind);
    return kind == envelope->Kind();
}

void PasteState(TEditorCore& editor) {
    if (!CanPasteState(editor)) return;
    editor.EditEnvelope(u"paste state", aeReload, [](TCustomMEnvelope& envelope) {
        TMemoryStream& clipboard = StateClipboard();
        // Copying or an earlier paste may have left the position past the start. Rewinding lets
        // the same state be pasted again and again.
        clipboard.Seek(0, soBeginning);
        envelope.LoadFromStream(clipboard);
    });
}

} // namespace kestrin
