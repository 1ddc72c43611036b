// How an editor opens its envelope tools.
#pragma once

#include "editor/commands/EditorPrompts.h"

namespace kestrin {

/// Runs a tool on the editor's envelope: the dialog previews while it is open, Accept leaves its result as one undo
/// step, any other close leaves the envelope as it was. Nothing opens without an envelope. Main thread only.
void RunEnvelopeTool(TEnvelopeToolKind tool, TEditorCore& editor);

} // namespace kestrin
