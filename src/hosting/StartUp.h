#pragma once

namespace kestrin {

/// Registers the plug-in formats and starts the guard around calls into hosted plug-ins. After the controls.
void StartUpHosting();

/// Removes them again.
void ShutDownHosting();

} // namespace kestrin
