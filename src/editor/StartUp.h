#pragma once

namespace kestrin {

/// Makes the editor's cursors. After the controls.
void StartUpEditor();

/// Frees what all editors share, once none is left.
void ShutDownEditor();

} // namespace kestrin
