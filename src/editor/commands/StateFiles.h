// Envelope state files (.znv): one envelope's stream in a file.
#pragma once

#include "editor/EditorCore.h"

namespace kestrin {

inline constexpr TStringView StateFileExtension = u".znv";
inline constexpr TStringView StateFileFilter = u"Envelope state file (*.znv)|*.znv";

/// Whether a name is that of a state file that exists.
bool IsStateFile(TStringView fileName);

/// Saves the envelope; false when the file could not be written, which is then as it was. The file's folder becomes
/// the mode's data folder either way.
bool SaveStateFile(TEditorCore& editor, TStringView fileName);
/// What to tell the user about a save that failed, as "title|text".
TString StateFileSaveError(TStringView fileName);

/// One opening of a state file through a dialog. It stores the undo step at once, shows each file that the user
/// selects, and at the end keeps the chosen one or brings the envelope back. A file is read aside and reaches the
/// envelope only when it loaded whole, so a damaged one changes nothing. When the editor's window goes while the dialog
/// shows, the opening touches neither the editor nor the envelope again: its owner heard of each preview, and changes
/// after the editor has gone would reach it unannounced.
class TStateFileOpening {
public:
    /// Does nothing at all when the editor has no envelope.
    explicit TStateFileOpening(TEditorCore& editor);

    /// The dialog's selection has changed. False when it is no state file or did not load.
    bool Preview(TStringView fileName);
    /// The user chose that file. When it is no state file, the envelope keeps what the last preview showed; when a
    /// state file does not load, the envelope comes back as it was. Either way the answer is false.
    bool Accept(TStringView fileName);
    /// The dialog was cancelled: the envelope comes back as it was.
    void Cancel();

private:
    bool Load(TStringView fileName);
    void Restore();
    /// The editor goes with its window, when it has one.
    bool EditorGone() const { return FHasWindow && !FWindow; }
    /// Whether the editor still shows the envelope.
    bool Attached() const { return FEnvelope && !EditorGone() && FEnvelope.Get() == FEditor.Document.Envelope(); }

    TEditorCore& FEditor;
    TWeak<TObject> FWindow;
    bool FHasWindow = false;
    TWeak<TCustomMEnvelope> FEnvelope;
    TBytes FBackup;
};

} // namespace kestrin
