/*
 * Derives shades and tints from a colour. Bevel shades shift all channels by a share of the
 * luminance, while tints go through hue, lightness and saturation. Both conversions back to a
 * packed colour compute float channels first and share one step that scales, rounds and limits
 * them to bytes.
 */
#include "base/Color.h"

namespace kestrin {
namespace {

// `ColorLuma16` carries a factor of 65536 and amounts count in 1/256, hence 2^24. Silver, with a
// luminance of 192, and an amount of 64 give a step of 48: channels of 144 and 240.
constexpr double LumaPerAmount = 1.0 / (1 << 24);

float WrapHue(float hue) {
    // Corrects by one turn at most, enough for a hue in 0..1 that was moved by a third.
    return hue < 0 ? hue + 1 : hue > 1 ? hue - 1 : hue;
}

float ChannelAtHue(float low, float high, float hue) {
    hue = WrapHue(hue);
    if (hue < 1.0f / 6) return low + (high - low) * 6 * hue;
    if (hue < 0.5f) return high;
    if (hue < 2.0f / 3) return low + (high - low) * (2.0f / 3 - hue) * 6;
    return low;
}

TColor ScaleToColor(float r, float g, float b, double scale) {
    const auto channel = [scale](float value) { return Clamp(Round(value * scale), 0, 255); };
    return TColor::FromRGB(channel(r), channel(g), channel(b));
}

} // namespace

void GetShadeColors(TColor color, TColor& dark, TColor& light, int darkAmount, int lightAmount) {
    const double luma = ColorLuma16(color) * LumaPerAmount;
    dark = ColorAddValue(color, -Round(luma * darkAmount));
    light = ColorAddValue(color, Round(luma * lightAmount));
}

float GetBevelColors(TColor color, TColor& dark, TColor& light, int amount) {
    const auto step = static_cast<float>(ColorLuma16(color) * LumaPerAmount * amount);
    dark = ColorAddValue(color, -Round(step));
    light = ColorAddValue(color, Round(step));
    // The step is returned unrounded, so `TShadeColors::Shade` can scale it before rounding.
    return step;
}

void HLSToRGB(float h, float l, float s, float& r, float& g, float& b) {
    if (s <= 0) {
        r = g = b = l;
        return;
    }
    const float high = l <= 0.5f ? l * (1 + s) : l + s - l * s;
    const float low = 2 * l - high;
    r = ChannelAtHue(low, high, h + 1.0f / 3);
    g = ChannelAtHue(low, high, h);
    b = ChannelAtHue(low, high, h - 1.0f / 3);
}

void RGBToHLS(float r, float g, float b, float& h, float& l, float& s) {
    const float high = Max3Single(r, g, b);
    const float low = Min3Single(r, g, b);
    const float range = high - low;
    l = (high + low) / 2;
    // Greys have no hue, and leaving here keeps the divisions by `range` and, for white, by 2 -
    // high - low from a zero divisor.
    if (range == 0) {
        h = s = 0;
        return;
    }
    s = range / (l < 0.5f ? high + low : 2 - high - low);
    // Runs from 1/2 for the highest channel to 2/3 for the lowest, so two of them differ by at
    // most a sixth of a turn. Magenta gives 1/2 - 2/3 = -1/6, which wraps to 5/6.
    const auto distance = [=](float channel) { return ((high - channel) / 6 + range / 2) / range; };
    if (r == high)
        h = distance(b) - distance(g);
    else if (b == high)
        h = 2.0f / 3 + distance(g) - distance(r);
    else
        h = 1.0f / 3 + distance(r) - distance(b);
    h = WrapHue(h);
}

TColor HLSToColor(float h, float l, float s) {
    float r, g, b;
    HLSToRGB(h, l, s, r, g, b);
    return ScaleToColor(r, g, b, 255);
}

void ColorToHLS(TColor color, float& h, float& l, float& s) {
    RGBToHLS(color.R() / 255.0f, color.G() / 255.0f, color.B() / 255.0f, h, l, s);
}

TColor HLSToColorEvenLuma(float h, float l, float s) {
    constexpr double InverseGamma = 0.45454544;
    float r, g, b;
    HLSToRGB(static_cast<float>(Frac(h)), l, s, r, g, b);
    const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
    if (luma <= 0) return clBlack;
    // Greys keep their brightness, since mean and luma agree. Pure yellow is scaled down to about
    // 224, while pure blue is scaled up and stops at 255.
    return ScaleToColor(r, g, b, 255 * std::pow((r + g + b) / 3.0 / luma, InverseGamma));
}

TColor TintColor(TColor base, TColor tint, float maxSaturation) {
    float hue, lightness, saturation, unused;
    ColorToHLS(base, unused, lightness, unused);
    ColorToHLS(tint, hue, unused, saturation);
    // A grey tint has saturation 0, so the result is a grey at the lightness of `base`.
    return HLSToColor(hue, lightness, std::min(saturation, maxSaturation));
}

} // namespace kestrin
