#pragma once

#include "base/Numbers.h"

#include <cstdint>

namespace kestrin {

/// A colour in 32 bits. Three byte orders are in use, and each is a type of its own, so that a mix-up does not compile.
template <class TTag, int RedShift>
struct TPackedColor {
    uint32_t Value = 0;

    constexpr TPackedColor() = default;
    constexpr explicit TPackedColor(uint32_t value) : Value(value) {}

    /// From channels that are already in 0..255.
    static constexpr TPackedColor FromRGB(int red, int green, int blue, int alpha = 0) {
        return TPackedColor(uint32_t(red) << RedShift | uint32_t(green) << 8 | uint32_t(blue) << (16 - RedShift) |
                            uint32_t(alpha) << 24);
    }

    constexpr int R() const { return Value >> RedShift & 0xFF; }
    constexpr int G() const { return Value >> 8 & 0xFF; }
    constexpr int B() const { return Value >> (16 - RedShift) & 0xFF; }
    constexpr int A() const { return Value >> 24; }

    /// The same colour with another fourth byte, which is limited to 0..255.
    [[nodiscard]] constexpr TPackedColor WithAlpha(int alpha) const {
        return TPackedColor((Value & 0xFFFFFF) | uint32_t(Clamp(alpha, 0, 255)) << 24);
    }

    bool operator==(const TPackedColor&) const = default;
};

using TColor = TPackedColor<struct TColorTag, 0>; ///< $00BBGGRR: what controls store, and GDI's order.
using TARGB = TPackedColor<struct TARGBTag, 16>;  ///< $AARRGGBB: a pixel, and what the bitmap primitives take.
using TABGR = TPackedColor<struct TABGRTag, 0>;   ///< $AABBGGRR: what the path renderer takes.

template <class T>
concept PackedColor = std::is_same_v<T, TColor> || std::is_same_v<T, TARGB> || std::is_same_v<T, TABGR>;

inline constexpr TColor clNone{0x1FFFFFFF}; ///< The colour is not used.
inline constexpr TColor clDefault{0x20000000};
inline constexpr TColor clBlack{0x000000};
inline constexpr TColor clGray{0x808080};
inline constexpr TColor clSilver{0xC0C0C0};
inline constexpr TColor clWhite{0xFFFFFF};
inline constexpr TColor clRed{0x0000FF};

// The system's standard scheme, as fixed values: what we draw does not follow the desktop's theme.
inline constexpr TColor clWindow{0xFFFFFF};
inline constexpr TColor clWindowText{0x000000};
inline constexpr TColor clBtnFace{0xF0F0F0};
inline constexpr TColor clMenu{0xF0F0F0};
inline constexpr TColor clActiveCaption{0xD1B499};
inline constexpr TColor clInactiveCaption{0xDBCDBF};
inline constexpr TColor clCaptionText{0x000000};
inline constexpr TColor clInactiveCaptionText{0x544E43};

/// The same channels, fourth byte included, in another order.
template <PackedColor TTo, PackedColor TFrom>
constexpr TTo Reorder(TFrom color) {
    return TTo::FromRGB(color.R(), color.G(), color.B(), color.A());
}

constexpr TARGB ToARGB(TColor color, int alpha = 255) {
    return Reorder<TARGB>(color).WithAlpha(alpha);
}
constexpr TARGB ToARGB(TABGR color) {
    return Reorder<TARGB>(color);
}
constexpr TABGR ToABGR(TColor color, int alpha = 255) {
    return Reorder<TABGR>(color).WithAlpha(alpha);
}
constexpr TABGR ToABGR(TARGB color) {
    return Reorder<TABGR>(color);
}
constexpr TColor ToColor(PackedColor auto color) {
    return Reorder<TColor>(color).WithAlpha(0);
}

// Channel arithmetic. Red, green and blue saturate to 0..255; a factor or weight of 256 stands for 1.

/// Applies `function(channelOfA, channelOfB)` to red, green and blue.
template <PackedColor T, class TFunction>
constexpr T CombineChannels(T a, T b, int alpha, TFunction function) {
    const auto channel = [&](int64_t x, int64_t y) { return static_cast<int>(ClampInt64(function(x, y), 0, 255)); };
    return T::FromRGB(channel(a.R(), b.R()), channel(a.G(), b.G()), channel(a.B(), b.B()), alpha);
}

/// Luminance times 65536.
constexpr int ColorLuma16(PackedColor auto color) {
    return 19595 * color.R() + 38470 * color.G() + 7471 * color.B();
}

/// Luminance, 0..255.
constexpr int ColorLuma(PackedColor auto color) {
    return ColorLuma16(color) >> 16;
}

/// The fourth byte becomes 0.
template <PackedColor T>
constexpr T AddColors(T a, T b) {
    return CombineChannels(a, b, 0, [](int64_t x, int64_t y) { return x + y; });
}

/// `a` times `b`, where 128 stands for 1. Keeps the fourth byte of `a`.
template <PackedColor T>
constexpr T ModulateColors(T a, T b) {
    return CombineChannels(a, b, a.A(), [](int64_t x, int64_t y) { return x * y >> 7; });
}

template <PackedColor T>
constexpr T ColorAddValue(T color, int amount) {
    return CombineChannels(color, color, color.A(), [amount](int64_t x, int64_t) { return x + amount; });
}

/// Adds `factor` / 256 of the colour's own luminance: how the toolkit makes lighter and darker shades.
template <PackedColor T>
constexpr T ColorAddLuma(T color, int factor) {
    return ColorAddValue(color, static_cast<int>(int64_t{ColorLuma16(color)} * factor / (1 << 24)));
}

template <PackedColor T>
constexpr T ColorScaleRGB(T color, int factor) {
    return CombineChannels(color, color, color.A(), [factor](int64_t x, int64_t) { return x * factor >> 8; });
}

template <PackedColor T>
constexpr T ColorScaleARGB(T color, int factor) {
    return ColorScaleRGB(color, factor).WithAlpha(SaturateToInt(int64_t{color.A()} * factor >> 8));
}

/// `weight` is the share of `a`, and may exceed 256. Keeps the fourth byte of `b`.
template <PackedColor T>
constexpr T BlendColors(T a, T b, int weight) {
    return CombineChannels(a, b, b.A(), [weight](int64_t x, int64_t y) { return y + ((x - y) * weight >> 8); });
}

/// Shifts `color` so that its luminance becomes `factor` / 256 of the reference's.
template <PackedColor T>
constexpr T MatchColorLuma(PackedColor auto reference, T color, int factor) {
    const int64_t wanted = int64_t{factor} * ColorLuma16(reference) >> 8;
    return ColorAddValue(color, static_cast<int>((wanted - ColorLuma16(color)) / 65536));
}

/// Darkens `color` by `ownFactor` / 256 of its luminance, and further if it would still be brighter than `other`
/// darkened by `otherFactor`. The fourth byte becomes 255.
template <PackedColor T>
constexpr T ShadeColorAgainst(T color, PackedColor auto other, int ownFactor, int otherFactor) {
    const auto luma14 = [](auto c) { return int64_t{4899 * c.R() + 9617 * c.G() + 1868 * c.B()}; };
    const int64_t wanted = std::min(luma14(color) * (256 - ownFactor), luma14(other) * (256 - otherFactor));
    return ColorAddValue(color, -static_cast<int>((luma14(color) * 256 - wanted) >> 22)).WithAlpha(255);
}

/// The four bytes, in their order, times `factor` / 256 as 16-bit words.
constexpr uint64_t ColorScaleToWords(PackedColor auto color, uint32_t factor) {
    uint64_t words = 0;
    for (int i = 0; i < 4; ++i) words |= (uint64_t{color.Value >> 8 * i & 0xFF} * factor >> 8 & 0xFFFF) << 16 * i;
    return words;
}

/// The four bytes, in their order, times `factor` as 16-bit words that wrap.
constexpr uint64_t ColorMulToWords(PackedColor auto color, uint32_t factor) {
    return ColorScaleToWords(color, (factor & 0xFFFF) << 8);
}

/// A darker and a lighter shade, each by its amount / 256 of the colour's luminance.
void GetShadeColors(TColor color, TColor& dark, TColor& light, int darkAmount, int lightAmount);

/// The same with one amount. Returns the step between the shades, in channel values.
float GetBevelColors(TColor color, TColor& dark, TColor& light, int amount);

/// A colour with its two bevel shades.
struct TShadeColors {
    TColor Color;
    TColor Dark;
    TColor Light;
    float Amount = 0;

    void Init(TColor color, int amount) {
        Color = color;
        Amount = GetBevelColors(color, Dark, Light, amount);
    }

    /// -1 gives `Dark`, 1 gives `Light`.
    TColor Shade(float factor) const { return ColorAddValue(Color, Round(Amount * factor)); }
};

// Hue, lightness and saturation, and the channels that go with them, run from 0 to 1.

void HLSToRGB(float h, float l, float s, float& r, float& g, float& b);
void RGBToHLS(float r, float g, float b, float& h, float& l, float& s);
TColor HLSToColor(float h, float l, float s);
void ColorToHLS(TColor color, float& h, float& l, float& s);

/// Like `HLSToColor`, corrected so that all hues look equally bright. The hue wraps round.
TColor HLSToColorEvenLuma(float h, float l, float s);

/// The hue of `tint` at the lightness of `base`.
TColor TintColor(TColor base, TColor tint, float maxSaturation);

} // namespace kestrin
