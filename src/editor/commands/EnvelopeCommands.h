// The commands of the envelope options menu that change the envelope as a whole. Each one stores its undo step, edits
// in a bracket and has the editor catch up; without an envelope it does nothing. Main thread only.
#pragma once

#include "base/Stream.h"
#include "editor/EditorCore.h"

namespace kestrin {

/// Back to the envelope's default, or a map's default shape.
void ResetEnvelope(TEditorCore& editor);
/// Points at every beat on the old curve, smooth between them, so that the curve can be bent with few points. The
/// ends take the default values.
void PrepareForSmoothEditing(TEditorCore& editor);
/// Values spread over 0..1.
void NormalizeLevels(TEditorCore& editor);
/// The loop spans everything, and the last value meets the first.
void MakeAllLoop(TEditorCore& editor);
/// Every point smooth and without tension; points drawn later follow.
void MakePointsSmooth(TEditorCore& editor);
void FlipVertically(TEditorCore& editor);
/// Gives sudden jumps a little time.
void SmoothUpAbruptChanges(TEditorCore& editor);

/// Switches playback on or off.
void SetEnvelopeEnabled(TEditorCore& editor, bool enabled);
/// An LFO's tension is bipolar while its mode says so; see `TLFOWave::BipolarTension`. Enables the LFO.
void SetLFOBipolarTension(TEditorCore& editor, bool bipolar);
/// A frozen LFO's phase stands still, which needs global mode; unfreezing leaves global mode on. Enables the LFO.
void SetLFOFrozen(TEditorCore& editor, bool frozen);

/// The envelope's stream that all editors of the process share, which "Copy state" fills.
TMemoryStream& StateClipboard();
void CopyState(TEditorCore& editor);
/// Whether the state on the clipboard is of the attached envelope's kind.
bool CanPasteState(const TEditorCore& editor);
void PasteState(TEditorCore& editor);

} // namespace kestrin
