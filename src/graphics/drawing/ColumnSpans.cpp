#include "graphics/drawing/ColumnSpans.h"

#include "graphics/bitmap/PixelArea.h"
#include "graphics/drawing/PixelWriter.h"

namespace kestrin {

std::array<std::array<int, 257>, 4> AACoverageCurves;

void BuildCoverageCurves() {
    constexpr double Exponents[] = {1, 5.0 / 6, 2.0 / 3, 0.5};
    for (size_t curve = 0; curve < AACoverageCurves.size(); ++curve)
        for (int i = 0; i <= 256; ++i) AACoverageCurves[curve][i] = Round(256 * std::pow(i / 256.0, Exponents[curve]));
}

void TAAColumnSpan::Advance(float a, float b, int widthIndex, TSpanOptions options) {
    AdvanceBy(a, b, 0, options);
    const float growth = std::max(float(Clamp(widthIndex, -1, 3) - 1) / 8, (Low - High) / 2);
    Low -= growth;
    High += growth;
    if (options.Has(spRestart)) {
        PrevLow = Low;
        PrevHigh = High;
    }
}

void TAAColumnSpan::AdvanceBy(float a, float b, float halfWidth, TSpanOptions options) {
    const auto [low, high] = std::minmax(a, b);
    const bool joins = !options.HasAny({spRestart, spDetached});
    const float newLow = (joins ? std::min(low, LastLow) : low) - halfWidth;
    const float newHigh = (joins ? std::max(high, LastHigh) : high) + halfWidth;
    PrevLow = options.Has(spRestart) ? newLow : Low;
    PrevHigh = options.Has(spRestart) ? newHigh : High;
    Low = newLow;
    High = newHigh;
    LastLow = low;
    LastHigh = high;
}

void DrawAAVSpan(TDIB& bitmap, int x, float topFrom, float topTo, float bottomFrom, float bottomTo, TARGB color,
                 int curve, int opacity) {
    if (!IsTrueColor(bitmap) || x >= bitmap.GetClipRect().Right) return;
    const TSpanCoverage span({topFrom, topTo, bottomFrom, bottomTo}, curve);
    TRect rows{x, span.Top(), x + 1, span.Bottom()};
    if (!bitmap.ClipRect(rows)) return;

    const TPixelWriter writer(bitmap, color);
    opacity = Clamp(opacity, 0, FullOpacity);
    for (int y = rows.Top; y < rows.Bottom; ++y)
        writer.Blend(bitmap.PixelAddress(x, y), opacity * span.WeightAt(y) >> 8);
}

} // namespace kestrin
