// The services library's fonts: laying out, measuring and drawing text into 32-bit pixels.
#pragma once

#include "Export.h"

#include <cstddef>
#include <cstdint>

namespace kestrin {

/// The treatment of a glyph's edges. All anti-aliasing is grey.
enum TQFFilter : std::uint16_t {
    QFF_None,    ///< The share of each pixel that the outline covers, as it is.
    QFF_Default, ///< Thin strokes are strengthened for the screen.
    QFF_Sharper,
    QFF_Smoother,
    QFF_Greyscale, ///< The same as `QFF_Default`.
    QFF_Blur,
    QFF_LightShadow,
    QFF_StrongShadow,
    QFF_Glow,
    QFF_OutGlow, ///< The glow without the glyph.
};

/// How outlines are fitted to the pixel rows. Widths are never changed, so text scales evenly.
enum TQFHinting : std::uint16_t {
    QFH_None,
    QFH_Default, ///< Automatic, as are `QFH_Light` and `QFH_LCD`.
    QFH_Light,
    QFH_Internal, ///< By the font's own instructions, if it has any.
    QFH_LCD,
};

/// The bits of `TQFFontParams::Flags`.
enum TQFFontFlag : std::int32_t {
    /// Pictures, not letters: no automatic hinting, no kerning, and `Weight` is added on either side.
    ffSymbol = 0x20,
    /// Marks a symbol font made for the web. It is drawn like any other.
    ffWebSymbol = 0x100,
};

/// Everything that decides the shape of a font's glyphs.
struct TQFFontParams {
    std::int32_t Reserved = 0;
    float Height = 16;      ///< The em, in pixels.
    float Aspect = 1;       ///< Scales widths.
    float Weight = 0;       ///< Pixels by which stems thicken; negative thins. Advances stay as they are.
    float WeightAspect = 0; ///< The share of `Weight` that applies vertically as well.
    float Italic = 0;       ///< The slant; 1 is about 17 degrees.
    float Sharpness = 1;    ///< The contrast of edges.
    TQFFilter Filter = QFF_Default;
    TQFHinting Hinting = QFH_Default;
    std::int32_t Flags = 0;

    bool operator==(const TQFFontParams&) const = default;
};
static_assert(sizeof(TQFFontParams) == 36);

/// A font's vertical measures, in pixels.
struct TQFMetrics {
    std::int32_t Reserved = 0;
    std::int32_t BaseLine = 0; ///< How far the base line lies below the top of a line: the ascent, rounded.
    float LineHeight = 0;
    float TextHeight = 0; ///< The height of the capitals.
    float Ascent = 0;
    float Descent = 0;
    float EmSize = 0;
};
static_assert(sizeof(TQFMetrics) == 28);

/// How text is placed and what is done with it. Combine with `|`, taking at most one from each masked group.
enum TTextFlags : std::uint32_t {
    tfLeft = 0,
    tfRight = 0x1,
    tfCenter = 0x2,

    tfTop = 0,
    tfBaseLine = 0x8, ///< The first base line lies on the rectangle's top.
    tfBottom = 0x10,
    tfVCenter = 0x18,         ///< Centres the lines.
    tfVCenterCapitals = 0x20, ///< Centres the capitals.
    tfVCenterGlyph = 0x28,    ///< Centres the ink.
    tfVerticalMask = 0x38,

    tfEndEllipsis = 0x40,
    tfStartEllipsis = 0xC0,
    tfMiddleEllipsis = 0x100,
    tfEllipsisMask = 0x1C0,

    tfCharWrap = 0x400,
    tfWordWrap = 0x800,
    tfWrapMask = 0xC00,

    tfFillWidth = 0x2000, ///< Spaces the letters out to the rectangle's width, by at most `MaxXSpacing`.
    tfJustify = 0x4000,   ///< Widens the blanks of wrapped lines; only those lines are then filled.
    tfLiteral = 0x8000,   ///< Without it "&" underlines the next character and "&&" is one ampersand.

    tfWriteAlpha = 0x20000, ///< Asks for what drawing always does: it writes premultiplied alpha.
    tfClip = 0x40000,       ///< A bitmap draws nothing outside the rectangle.
    tfNoDraw = 0x80000,

    tfLayoutBox = 0x100000, ///< Returns the box of the lines in the rectangle.
    tfInkBox = 0x200000,    ///< Returns the box of the ink; with `tfLayoutBox`, the box around both.
    tfBoundsMask = 0x300000,

    tfKeepInside = 0x2000000, ///< Moves a line in when its ink would overhang the edge that it is aligned to.
    tfKeepBlanks = 0x4000000, ///< Blanks at the end of a line count for its width.
    tfPositions = 0x8000000,  ///< Fills `TQFTextJob::Positions`.
};

constexpr TTextFlags operator|(TTextFlags a, TTextFlags b) {
    return static_cast<TTextFlags>(std::uint32_t{a} | std::uint32_t{b});
}
constexpr TTextFlags operator&(TTextFlags a, TTextFlags b) {
    return static_cast<TTextFlags>(std::uint32_t{a} & std::uint32_t{b});
}
constexpr TTextFlags operator~(TTextFlags flags) {
    return static_cast<TTextFlags>(~std::uint32_t{flags});
}
constexpr TTextFlags& operator|=(TTextFlags& a, TTextFlags b) {
    return a = a | b;
}

/// The two ranges of style codes: characters without width or picture.
enum TGlyphRangeKind {
    grText = 0,
    grColorCode = 1,   ///< U+E400..U+E4FF. The colour stays that of the job.
    grOpacityCode = 2, ///< U+E501..U+E5FF draw what follows at their low byte / 255; U+E500 ends that.
};

constexpr TGlyphRangeKind GetGlyphRangeKind(char32_t character) {
    return character >> 8 == 0xE4 ? grColorCode : character >> 8 == 0xE5 ? grOpacityCode : grText;
}

/// The style code that dims what follows it, such as a unit or the decimals of a number.
inline constexpr char16_t DimTextCode = u'\uE5A0';

/// The `XSpacing` that leaves the letter spacing to the font, which makes room for its weight.
inline constexpr double AutomaticSpacing = -1;

/// Where one UTF-16 unit of a text stands. Line breaks, style codes and the second half of a surrogate pair have no
/// width. One more entry follows the last unit: the end of the text, with the bottom of the last line as its `Top`.
struct TQFCharPos {
    float Left = 0;
    float Right = 0;
    float Top = 0; ///< The top of its line.
};
static_assert(sizeof(TQFCharPos) == 12);

#pragma pack(push, 4)
/// One text to lay out, measure or draw. CR, LF and CR LF end a line; one at the very end starts no new line.
struct TQFTextJob {
    std::int32_t Reserved = 0;
    void* Pixels = nullptr; ///< The top left pixel of the clip area: premultiplied, blue in the lowest byte.
    std::int32_t Stride = 0;
    std::int32_t ClipWidth = 0;
    std::int32_t ClipHeight = 0;
    /// The text's rectangle, relative to the clip area. It receives the bounds when the flags ask for them.
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    const char16_t* Text = nullptr; ///< Ends with a zero.
    std::uint32_t Color = 0;        ///< 0xAARRGGBB; the alpha is ignored.
    std::int32_t Opacity = 256;     ///< 256 is full; more strengthens the edges.
    TTextFlags Flags = tfLeft;
    double XSpacing = 0; ///< Pixels added between letters, or `AutomaticSpacing`.
    double YSpacing = 1; ///< The distance of lines, in line heights.
    double MaxXSpacing = 0;
    TQFCharPos* Positions = nullptr; ///< One for each unit of the text and one more.
};
#pragma pack(pop)
static_assert(sizeof(TQFTextJob) == 108 && offsetof(TQFTextJob, Text) == 56 && offsetof(TQFTextJob, XSpacing) == 76);

/// One font file at one set of parameters, shared by all who ask for it. Any thread may use it; nothing throws.
class TFontObject {
public:
    /// Gives back what `FontCache_AcquireFont` returned.
    virtual void Release() = 0;
    virtual void ReservedSlot1() {}
    virtual void ReservedSlot2() {}
    virtual void Render(TQFTextJob* job) = 0;
    virtual void GetMetrics(TQFMetrics* metrics) = 0;

protected:
    ~TFontObject() = default;
};

struct TFontCacheStats {
    std::int32_t Faces = 0;
    std::int32_t Fonts = 0;
    std::int32_t FontsInUse = 0;
    std::int32_t Glyphs = 0;
};

} // namespace kestrin

/// The font for a file, whose path is UTF-8. One that cannot be read gives the built-in face; the result is null only
/// when memory runs out.
KESTRIN_EXPORT kestrin::TFontObject* FontCache_AcquireFont(const char* path, const kestrin::TQFFontParams* params);

/// Names a file to look in, after those named before, for characters that a font lacks.
KESTRIN_EXPORT void FontCache_AddFallback(const char* path);

/// Frees the fonts that nobody holds; when that is all of them, the faces and the fallbacks as well.
KESTRIN_EXPORT void FontCache_CleanUp();

KESTRIN_EXPORT void FontCache_GetStats(kestrin::TFontCacheStats* stats);
