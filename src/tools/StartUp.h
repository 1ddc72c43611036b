#pragma once

namespace kestrin {

/// Frees what the tools keep between openings, once no editor is left.
void ShutDownTools();

} // namespace kestrin
