// How an editor opens its envelope tools.
#pragma once

#include "editor/commands/EditorPrompts.h"
#include "editor/commands/ToolLauncher.h"

namespace kestrin {

/// Runs a tool on the editor's envelope: the dialog previews while it is open, Accept leaves its result as one undo
/// step, any other close leaves the envelope as it was. Nothing opens without an envelope. Main thread only.
void RunEnvelopeTool(TEnvelopeToolKind tool, TEditorCore& editor);

/// Runs an audio tool on the editor's selection, or on the whole sample without one: the dialog previews copies
/// while it is open, Accept leaves its result as one undo step, any other close leaves the sample as it was. Nothing
/// opens without a sample. Main thread only.
void RunSampleTool(TSampleToolKind tool, TEditorCore& editor);
/// The spectral mask's dialog for a paste: on Accept `accepted` gets the mask, while the dialog still holds its
/// curve, and nothing else is changed; any other close calls nothing and answers false.
bool RunSpectralMaskDialog(TEditorCore& editor, const std::function<void(const TSpectralMaskProcess&)>& accepted);
/// The drum stretcher with a dropped file taking the selection's place. Answers whether the file loaded and the user
/// accepted.
bool RunDropReplaceDrum(TEditorCore& editor, const TString& fileName);

} // namespace kestrin
