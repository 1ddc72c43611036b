#pragma once

#include "audio/Hooks.h"
#include "editor/EditorCore.h"

namespace kestrin {

/// How one envelope tool applies its result.
struct TEnvelopeToolStyle {
    TStringView UndoName;
    /// Whether every application starts from the envelope as the tool found it, or only the final ones.
    bool RestoresAlways = true;
    /// Whether the status line is cleared after the work, which reports progress there.
    bool ClearsHint = true;
    TAfterEdit After = aeRedraw;
};

/// What every envelope tool shares: the editor it works on, the envelope as it was when the tool opened, and the one
/// way in which a result reaches the envelope. A tool applies again on every change of its settings, so the editor
/// always shows the result, and once more when it closes. Main thread only.
class TEnvelopeToolRun {
public:
    /// Keeps the editor's envelope as the tool's starting point. The editor must outlive the run.
    explicit TEnvelopeToolRun(TEditorCore& editor);

    TEditorCore& Editor() const { return FEditor; }
    /// Null when the editor has none, or has since been given another.
    TCustomMEnvelope* Envelope() const;

    /// One application, in an edit bracket: the starting envelope comes back, is stored as the undo step with
    /// `saveUndo`, and with `process` the tool's step runs on it. Accepting is (true, true), cancelling (false, false).
    template <class TStep>
    void Apply(bool process, bool saveUndo, const TEnvelopeToolStyle& style, TStep step) {
        TCustomMEnvelope* envelope = Envelope();
        if (!envelope) return;
        const TEditScope edit(FEditor.Document, MEUpdate_All, true);
        const THookedWaitCursor waiting;
        BeginApply(process, saveUndo, style);
        if (process) step(*envelope);
        EndApply(style);
    }

private:
    void BeginApply(bool process, bool saveUndo, const TEnvelopeToolStyle& style);
    void EndApply(const TEnvelopeToolStyle& style);

    TEditorCore& FEditor;
    TWeak<TCustomMEnvelope> FEnvelope;
    TBytes FOriginal;
};

} // namespace kestrin
