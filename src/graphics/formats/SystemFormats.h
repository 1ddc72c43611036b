#pragma once

namespace kestrin {

/// Enters the picture formats that the system decodes for us into the registry: JPEG on Windows, none elsewhere.
void RegisterSystemFormats();
void UnregisterSystemFormats();

} // namespace kestrin
