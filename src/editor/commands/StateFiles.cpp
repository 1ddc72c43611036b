/*
 * Writes an envelope to a state file, and loads state files into it while a dialog shows previews.
 * An opening streams the envelope into a backup and stores an undo step when it is constructed.
 * Each load then replaces the envelope's content, and a restore streams the backup in again. Both
 * first check that the editor still shows that same envelope, and both reload the editor inside an
 * edit scope.
 */
#include "editor/commands/StateFiles.h"

#include "base/FileNames.h"
#include "base/Files.h"

namespace kestrin {

namespace {

void RememberFolder(const TEditorCore& editor, TStringView fileName) {
    EnvEditorDataFolder(editor.Document.EnvKind()) = ExtractFileDir(fileName);
}

} // namespace

bool IsStateFile(TStringView fileName) {
    return SameText(ExtractFileExt(fileName), StateFileExtension) && FileExistsQuiet(fileName);
}

bool SaveStateFile(TEditorCore& editor, TStringView fileName) {
    TCustomMEnvelope* envelope = editor.Document.Envelope();
    if (!envelope) return false;
    RememberFolder(editor, fileName);
    return envelope->SaveLoadFile(TString(fileName), true);
}

TString StateFileSaveError(TStringView fileName) {
    return u"Save state file|The state could not be saved as\n" + TString(fileName);
}

TStateFileOpening::TStateFileOpening(TEditorCore& editor)
    : FEditor(editor), FWindow(editor.Document.Sender()), FHasWindow(FWindow), FEnvelope(editor.Document.Envelope()) {
    // Without an envelope there is neither a backup nor an undo step, and Attached() stays false,
    // so Load and Restore return at once.
    if (!FEnvelope) return;
    TMemoryStream backup;
    FEnvelope->SaveToStream(backup);
    FBackup = std::move(backup.Bytes());
    FEditor.Undo.SaveEnvelopeUndo(u"load state");
}

bool TStateFileOpening::Preview(TStringView fileName) {
    return IsStateFile(fileName) && Load(fileName);
}

bool TStateFileOpening::Accept(TStringView fileName) {
    if (!FEnvelope || EditorGone()) return false;
    // Stored before the file is checked, so a choice that fails below still moves the data folder.
    RememberFolder(FEditor, fileName);
    // Another kind of file was never shown, so what the user saw last stays.
    if (!IsStateFile(fileName)) return false;
    if (Load(fileName)) return true;
    Restore();
    return false;
}

void TStateFileOpening::Cancel() {
    Restore();
}

bool TStateFileOpening::Load(TStringView fileName) {
    if (!Attached()) return false;
    TCustomMEnvelope* envelope = FEnvelope.Get();
    const TOwned<TCustomMEnvelope> loaded = envelope->Clone();
    if (!loaded->SaveLoadFile(TString(fileName), false)) return false;
    // Opened after the read has succeeded, so a file that fails to load starts no edit.
    const TEditScope edit(FEditor.Document, MEUpdate_All);
    envelope->Assign(*loaded);
    FEditor.Reload();
    return true;
}

void TStateFileOpening::Restore() {
    if (!Attached()) return;
    const TEditScope edit(FEditor.Document, MEUpdate_All);
    TMemoryStream backup(FBackup);
    FEnvelope->LoadFromStream(backup);
    FEditor.Reload();
}

} // namespace kestrin
