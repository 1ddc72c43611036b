#pragma once

namespace kestrin {

/// Readies bitmaps, picture formats, the path renderer and the fonts. Main thread, after the layers below.
void StartUpGraphics();

/// Undoes that, before the layers below shut down.
void ShutDownGraphics();

} // namespace kestrin
