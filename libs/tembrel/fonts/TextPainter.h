#pragma once

#include "tembrel/fonts/TextLayout.h"

namespace kestrin::fonts {

/// Draws text that has been laid out into the job's clip area.
void PaintText(const TTextLayout& layout, TGlyphSet& glyphs, const TQFTextJob& job);

} // namespace kestrin::fonts
