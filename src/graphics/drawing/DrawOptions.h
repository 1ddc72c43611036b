// The options and small records that the bitmap's primitives take.
#pragma once

#include "base/Color.h"
#include "base/Flags.h"
#include "base/Geometry.h"

#include <array>

namespace kestrin {

inline constexpr int FullOpacity = 256;

/// How a colour meets a pixel, byte by byte.
enum TPixelOp : uint8_t {
    pxBlend,    ///< Moves towards the colour, alpha included.
    pxAdd,      ///< Saturates.
    pxSubtract, ///< Saturates.
    pxChannel,  ///< Blends one byte and leaves the others.
};

enum TPixelChannel : uint8_t { chBlue, chGreen, chRed, chAlpha };

/// Four pixels that repeat along a row.
using TPixelPattern = std::array<uint32_t, 4>;

enum TRoundCorner { rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight };
using TRoundCorners = TFlags<TRoundCorner>;
inline constexpr TRoundCorners AllCorners = {rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight};
inline constexpr TRoundCorners TopCorners = {rcTopLeft, rcTopRight}, BottomCorners = {rcBottomLeft, rcBottomRight};

enum TGradientOption {
    goInnerSteps,       ///< The two colours lie one row outside the rectangle.
    goQuadratic,        ///< Stays longer near the top colour.
    goKeepDitherOrigin, ///< Otherwise dithering starts at the rectangle, and the origin is reset afterwards.
};
using TGradientOptions = TFlags<TGradientOption>;

/// Patterns of 4 x 4 pixels.
enum TFillPattern { fpChecker, fpDiagonal, fpDiamonds, fpStars, fpStuds };

enum TMarginFill { mfColor, mfRepeatEdge, mfLeave };

/// How far each end of a line is pulled in; 255 is the half width, so that the cap ends at the point given.
struct TLineShortening {
    uint8_t Start = 0;
    uint8_t End = 0;
};

enum TArcOption {
    aoLinear,     ///< The wave round the circle is not squared.
    aoSquared,    ///< It is squared once more, after the gap.
    aoEased,      ///< Its tops and feet are rounded.
    aoFadeCentre, ///< The strength falls to nothing at the centre.
    aoStripes,    ///< Rings, as on turned metal.
    aoAxes,       ///< Instead of segments: strong along the horizontal axis and clear along the vertical one.
};
using TArcOptions = TFlags<TArcOption>;

/// The strength of an arc round its centre: a triangle wave with a peak at the top, turned clockwise by `StartAngle`.
struct TArcPattern {
    int Segments = 1;
    TArcOptions Options;
    float StartAngle = 0;
    float StripeFrequency = 0; ///< Stripes in two pixels.
    float StripeAmount = 0;
    float Gap = 0; ///< Below 0, cuts that much off the feet of the wave; above 0, lifts all of it.
};

/// For resampling: what the filter sees beyond the source. The zeros win when both are given.
inline constexpr int ipBorderZero = 0x10000, ipBorderReplicate = 0x20000;

/// Four corners in order round a shape.
using TQuad = std::array<TPointD, 4>;

/// A colour whose channels, 0..255, may lie between the byte values.
struct TFloatColor {
    float Blue = 0;
    float Green = 0;
    float Red = 0;
    float Alpha = 0;

    static constexpr TFloatColor Grey(float level) { return {level, level, level, 0}; }
    /// With `amount` added to all but alpha.
    constexpr TFloatColor Shaded(float amount) const { return *this + Grey(amount); }

    friend constexpr TFloatColor operator+(const TFloatColor& a, const TFloatColor& b) {
        return {a.Blue + b.Blue, a.Green + b.Green, a.Red + b.Red, a.Alpha + b.Alpha};
    }
    friend constexpr TFloatColor operator*(const TFloatColor& a, float factor) {
        return {a.Blue * factor, a.Green * factor, a.Red * factor, a.Alpha * factor};
    }
    friend constexpr TFloatColor operator-(const TFloatColor& a, const TFloatColor& b) { return a + b * -1; }
};

constexpr TFloatColor ColorToFloats(TARGB color) {
    return {float(color.B()), float(color.G()), float(color.R()), float(color.A())};
}

constexpr TFloatColor ColorToFloats128(TARGB color) {
    return ColorToFloats(color) * 128;
}

inline TARGB FloatsToColor(const TFloatColor& color) {
    const auto byte = [](float value) { return Clamp(Round(value), 0, 255); };
    return TARGB::FromRGB(byte(color.Red), byte(color.Green), byte(color.Blue), byte(color.Alpha));
}

} // namespace kestrin
