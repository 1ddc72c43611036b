/*
 * Turns the raw coverage of a glyph into what is drawn: the ink and, for the shadow filters, a
 * second mask below it. A `TMaskFilter` works out its tone table and blur radius once, and `Apply`
 * then runs a mask through them. Masks get clear margins before they are blurred, and `Left` and
 * `Top` move back with the margins, so the ink keeps its place relative to the pen.
 */
#include "tembrel/fonts/Mask.h"

#include <algorithm>
#include <cmath>

namespace kestrin::fonts {
namespace {

/// Coverage is blended as if it were light, which the screen's gamma then dims: without this, light text on a dark
/// panel loses its thin strokes.
constexpr double TextGamma = 1.25;
constexpr double SharperContrast = 1.25;
constexpr double PixelsPerBlurStep = 12;
// A blurred value of 100 comes out as 150 at a gain of 384, and as 62 at 160.
constexpr int GlowGain = 384, LightShadowGain = 160, StrongShadowGain = 400; // In 256ths.

TMask Padded(const TMask& mask, int x, int y) {
    TMask padded{mask.Left - x, mask.Top - y, mask.Width + 2 * x, mask.Height + 2 * y, {}};
    padded.Coverage.resize(static_cast<std::size_t>(padded.Width) * padded.Height);
    for (int row = 0; row < mask.Height; ++row)
        std::copy_n(mask.Coverage.begin() + row * mask.Width, mask.Width,
                    padded.Coverage.begin() + (row + y) * padded.Width + x);
    return padded;
}

/// Lets each pixel give `share` 16ths of itself to either neighbour `step` entries away. The margins must be clear.
void Diffuse(TMask& mask, int step, int share) {
    const std::vector<std::uint8_t> source = mask.Coverage;
    const int count = static_cast<int>(source.size());
    for (int i = 0; i < count; ++i) {
        // The entry after a row's last pixel is the next row's first, so without clear margins ink
        // would leak across the edge.
        const int neighbours = (i >= step ? source[i - step] : 0) + (i + step < count ? source[i + step] : 0);
        // The weights add up to 16: with a share of 4, a lone 255 becomes 64, 128, 64.
        mask.Coverage[i] = static_cast<std::uint8_t>((neighbours * share + source[i] * (16 - 2 * share) + 8) / 16);
    }
}

TMask Blurred(const TMask& mask, int radius, int gain = 256) {
    TMask blurred = Padded(mask, radius, radius);
    // Each pass carries ink one pixel further, so `radius` passes just fill the margin.
    for (int pass = 0; pass < radius; ++pass) {
        Diffuse(blurred, 1, 4);
        Diffuse(blurred, blurred.Width, 4);
    }
    for (std::uint8_t& value : blurred.Coverage) value = static_cast<std::uint8_t>(std::min(value * gain / 256, 255));
    return blurred;
}

TMask Glowing(const TMask& mask, int radius, bool keepGlyph) {
    TMask glow = Blurred(mask, radius, GlowGain);
    const TMask glyph = Padded(mask, radius, radius);
    for (std::size_t i = 0; i < glow.Coverage.size(); ++i) {
        // The glow counts only as far as the glyph leaves room, so the sum with the glyph stays
        // within 255.
        const int around = glow.Coverage[i] * (255 - glyph.Coverage[i]) / 255;
        glow.Coverage[i] = static_cast<std::uint8_t>(keepGlyph ? glyph.Coverage[i] + around / 2 : around);
    }
    return glow;
}

} // namespace

TMaskFilter::TMaskFilter(const TQFFontParams& params, bool isSymbol)
    : FFilter(params.Filter), FBlurRadius(std::clamp(static_cast<int>(params.Height / PixelsPerBlurStep + 0.5), 1, 8)) {
    const double contrast = params.Sharpness * (FFilter == QFF_Sharper ? SharperContrast : 1);
    const double gamma = FFilter == QFF_None || isSymbol ? 1 : TextGamma;
    FTone.back() = 255;
    // Zero stays out of the loop because the curve divides by the coverage.
    for (int i = 1; i < 255; ++i) {
        const double coverage = std::pow(i / 255.0, 1 / gamma);
        // An S-curve: unlike a steeper straight line it never wipes a faint stroke out.
        FTone[i] = static_cast<std::uint8_t>(255 / (1 + std::pow((1 - coverage) / coverage, contrast)) + 0.5);
    }
}

// The glow reaches furthest, as its blur takes twice the radius.
int TMaskFilter::Spread() const {
    return 2 * FBlurRadius + 1;
}

TGlyphImage TMaskFilter::Apply(TMask mask) const {
    if (mask.Coverage.empty()) return {};
    if (FFilter == QFF_Smoother) {
        mask = Padded(mask, 1, 0);
        Diffuse(mask, 1, 2);
    }
    for (std::uint8_t& value : mask.Coverage) value = FTone[value];

    if (FFilter == QFF_Blur) return {Blurred(mask, FBlurRadius), {}};
    if (FFilter == QFF_Glow || FFilter == QFF_OutGlow) return {Glowing(mask, 2 * FBlurRadius, FFilter == QFF_Glow), {}};
    if (!CastsShadow()) return {std::move(mask), {}};

    TMask shadow = Blurred(mask, FBlurRadius, FFilter == QFF_LightShadow ? LightShadowGain : StrongShadowGain);
    shadow.Top += (FBlurRadius + 1) / 2;
    return {std::move(mask), std::move(shadow)};
}

} // namespace kestrin::fonts
