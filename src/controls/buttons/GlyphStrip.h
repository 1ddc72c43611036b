// Draws the cells of a button's glyph strip. Portable.
#pragma once

#include "base/Geometry.h"
#include "controls/buttons/ButtonOptions.h"

namespace kestrin {

class TDIB;
class TDIBmp;

/// How far the cells of the other states lie from a button's first; 0 where there is none.
struct TGlyphCells {
    int Down = 0;
    int Disabled = 0;
    int Over = 0;

    static TGlyphCells From(TTransBtnOptions options);
};

// Each draws at the top left corner of `place`, and no more than fits into it.

void DrawGlyphCell(TDIB& target, const TRect& place, const TDIBmp& strip, int cell);
/// A cross-fade; `weight`, 0..256, is the share of the second cell.
void BlendGlyphCells(TDIB& target, const TRect& place, const TDIBmp& strip, int first, int second, int weight);
/// A soft band of the second cell, which moves down the first as `progress` goes to 1.
void WipeGlyphCells(TDIB& target, const TRect& place, const TDIBmp& strip, int first, int second, double progress);

} // namespace kestrin
