#pragma once

namespace kestrin {

/// Registers the clipboard formats. The codec libraries are loaded only when a file first needs them.
void StartUpAudio();

/// Unloads those libraries. Call it once no sample is being loaded or saved.
void ShutDownAudio();

} // namespace kestrin
