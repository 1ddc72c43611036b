#pragma once

namespace kestrin {

/// Lets the editors open the tool dialogs.
void StartUpTools();
/// Frees what the tools keep between openings, once no editor is left.
void ShutDownTools();

} // namespace kestrin
