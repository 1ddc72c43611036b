/*
 * Keeps the envelope as bytes from the moment a tool opens and loads them back around each
 * application, so that results need not pile up.
 */
#include "tools/envelope/EnvelopeToolRun.h"

namespace kestrin {

TEnvelopeToolRun::TEnvelopeToolRun(TEditorCore& editor) : FEditor(editor), FEnvelope(editor.Document.Envelope()) {
    if (!FEnvelope) return;
    TMemoryStream original;
    FEnvelope->SaveToStream(original);
    FOriginal = std::move(original.Bytes());
}

TCustomMEnvelope* TEnvelopeToolRun::Envelope() const {
    TCustomMEnvelope* envelope = FEnvelope.Get();
    return envelope && envelope == FEditor.Document.Envelope() ? envelope : nullptr;
}

void TEnvelopeToolRun::BeginApply(bool process, bool saveUndo, const TEnvelopeToolStyle& style) {
    // Only a preview in a style without RestoresAlways builds on the previous result. The restore
    // precedes the undo step, which would otherwise store a preview.
    if (style.RestoresAlways || saveUndo || !process) {
        TMemoryStream original(FOriginal);
        Envelope()->LoadFromStream(original);
    }
    if (saveUndo) FEditor.Undo.SaveEnvelopeUndo(style.UndoName);
}

void TEnvelopeToolRun::EndApply(const TEnvelopeToolStyle& style) {
    if (style.ClearsHint) FEditor.Document.ShowHint({});
    style.After == aeReload ? FEditor.Reload() : FEditor.EnvelopeChanged();
}

} // namespace kestrin
