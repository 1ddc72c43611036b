// The envelope tools live above the editor: their layer plugs them in here at start-up.
#pragma once

#include "base/Delegate.h"
#include "editor/commands/EditorPrompts.h"

namespace kestrin {

/// Opens a tool on the editor's envelope, modally, and lets it apply its work as one undo step. While it is empty
/// a tool command does nothing. `IEditorPrompts::RunTool` of the window side passes its calls on to it.
inline constinit TDelegate<void(TEnvelopeToolKind tool, TEditorCore& editor)> EnvelopeToolHook;

} // namespace kestrin
