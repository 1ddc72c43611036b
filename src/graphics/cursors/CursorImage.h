#pragma once

#include "graphics/bitmap/DIB.h"

namespace kestrin {

struct TCursorImage {
    TOwned<TDIB> Bitmap; ///< Square, premultiplied.
    TPoint HotSpot;
};

/// Draws a glyph as a cursor `size` pixels across: filled with the colour, inside a black outline. Changes the font's
/// height, weight and filter. Portable.
TCursorImage DrawCursorImage(TQuickFont& font, char16_t glyph, TColor color, int size, bool shadow);

/// Sets a font up for the cursors' own glyphs.
void ChooseCursorFont(TQuickFont& font);

} // namespace kestrin
