// Files dropped on the editor: which it takes, and what it makes of them while it edits an envelope. Main thread only.
#pragma once

#include "editor/EditorCore.h"

namespace kestrin {

/// What a dropped file becomes, decided by its extension and by what the editor shows.
enum TDroppedFile {
    dfRefused,
    dfStateFile, ///< Replaces the envelope.
    dfScore,     ///< A MIDI file whose notes become a note envelope's points.
    dfAudio,     ///< An audio file whose level shapes the envelope.
};

/// Only the first of several files counts. A sample in the editor takes no envelope files.
TDroppedFile ClassifyDroppedFile(const TEditorCore& editor, TStringView fileName);

/// Takes a dropped file in, as one undo step. False when it was refused or did not load, and then the envelope is as
/// it was. Only what an envelope takes is handled here.
bool DropFileOnEnvelope(TEditorCore& editor, TStringView fileName);

} // namespace kestrin
