#pragma once

namespace kestrin {

/// Ties the class library's application object to the host: its main window, its hint line and its idle turns. Also
/// gives the lower layers the few services of the upper ones that they ask for. After all other layers.
void StartUpHostHooks();
void ShutDownHostHooks();

} // namespace kestrin
