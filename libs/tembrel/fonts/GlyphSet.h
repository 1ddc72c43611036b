#pragma once

#include "tembrel/fonts/Face.h"
#include "tembrel/fonts/Mask.h"

#include <optional>
#include <unordered_map>

namespace kestrin::fonts {

/// A rectangle in pixels, y running down.
struct TBox {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    bool IsEmpty() const { return !(Left < Right && Top < Bottom); }
    TBox Moved(double dx, double dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    /// The box around both; an empty `other` adds nothing.
    TBox United(const TBox& other) const;
};

/// Letters are placed to this fraction of a pixel, which keeps small text evenly spaced.
inline constexpr int SubpixelPhases = 4;

struct TGlyph {
    /// Without a face for a blank.
    TGlyphSource Source;
    double Advance = 0;
    /// Relative to the pen on the base line.
    TBox Ink;
    std::array<std::unique_ptr<TGlyphImage>, SubpixelPhases> Images;
};

/// The glyphs of one face at one set of parameters, each shaped and rasterised when it is first needed.
class TGlyphSet {
public:
    TGlyphSet(TFaceCache& faces, const std::string& path, const TQFFontParams& params);

    const TQFFontParams& Params() const { return FParams; }
    const TQFMetrics& Metrics() const { return FMetrics; }
    const TMaskFilter& Filter() const { return FFilter; }
    int Count() const { return static_cast<int>(FGlyphs.size()); }

    /// The glyph stays valid until `Trim`.
    TGlyph& Find(char32_t character);
    /// What the pen moves between the two glyphs, beyond the first one's advance.
    double Kerning(const TGlyph& left, const TGlyph& right) const;
    /// The glyph with the pen `phase` / `SubpixelPhases` into its pixel. Valid until the next call.
    const TGlyphImage& Image(TGlyph& glyph, int phase);
    /// Forgets the glyphs when there are too many.
    void Trim();

private:
    TGlyph MakeGlyph(char32_t character);
    /// Loads, hints, stretches, thickens and slants an outline. It lives in the face until the next load.
    FT_Outline* Shape(const TGlyphSource& source) const;
    TMask Rasterize(const TGlyphSource& source, int phase) const;

    TFaceCache& FFaces;
    std::shared_ptr<TFace> FFace;
    TQFFontParams FParams;
    bool FIsSymbol;
    TQFMetrics FMetrics;
    TMaskFilter FFilter;
    std::unordered_map<char32_t, TGlyph> FGlyphs;
    std::size_t FImageBytes = 0;
};

} // namespace kestrin::fonts
