/*
 * Renders one font glyph as a square cursor bitmap with a black outline and an optional soft
 * shadow. The glyph is measured first without drawing, which fixes the origin and the side; then
 * shadow, outline and fill are painted over each other in that order. The font is changed on the
 * way and keeps the fill's settings afterwards.
 */
#include "graphics/cursors/CursorImage.h"

#include "graphics/text/Glyphs.h"
#include "graphics/text/QuickFont.h"

namespace kestrin {
namespace {

constexpr float OutlineWeight = 1.25f;
constexpr int ShadowOpacity = 64, ShadowRoom = 4, SizeStep = 16;
constexpr TTextFlags AtOrigin = tfLiteral | tfBaseLine;

} // namespace

TCursorImage DrawCursorImage(TQuickFont& font, char16_t glyph, TColor color, int size, bool shadow) {
    const TString text = GlyphText(glyph);
    font.SetHeight(static_cast<float>(Clamp(size / 2, 16, 64)));
    font.SetWeight(OutlineWeight);
    font.SetFilter(QFF_None);

    TRectD ink{0, 0, 16, 16};
    std::vector<TQFCharPos> positions;
    // Measured with the outline's weight already set, so the ink box leaves room for the outline.
    font.LayoutText(text, positions, ink, AtOrigin | tfNoDraw | tfInkBox);
    // Ink that starts at -1.3 moves the origin to 2, or to 3 with a shadow.
    const TPoint origin{CeilToInt(-ink.Left) + shadow, CeilToInt(-ink.Top) + shadow};
    const int extent =
        std::max(origin.X + CeilToInt(ink.Right), origin.Y + CeilToInt(ink.Bottom)) + ShadowRoom * shadow;
    // Rounds up to a multiple of 16: an extent of 30 gives 32, but 30 plus 4 for the shadow gives
    // 48.
    const int side = std::max((extent + SizeStep - 1) / SizeStep, 1) * SizeStep;

    auto bitmap = TDIB::CreateSized(side, side, 32, true);
    const TRect place{origin.X, origin.Y, side, side};
    if (shadow) {
        for (const TPoint offset : {TPoint{0, 0}, TPoint{2, 1}})
            bitmap->DrawText(font, text, place.Moved(offset), AtOrigin, ToARGB(clBlack), ShadowOpacity);
        // Blurs the whole bitmap, so it must come before the outline and fill, which stay crisp.
        for (int pass = 0; pass < 2; ++pass) bitmap->BoxBlurRect(bitmap->GetBoundsRect(), 3, 3, 1, 1);
    }
    bitmap->DrawText(font, text, place, AtOrigin, ToARGB(clBlack));
    font.SetWeight(0);
    font.SetFilter(QFF_Sharper);
    bitmap->DrawText(font, text, place, AtOrigin, ToARGB(color));
    return {std::move(bitmap), {Clamp(origin.X, 0, side - 1), Clamp(origin.Y + 1, 0, side - 1)}};
}

void ChooseCursorFont(TQuickFont& font) {
    font.SetFileName(CursorFontFile);
    // Adds the symbol flag to those already set.
    font.SetFontFlags(font.FontFlags() | ffSymbol);
    font.SetWeightAspect(1);
    font.SetHinting(QFH_Internal);
}

} // namespace kestrin
