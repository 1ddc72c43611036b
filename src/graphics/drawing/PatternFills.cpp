// Fills that repeat every four pixels: dithered colours, gradients and patterns.

#include "graphics/bitmap/PixelArea.h"
#include "graphics/drawing/PixelRows.h"

namespace kestrin {
namespace {

/// An ordered dither of 4 x 4, in which each channel starts a row further down.
double DitherThreshold(int x, int y, int channel) {
    // Columns steps in quarters and the row adds sixteenths, so before the bias the 16 cells hold
    // each multiple of 1/16 from 0 to 15/16 once. The masks also wrap coordinates left of or above
    // the origin correctly.
    constexpr double Columns[] = {0.25, 0, 0.75, 0.5};
    const int row = (y + channel) & 3;
    return row / 16.0 + Columns[(x + 2 * row) & 3] - PixelRoundingBias;
}

/// The four pixels from `start` on, which counts from the dither origin.
TPixelPattern PackFloatPattern(const TFloatColor& color, TPoint start) {
    // The order matches the bytes of a pixel, so channel c is shifted by 8 * c. Clamping to a byte
    // before the shift keeps a channel from spilling into the next.
    const float channels[] = {color.Blue, color.Green, color.Red, color.Alpha};
    TPixelPattern pattern{};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c)
            pattern[i] |= uint32_t(Clamp(Round(channels[c] + DitherThreshold(start.X + i, start.Y, c)), 0, 255))
                          << 8 * c;
    return pattern;
}

/// For each pattern, which of its three colours each pixel of the 4 x 4 takes.
constexpr uint8_t PatternTiles[][4][4] = {
    {{0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}}, // fpChecker
    {{0, 2, 1, 2}, {2, 0, 2, 1}, {1, 2, 0, 2}, {2, 1, 2, 0}}, // fpDiagonal
    {{1, 2, 0, 2}, {2, 1, 2, 1}, {0, 2, 1, 2}, {2, 1, 2, 1}}, // fpDiamonds
    {{0, 2, 0, 0}, {0, 0, 0, 0}, {0, 2, 0, 0}, {2, 1, 2, 0}}, // fpStars
    {{0, 0, 0, 0}, {0, 1, 2, 0}, {0, 2, 2, 0}, {0, 0, 0, 0}}, // fpStuds
};

// Takes any `keep` from 0 to 256, so it serves all the modes. A byte of 100 with a `keep` of 128
// and a pattern byte of 75 gives 50 + 75 = 125.
void WritePatternRow24(const TPixelPattern& pattern, uint8_t* row, int count, int keep, int sign) {
    for (int x = 0; x < count; ++x)
        for (int c = 0; c < 3; ++c, ++row)
            *row = uint8_t(Clamp((*row * keep >> 8) + sign * uint8_t(pattern[x & 3] >> 8 * c), 0, 255));
}

} // namespace

/// The pattern carries the opacity already.
void TDIB::WritePatternRow(const TPixelPattern& pattern, uint8_t* row, int count, int opacity) {
    if (FPixelOp == pxChannel) return;
    // Only blending weakens the old pixels; adding and subtracting keep them whole.
    const int keep = FPixelOp == pxBlend ? FullOpacity - Clamp(opacity, 0, FullOpacity) : FullOpacity;
    if (FBitCount == 24) return WritePatternRow24(pattern, row, count, keep, FPixelOp == pxSubtract ? -1 : 1);
    // With nothing kept, the old pixels need not be read. Otherwise they are scaled in place first
    // and the pattern is added on top.
    if (keep == 0) return FillPattern4(pattern, row, count);
    if (keep < FullOpacity) ScaleRowBytes(row, row, count, keep);
    (FPixelOp == pxSubtract ? SubPattern4 : AddPattern4)(row, row, count, pattern);
}

// `scale` must match `opacity`: it weakens the colour, while WritePatternRow uses the opacity to
// weaken the old pixels. With 128 and 0.5, a channel of 200 over a byte of 100 comes to about 100
// + 50.
void TDIB::FillRowDithered(TRect rect, const TFloatColor& color, int opacity, float scale) {
    if (!IsTrueColor(*this) || rect.Top >= StoreRect().Bottom) return;
    // The test above has ruled out a top so large that adding 1 would overflow.
    rect.Bottom = rect.Top + 1;
    if (!LimitToPixels(*this, rect)) return;
    // The start is taken after limiting, so a row cut off on the left keeps its dither in step
    // with the rows around it.
    WritePatternRow(PackFloatPattern(color * scale, rect.TopLeft() - FDitherOrigin), PixelAddress(rect.Left, rect.Top),
                    rect.Width(), opacity);
}

void TDIB::FillRectFloatColor(TRect rect, const TFloatColor& color, int opacity) {
    if (opacity > 0 && ClipRect(rect)) FillRowDithered(rect, color, opacity, std::min(opacity, FullOpacity) / 256.0f);
}

void TDIB::FillGradientV(const TRect& rect, TARGB top, TARGB bottom, int opacity, TGradientOptions options) {
    const bool ownOrigin = !options.Has(goKeepDitherOrigin);
    if (ownOrigin) SetDitherOrigin(rect.Left, rect.Top);
    const float outside = options.Has(goInnerSteps) ? 1 : 0;
    // For rows 0 to 4, `first` is 0 and `steps` is 4, so t runs from 0 to 1; with goInnerSteps
    // they are -1 and 6, and t runs from 1/6 to 5/6. The minimum of 1 avoids dividing by zero for
    // a single row.
    const float first = float(rect.Top) - outside, steps = std::max(float(rect.Bottom) - 1 + outside - first, 1.0f);
    const TFloatColor start = ColorToFloats(top), change = ColorToFloats(bottom) - start;
    // Only the copy is clipped. `first` and `steps` come from the full rectangle, so clipping does
    // not shift the colours.
    if (TRect rows = rect; ClipRect(rows)) {
        for (; rows.Top < rows.Bottom; ++rows.Top) {
            const float t = (float(rows.Top) - first) / steps;
            FillRectFloatColor(rows, start + change * (options.Has(goQuadratic) ? t * t : t), opacity);
        }
    }
    if (ownOrigin) ResetDitherOrigin();
}

void TDIB::FillPatternRect(TRect rect, TARGB first, TARGB second, TARGB between, TFillPattern pattern) {
    if (!IsTrueColor(*this) || !ClipRect(rect)) return;
    const TARGB colors[] = {first, second, between};
    // The cast turns a negative value into a large one, so anything out of range falls back to the
    // checker.
    const auto& tile = PatternTiles[unsigned(pattern) < std::size(PatternTiles) ? pattern : fpChecker];
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        TPixelPattern pixels;
        // The tile is tied to the dither origin, not to the clipped edge. With the origin at 0 and
        // a left edge of 5, the first pixel uses column 1 of the tile.
        for (int i = 0; i < 4; ++i)
            pixels[i] = colors[tile[(y - FDitherOrigin.Y) & 3][(rect.Left + i - FDitherOrigin.X) & 3]].Value;
        WritePatternRow(pixels, PixelAddress(rect.Left, y), rect.Width(), FullOpacity);
    }
}

} // namespace kestrin
