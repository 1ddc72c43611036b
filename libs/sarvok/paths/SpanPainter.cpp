/*
 * Blends runs of evenly covered pixels, in one solid or gradient paint, into a buffer of
 * premultiplied 32-bit pixels. The constructor settles what holds for the whole drawing: the
 * premultiplied solid colour, or the transform from pixel numbers to table entries. Paint then
 * serves each run, converting the gradient table when a run first needs it, and blends either one
 * colour or a sampled row of them. Runs must lie within the buffer, which the renderer ensures
 * through its clip.
 */
#include "sarvok/paths/SpanPainter.h"

#include "PixelMath.h"

#include <algorithm>

namespace kestrin::paths {
namespace {

using TKind = TPaintSource::TKind;

constexpr double LastEntry = GradientSize - 1;
/// Positions on the ramp carry a rounding error that depends on the origin, and a shape must look the same wherever it
/// is drawn. So they are doubles, and those halfway between two entries, which round sizes often give, all go up.
constexpr double RoundingBias = 0.5 + 1e-7;

std::uint32_t Premultiply(std::uint32_t pixel) {
    // Alpha is set to full before scaling, so that it comes out as the original alpha while the
    // colours are multiplied by it: 0x80FF0000 becomes 0x80800000.
    return ScalePixel(pixel | OpaqueAlpha, pixel >> 24);
}

std::uint32_t ToByte(std::int16_t channel) {
    // Adding half a unit rounds to the nearest byte. The limits keep a channel outside the range
    // from spilling into its neighbours when the bytes are packed.
    return std::min((std::max<int>(channel, 0) + TGradientEntry::Unit / 2) / TGradientEntry::Unit, 255);
}

/// Hard light where both layers are present, on premultiplied channels, in 255ths of 255ths.
int HardLight(int top, int topAlpha, int bottom, int bottomAlpha) {
    // With both layers opaque and a bottom of 100, a top of 64 gives 2 * 64 * 100 = 12800, or
    // about 50 after division by 255. A top of 200 gives 65025 - 2 * 155 * 55 = 47975, or about
    // 188.
    if (2 * top <= topAlpha) return 2 * top * bottom;
    return topAlpha * bottomAlpha - 2 * (bottomAlpha - bottom) * (topAlpha - top);
}

/// The separable blend modes of the W3C's compositing rules.
std::uint32_t BlendPixel(TBlendMode mode, std::uint32_t source, std::uint32_t dest) {
    const int sourceAlpha = source >> 24, destAlpha = dest >> 24;
    // The modes change only colours, so the alpha is that of ordinary painting over.
    std::uint32_t result = PixelOver(source, dest) & OpaqueAlpha;
    for (const int shift : {0, 8, 16}) {
        const int s = source >> shift & 255, d = dest >> shift & 255;
        // Overlay is hard light with the two layers exchanged.
        const int shared = mode == bmScreen    ? s * destAlpha + d * sourceAlpha - s * d
                           : mode == bmOverlay ? HardLight(d, destAlpha, s, sourceAlpha)
                                               : HardLight(s, sourceAlpha, d, destAlpha);
        // Adds each layer's share where the other is absent. For opaque layers both extra terms
        // vanish: screening 100 over 100 gives 41000, which rounds to 161.
        const int sum = shared + s * (255 - destAlpha) + d * (255 - sourceAlpha);
        result |= static_cast<std::uint32_t>(std::clamp((sum + 127) / 255, 0, 255)) << shift;
    }
    return result;
}

} // namespace

// The buffer and paint are kept by reference and must outlive the painter. Modes without a formula
// in BlendPixel are treated as normal.
TSpanPainter::TSpanPainter(const TPixelBuffer& buffer, const TPaintSource& paint, const TTransform& transform,
                           TBlendMode mode)
    : FBuffer(buffer), FPaint(paint),
      FMode(mode == bmScreen || mode == bmOverlay || mode == bmHardLight ? mode : bmNormal) {
    if (paint.Kind == TKind::Solid) {
        FSolid = Premultiply(paint.Pixel);
        return;
    }
    // Stretches the part of the ramp after RampStart over the whole table: once FRampStart is
    // subtracted, position RampStart falls on entry 0 and position 1 on the last entry.
    const double scale = LastEntry / (1 - paint.RampStart);
    // Half a pixel is added first, so that colours are taken at pixel centres.
    FPixelToRamp = TTransform::Translation({0.5, 0.5})
                       .Then(transform.Inverse())
                       .Then(paint.ToRamp)
                       .Then(TTransform::Scaling(scale, scale));
    FRampStart = paint.RampStart * scale;
}

void TSpanPainter::Paint(int x, int y, int count, unsigned coverage) {
    // The stride counts bytes and x counts pixels, so the row is found before the cast.
    std::span pixels(reinterpret_cast<std::uint32_t*>(FBuffer.Bits + y * FBuffer.Stride) + x, count);
    if (FPaint.Kind == TKind::Solid) return PaintColor(pixels, FSolid, coverage);

    if (!FRampIsReady) PrepareRamp();
    // Here the position does not change along a row, and one colour serves the whole run.
    if (FPaint.Kind == TKind::Linear && FPixelToRamp.XAxis.X == 0) {
        const TVector position = FPixelToRamp.Apply({0, static_cast<double>(y)});
        return PaintColor(pixels, RampColor(position.X), coverage);
    }
    // Nothing beneath shows through, so the samples can go straight into the buffer.
    if (coverage == 255 && FRampIsOpaque && FMode == bmNormal) return SampleGradient(x, y, pixels);

    std::array<std::uint32_t, 256> colors;
    while (!pixels.empty()) {
        // A run of 600 pixels is blended in pieces of 256, 256 and 88.
        const std::size_t chunk = std::min(pixels.size(), colors.size());
        SampleGradient(x, y, std::span(colors).first(chunk));
        PaintColors(pixels.first(chunk), colors.data(), coverage);
        pixels = pixels.subspan(chunk);
        x += static_cast<int>(chunk);
    }
}

void TSpanPainter::PaintColor(std::span<std::uint32_t> pixels, std::uint32_t color, unsigned coverage) const {
    if (coverage != 255) color = ScalePixel(color, coverage);
    if (FMode != bmNormal) {
        for (std::uint32_t& pixel : pixels) pixel = BlendPixel(FMode, color, pixel);
    } else if (color >= OpaqueAlpha) {
        // Alpha is the top byte, so any value from OpaqueAlpha up is fully opaque and needs no
        // blending.
        std::ranges::fill(pixels, color);
    } else {
        for (std::uint32_t& pixel : pixels) pixel = PixelOver(color, pixel);
    }
}

void TSpanPainter::PaintColors(std::span<std::uint32_t> pixels, const std::uint32_t* colors, unsigned coverage) const {
    if (FMode != bmNormal) {
        for (std::uint32_t& pixel : pixels) pixel = BlendPixel(FMode, ScalePixel(*colors++, coverage), pixel);
    } else {
        for (std::uint32_t& pixel : pixels) pixel = PixelOver(ScalePixel(*colors++, coverage), pixel);
    }
}

void TSpanPainter::SampleGradient(int x, int y, std::span<std::uint32_t> colors) const {
    const TVector rowStart = FPixelToRamp.Apply({0, static_cast<double>(y)});
    // Positions are computed from the column number instead of being summed step by step, so
    // rounding errors do not build up and splitting a run does not change its colours.
    const double u = rowStart.X, du = FPixelToRamp.XAxis.X;
    const double v = rowStart.Y, dv = FPixelToRamp.XAxis.Y;
    double column = x;
    if (FPaint.Kind == TKind::Linear) {
        for (std::uint32_t& color : colors) color = RampColor(u + du * column++);
        return;
    }
    for (std::uint32_t& color : colors) {
        const double across = u + du * column, down = v + dv * column;
        // Inside the start radius the result is negative, which RampColor turns into the first
        // entry.
        color = RampColor(std::sqrt(across * across + down * down) - FRampStart);
        ++column;
    }
}

std::uint32_t TSpanPainter::RampColor(double index) const {
    // In this order a gradient without extent, whose positions are not numbers, shows its last colour.
    index = index < LastEntry ? index : LastEntry;
    index = index > 0 ? index : 0;
    // The cast truncates, so the bias makes it round: 2.5 becomes entry 3. The limits above keep
    // the index within the table.
    return FRamp[static_cast<int>(index + RoundingBias)];
}

void TSpanPainter::PrepareRamp() {
    std::uint32_t common = OpaqueAlpha;
    for (int i = 0; i < GradientSize; ++i) {
        const TGradientEntry& entry = FPaint.Table[i];
        FRamp[i] = ToByte(entry.Alpha) << 24 | ToByte(entry.Red) << 16 | ToByte(entry.Green) << 8 | ToByte(entry.Blue);
        // The alpha bits all survive only if every entry has alpha 255.
        common &= FRamp[i];
    }
    FRampIsOpaque = common == OpaqueAlpha;
    if (!FRampIsOpaque) std::ranges::transform(FRamp, FRamp.begin(), Premultiply);
    FRampIsReady = true;
}

} // namespace kestrin::paths
