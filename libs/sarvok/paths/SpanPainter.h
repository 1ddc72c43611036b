#pragma once

#include "sarvok/SarvokPaths.h"
#include "sarvok/paths/Plane.h"

namespace kestrin::paths {

/// What a path is filled or stroked with.
struct TPaintSource {
    enum class TKind { None, Solid, Linear, Radial };

    TKind Kind = TKind::None;
    /// The pixel of a solid paint, not premultiplied.
    std::uint32_t Pixel = 0;
    /// Takes a point of the path to one whose x (linear) or distance from the origin (radial) is the position on the
    /// ramp, from 0 to 1.
    TTransform ToRamp;
    /// The position up to which a radial gradient keeps its first colour.
    double RampStart = 0;
    TGradientTable Table{};
};

/// The pixels that a renderer draws into.
struct TPixelBuffer {
    std::byte* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Stride = 0;
};

/// Blends one paint into runs of pixels, for the length of one drawing operation.
class TSpanPainter {
public:
    TSpanPainter(const TPixelBuffer& buffer, const TPaintSource& paint, const TTransform& transform, TBlendMode mode);

    /// Paints `count` pixels from (x, y), each covered by `coverage` 255ths.
    void Paint(int x, int y, int count, unsigned coverage);

private:
    void PaintColor(std::span<std::uint32_t> pixels, std::uint32_t color, unsigned coverage) const;
    void PaintColors(std::span<std::uint32_t> pixels, const std::uint32_t* colors, unsigned coverage) const;
    void SampleGradient(int x, int y, std::span<std::uint32_t> colors) const;
    std::uint32_t RampColor(double index) const;
    void PrepareRamp();

    const TPixelBuffer& FBuffer;
    const TPaintSource& FPaint;
    TBlendMode FMode;
    std::uint32_t FSolid = 0;

    /// From a pixel's numbers to the ramp, scaled to table entries.
    TTransform FPixelToRamp;
    double FRampStart = 0;
    bool FRampIsReady = false;
    bool FRampIsOpaque = false;
    std::array<std::uint32_t, GradientSize> FRamp; // Premultiplied; filled for the first span.
};

} // namespace kestrin::paths
