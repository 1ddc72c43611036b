/*
 * Applies the point menu's commands to the envelope point whose index is in Pointer.MenuPoint.
 * Each change goes through EditMenuPoint, which checks the index, stores the undo step, opens the
 * edit scope and reports the change to the envelope. Commands that could turn out to change
 * nothing make their own tests first, because calling EditMenuPoint with a valid point already
 * leaves an undo step.
 */
#include "editor/commands/PointCommands.h"

#include <cmath>

namespace kestrin {

namespace {

/// One change of the menu's point: the undo step, the bracket of a point edit, and the repaint.
template <class TChange>
void EditMenuPoint(TEditorCore& editor, TStringView undoName, TChange change) {
    const int index = editor.Pointer.MenuPoint;
    if (!editor.Document.HasPoint(index)) return;
    // Must come before the change, so that the step holds the old points.
    editor.Undo.SaveEnvelopeUndo(undoName);
    const TEditScope edit(editor.Document, MEUpdate_Points, true);
    TCustomMEnvelope& envelope = *editor.Document.Envelope();
    change(envelope, index);
    envelope.Changed();
}

std::optional<float> UnitValue(double value) {
    // Tested before clamping, since a NaN has no place in a range. A finite 1.7 becomes 1.
    if (!std::isfinite(value)) return std::nullopt;
    return float(Clamp(value, 0.0, 1.0));
}

} // namespace

void DeleteMenuPoint(TEditorCore& editor) {
    const int index = editor.Pointer.MenuPoint;
    // Asking CanDeletePoint here keeps a refused deletion from leaving an empty undo step.
    if (!editor.Document.HasPoint(index) || !editor.Document.Envelope()->CanDeletePoint(index)) return;
    EditMenuPoint(editor, u"delete point", [](TCustomMEnvelope& envelope, int point) { envelope.DeletePoint(point); });
    editor.View.UpdateScrollRanges();
}

void SetMenuPointCurve(TEditorCore& editor, TCurveKind kind) {
    // Returns before NewPointKind is set, so choosing a curve on point 0 does not affect later
    // points either.
    if (editor.Pointer.MenuPoint < 1) return;
    editor.Pointer.NewPointKind = kind;
    EditMenuPoint(editor, u"change point curve",
                  [kind](TCustomMEnvelope& envelope, int point) { envelope.Points()[point].Kind = kind; });
}

void SetMenuPointArpBreak(TEditorCore& editor, TArpBreak arpBreak) {
    EditMenuPoint(editor, u"change point arp function",
                  [arpBreak](TCustomMEnvelope& envelope, int point) { envelope.Points()[point].ArpBreak = arpBreak; });
}

void SetMenuPointRole(TEditorCore& editor, TADSRRole role, bool on) {
    EditMenuPoint(editor, u"change point ADSR function", [role, on](TCustomMEnvelope& envelope, int point) {
        const int index = on ? point : -1;
        // Both indices are read first and just the one for the role is replaced, so the other is
        // written back as it was. With the loop start at 2, making point 5 the sustain point ends
        // in SetLoop(2, 5), and taking the sustain away ends in SetLoop(2, -1).
        int loopStart = envelope.LoopStartIndex();
        int sustain = envelope.SustainIndex();
        switch (role) {
        case arDecay: envelope.SetDecayIndex(index); break;
        case arLoopStart: loopStart = index; break;
        case arSustain: sustain = index; break;
        }
        envelope.SetLoopStartIndex(loopStart);
        envelope.SetSustainIndex(sustain);
        envelope.SetLoop(loopStart, sustain);
    });
}

void CopyMenuPointValue(const TEditorCore& editor, IEditorPrompts& prompts) {
    const int index = editor.Pointer.MenuPoint;
    if (editor.Document.HasPoint(index)) prompts.CopyNumber(editor.Document.Envelope()->Points()[index].Value);
}

void SetMenuPointValue(TEditorCore& editor, TStringView undoName, double value) {
    const std::optional<float> level = UnitValue(value);
    if (!level) return;
    EditMenuPoint(editor, undoName,
                  [level](TCustomMEnvelope& envelope, int point) { envelope.Points()[point].Value = *level; });
}

void PasteMenuPointValue(TEditorCore& editor, IEditorPrompts& prompts) {
    if (!editor.Document.HasPoint(editor.Pointer.MenuPoint)) return;
    if (const std::optional<double> value = prompts.PasteUnitValue())
        SetMenuPointValue(editor, u"paste point value", *value);
}

void TypeInMenuPointValue(TEditorCore& editor, IEditorPrompts& prompts) {
    const int index = editor.Pointer.MenuPoint;
    if (!editor.Document.HasPoint(index)) return;
    const float old = editor.Document.Envelope()->Points()[index].Value;
    const std::optional<double> typed = prompts.EditFloatValue(old);
    // The prompt is modal, so the envelope may have gone or changed meanwhile.
    if (!typed || !editor.Document.HasPoint(index)) return;
    const std::optional<float> level = UnitValue(*typed);
    // Compares after clamping and with the present value, not the one shown in the prompt. Typing
    // 1.5 for a point at 1 therefore counts as no change.
    if (!level || *level == editor.Document.Envelope()->Points()[index].Value) return;
    SetMenuPointValue(editor, u"type in point value", *level);
}

} // namespace kestrin
