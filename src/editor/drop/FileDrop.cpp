/*
 * Sorts a dropped file by its extension and by what the editor holds, then routes it to a state
 * load, a score import or an audio analysis. ClassifyDroppedFile changes nothing, while
 * DropFileOnEnvelope asks it for the kind and acts on the answer. The editor's document is the
 * state they share, and its envelope is the target of the drop.
 */
#include "editor/drop/FileDrop.h"

#include "audio/formats/SampleLoader.h"
#include "base/FileNames.h"
#include "editor/commands/Imports.h"
#include "editor/commands/StateFiles.h"
#include "envelope/MEnvelope.h"

namespace kestrin {

namespace {

constexpr TStringView ScoreExtension = u".MID";

/// Read aside, so that a damaged file changes nothing.
bool LoadStateFile(TEditorCore& editor, TStringView fileName) {
    TCustomMEnvelope& envelope = *editor.Document.Envelope();
    const TOwned<TCustomMEnvelope> loaded = envelope.Clone();
    bool whole = false;
    try {
        whole = loaded->SaveLoadFile(TString(fileName), false);
    } catch (const std::exception&) {
        whole = false;
    }
    if (!whole) return false;
    // The undo step waits until the clone has loaded whole, so a damaged file leaves no step
    // behind.
    editor.Undo.SaveEnvelopeUndo(u"load state");
    const TEditScope edit(editor.Document, MEUpdate_All);
    envelope.Assign(*loaded);
    editor.Reload();
    return true;
}

} // namespace

TDroppedFile ClassifyDroppedFile(const TEditorCore& editor, TStringView fileName) {
    const TCustomMEnvelope* envelope = editor.Document.Envelope();
    const bool sample = editor.Document.SampleMode() != nullptr;
    const TString extension = ExtractFileExt(fileName);
    // A state file is settled here either way and never goes on to the audio test.
    if (SameText(extension, StateFileExtension)) return envelope && !sample ? dfStateFile : dfRefused;
    if (SameText(extension, ScoreExtension) && !sample && dynamic_cast<const TMEnvelope*>(envelope) &&
        envelope->IsUnlimited())
        return dfScore;
    if (GetSampleFileKind(fileName) != TSampleFileKind::Unknown && (envelope || sample)) return dfAudio;
    return dfRefused;
}

bool DropFileOnEnvelope(TEditorCore& editor, TStringView fileName) {
    // Needed although the file is classified below: with a sample open, an audio file still comes
    // out as dfAudio, and the analysis would then run.
    if (editor.Document.SampleMode()) return false;
    switch (ClassifyDroppedFile(editor, fileName)) {
    case dfStateFile: return LoadStateFile(editor, fileName);
    case dfScore: editor.Undo.SaveEnvelopeUndo(u"translate score"); return ImportMIDIFile(editor, fileName);
    case dfAudio: return AnalyzeAudioFileCommand(editor, fileName);
    case dfRefused: return false;
    }
    return false;
}

} // namespace kestrin
