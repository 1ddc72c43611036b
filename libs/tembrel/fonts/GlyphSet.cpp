/*
 * Turns a font file and its parameters into glyph measures and coverage images, made on first use
 * and kept. Find builds a glyph from a fixed blank width or from the face that has the character;
 * Image later rasterizes it for one subpixel phase and passes the mask through FFilter. Both rely
 * on Shape, which reworks the outline inside the face's own glyph slot, so that outline must be
 * used before the face loads another glyph. Trim ends the life of the glyphs that Find returned
 * and belongs between two texts.
 */
#include "tembrel/fonts/GlyphSet.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace kestrin::fonts {
namespace {

// FreeType's 26.6 format: 96 units are 1.5 pixels.
constexpr int UnitsPerPixel = 64;
/// Outlines are shaped at this multiple of FreeType's usual precision: weights come in hundredths of a pixel.
constexpr double Oversize = 16;
/// The tangent of the slant at an `Italic` of 1.
constexpr double ItalicShear = 0.3;
constexpr std::size_t MostGlyphs = 4096;
constexpr std::size_t MostImageBytes = 2 << 20;
constexpr std::int64_t LargestMask = 16 << 20;

float Limited(float value, float low, float high, float otherwise) {
    // The test comes first because clamp would let NaN through.
    return std::isfinite(value) ? std::clamp(value, low, high) : otherwise;
}

/// Keeps every outline within FreeType's 32-bit coordinates.
TQFFontParams Sanitized(TQFFontParams params) {
    params.Height = Limited(params.Height, 1, 1000, 16);
    params.Aspect = Limited(params.Aspect, 0.05f, 8, 1);
    // Depends on the Height limited above: at 16 the weight may run from -4 to 8.
    params.Weight = Limited(params.Weight, -params.Height / 4, params.Height / 2, 0);
    params.WeightAspect = Limited(params.WeightAspect, 0, 4, 0);
    params.Italic = Limited(params.Italic, -4, 4, 0);
    params.Sharpness = Limited(params.Sharpness, 0.1f, 16, 1);
    return params;
}

/// The width in ems of the characters that are only a width, whatever the face makes of them.
std::optional<double> BlankWidth(char32_t character) {
    constexpr double Typographic[] = {0.5, 1, 0.5, 1, 1 / 3.0, 0.25, 1 / 6.0, 0.572, 0.266, 0.2, 0.1}; // From U+2000.
    // U+2003 has index 3 and is 1 em wide.
    if (character >= 0x2000 && character < 0x2000 + std::size(Typographic)) return Typographic[character - 0x2000];
    if (character == U'\t' || character == 0x3000) return 1;

    constexpr std::pair<char32_t, char32_t> Invisible[] = {{0, 0x1F},        {0x7F, 0x9F},     {0xAD, 0xAD},
                                                           {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x206F},
                                                           {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}};
    // A width of 0 still marks a blank, whereas nullopt sends the caller to the face.
    for (const auto& [first, last] : Invisible)
        if (character >= first && character <= last) return 0;
    return std::nullopt;
}

void Transform(FT_Outline& outline, double scaleX, double scaleY, double shear) {
    const auto fixed = [](double value) { return static_cast<FT_Fixed>(std::lround(value * 65536)); };
    // In 16.16 fixed point, where 0.5 is 32768. The shear adds a share of y to x, so points above
    // the baseline move right.
    const FT_Matrix matrix{fixed(scaleX), fixed(shear), 0, fixed(scaleY)};
    FT_Outline_Transform(&outline, &matrix);
}

} // namespace

TBox TBox::United(const TBox& other) const {
    if (other.IsEmpty()) return *this;
    return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
            std::max(Bottom, other.Bottom)};
}

// The initializers build on each other: FIsSymbol asks FFace, and FFilter takes the limited
// FParams and FIsSymbol. Members are initialized in the order of their declaration, which has to
// match.
TGlyphSet::TGlyphSet(TFaceCache& faces, const std::string& path, const TQFFontParams& params)
    : FFaces(faces), FFace(faces.Acquire(path)), FParams(Sanitized(params)),
      FIsSymbol((params.Flags & ffSymbol) != 0 || FFace->IsPictorial()), FFilter(FParams, FIsSymbol) {
    const auto pixels = [this](double ems) { return static_cast<float>(ems * FParams.Height); };
    FMetrics.Ascent = pixels(FFace->Ascent());
    FMetrics.Descent = pixels(FFace->Descent());
    FMetrics.BaseLine = static_cast<std::int32_t>(std::lround(FMetrics.Ascent));
    FMetrics.LineHeight = pixels(FFace->LineHeight());
    FMetrics.TextHeight = pixels(FFace->CapitalHeight());
    FMetrics.EmSize = FParams.Height;
}

TGlyph& TGlyphSet::Find(char32_t character) {
    const auto known = FGlyphs.find(character);
    return known != FGlyphs.end() ? known->second : FGlyphs.emplace(character, MakeGlyph(character)).first->second;
}

TGlyph TGlyphSet::MakeGlyph(char32_t character) {
    const double emWidth = FParams.Height * FParams.Aspect;
    TGlyph glyph;
    if (const auto width = BlankWidth(character)) {
        glyph.Advance = *width * emWidth;
        return glyph;
    }
    glyph.Source = FFaces.Find(*FFace, character);
    // Taken from the unfitted design, so hinting does not change the spacing. Half an em at Height
    // 16 and Aspect 1 is 8 pixels.
    glyph.Advance = glyph.Source.Face->Advance(glyph.Source.Index) * emWidth;
    if (FT_Outline* outline = Shape(glyph.Source)) {
        FT_BBox box;
        FT_Outline_Get_CBox(outline, &box);
        constexpr double Pixel = UnitsPerPixel;
        // FreeType's y grows upwards and the box's downwards: a yMax of 704 becomes a Top of -11.
        glyph.Ink = {box.xMin / Pixel, -box.yMax / Pixel, box.xMax / Pixel, -box.yMin / Pixel};
    }
    return glyph;
}

double TGlyphSet::Kerning(const TGlyph& left, const TGlyph& right) const {
    // Glyph indices mean something only within one face. Blanks have no face, and the comparison
    // covers a blank on the right.
    if (FIsSymbol || !left.Source.Face || left.Source.Face != right.Source.Face) return 0;
    return left.Source.Face->Kerning(left.Source.Index, right.Source.Index) * FParams.Height * FParams.Aspect;
}

FT_Outline* TGlyphSet::Shape(const TGlyphSource& source) const {
    const FT_Face face = source.Face->Handle();
    // QFH_Internal fits only faces with hints of their own. Other modes except QFH_None use light
    // fitting, and leave symbols alone.
    const bool fitted =
        FParams.Hinting == QFH_Internal ? source.Face->HasInstructions() : FParams.Hinting != QFH_None && !FIsSymbol;

    double scale = Oversize;
    if (fitted) {
        const FT_Int32 flags =
            FT_LOAD_NO_BITMAP | (FParams.Hinting == QFH_Internal ? FT_LOAD_NO_AUTOHINT : FT_LOAD_TARGET_LIGHT);
        const auto size = static_cast<FT_F26Dot6>(std::lround(FParams.Height * UnitsPerPixel));
        // The size belongs to the face, which other glyph sets may share, so it is set before each
        // fitted load. With a resolution of 0 a point is a pixel.
        if (FT_Set_Char_Size(face, 0, size, 0, 0) != 0 || FT_Load_Glyph(face, source.Index, flags) != 0) return nullptr;
    } else {
        if (FT_Load_Glyph(face, source.Index, FT_LOAD_NO_SCALE) != 0) return nullptr;
        // The outline is still in font units. At Height 16 and 2048 units to the em the scale is
        // 16 * 1024 / 2048 = 8.
        scale *= FParams.Height * UnitsPerPixel / face->units_per_EM;
    }
    FT_Outline& outline = face->glyph->outline;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || outline.n_points == 0) return nullptr;
    Transform(outline, scale * FParams.Aspect, scale, 0);

    if (FParams.Weight != 0) {
        // A weight of 0.01 gives 10 units here; without Oversize it would be 0.64 and be cut to
        // nothing.
        const double growth = FParams.Weight * (FIsSymbol ? 2 : 1) * UnitsPerPixel * Oversize;
        const auto x = static_cast<FT_Pos>(growth), y = static_cast<FT_Pos>(growth * FParams.WeightAspect);
        FT_Outline_EmboldenXY(&outline, x, y);
        FT_Outline_Translate(&outline, -x / 2, -y / 2); // FreeType grows up and to the right only.
    }
    // Slanted last, so the weight grows along upright axes. At an Italic of 1, a point 10 pixels
    // up moves 3 pixels right.
    Transform(outline, 1 / Oversize, 1 / Oversize, FParams.Italic * ItalicShear / Oversize);
    return &outline;
}

TMask TGlyphSet::Rasterize(const TGlyphSource& source, int phase) const {
    FT_Outline* outline = Shape(source);
    if (!outline) return {};
    // Multiplied first, since the integer division would turn a partial phase into 0.
    FT_Outline_Translate(outline, phase * UnitsPerPixel / SubpixelPhases, 0);
    FT_BBox box;
    FT_Outline_Get_CBox(outline, &box);
    // The shift rounds down below zero too: -10 gives -1, where a division by 64 would give 0.
    const auto below = [](FT_Pos units) { return static_cast<int>(units >> 6); };
    const auto above = [](FT_Pos units) { return static_cast<int>(units >> 6) + ((units & 63) != 0); };

    TMask mask{
        below(box.xMin), -above(box.yMax), above(box.xMax) - below(box.xMin), above(box.yMax) - below(box.yMin), {}};
    // Computed in 64 bits, so that the limit is tested before anything can overflow.
    const std::int64_t size = std::int64_t{mask.Width} * mask.Height;
    if (size <= 0 || size > LargestMask) return {};
    // The zeros matter: FreeType draws into the bitmap without clearing it.
    mask.Coverage.resize(static_cast<std::size_t>(size));

    FT_Bitmap bitmap{};
    bitmap.rows = mask.Height;
    bitmap.width = mask.Width;
    bitmap.pitch = mask.Width;
    bitmap.buffer = mask.Coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    // Moves the mask's lower left corner to the origin. With yMax 710 and yMin -130, Top is -12
    // and Height 15, so the outline rises by 3 pixels.
    FT_Outline_Translate(outline, -mask.Left * UnitsPerPixel, (mask.Top + mask.Height) * UnitsPerPixel);
    FT_Outline_Get_Bitmap(FFaces.Library(), outline, &bitmap);
    return mask;
}

// The reference lasts until a later call finds the images over their limit, or until Trim clears
// the glyphs. An empty mask is kept as well, so a glyph that cannot be drawn is not tried again.
const TGlyphImage& TGlyphSet::Image(TGlyph& glyph, int phase) {
    std::unique_ptr<TGlyphImage>& image = glyph.Images[phase];
    if (image) return *image;
    if (FImageBytes > MostImageBytes) {
        // Only the images go. The glyphs stay in place, and with them `glyph` and `image`.
        for (auto& entry : FGlyphs) entry.second.Images = {};
        FImageBytes = 0;
    }
    image = std::make_unique<TGlyphImage>(FFilter.Apply(Rasterize(glyph.Source, phase)));
    FImageBytes += image->Ink.Coverage.size() + image->Shadow.Coverage.size();
    return *image;
}

void TGlyphSet::Trim() {
    if (FGlyphs.size() <= MostGlyphs) return;
    FGlyphs.clear();
    FImageBytes = 0;
}

} // namespace kestrin::fonts
