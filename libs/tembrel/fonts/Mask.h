#pragma once

#include "tembrel/TembrelFonts.h"

#include <array>
#include <vector>

namespace kestrin::fonts {

/// How much of each pixel a glyph covers, in 255ths.
struct TMask {
    /// The top left pixel, counted right and down from the pen's pixel on the base line.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Coverage;
};

/// A glyph ready to draw: the ink, and the black that some filters put below it.
struct TGlyphImage {
    TMask Ink;
    TMask Shadow;
};

/// Gives raw coverage the look that a font's filter and sharpness ask for.
class TMaskFilter {
public:
    TMaskFilter(const TQFFontParams& params, bool isSymbol);

    TGlyphImage Apply(TMask mask) const;
    /// How many pixels the filter may add around a glyph.
    int Spread() const;
    bool CastsShadow() const { return FFilter == QFF_LightShadow || FFilter == QFF_StrongShadow; }

private:
    TQFFilter FFilter;
    int FBlurRadius;
    std::array<std::uint8_t, 256> FTone{};
};

} // namespace kestrin::fonts
