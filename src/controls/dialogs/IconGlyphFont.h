#pragma once

#include "graphics/text/QuickFont.h"

namespace kestrin {

/// The glyph font with which the icon menu draws, made on first use. Main thread only.
TQuickFont& IconGlyphFont();
/// Frees it, and the name prompts' histories, at shutdown.
void FreeNameEditResources();

} // namespace kestrin
