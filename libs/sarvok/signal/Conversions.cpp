// Entries that change the type of the values.

#include "sarvok/signal/Loops.h"

#include <algorithm>
#include <limits>

using namespace kestrin::sarvok;

namespace {

/// 2^-scale. Beyond these limits every integer result is zero or saturated anyway.
float ScaleFactor(int scale) {
    // Scale 15 gives 1/32768. Clamping comes before the negation, which would overflow for the
    // lowest int.
    return std::ldexp(1.0f, -std::clamp(scale, -126, 126));
}

// Steps back by one where rounding went outward: 2.7 goes to 3 and then 2, -2.7 to -3 and then -2,
// while 2.3 stays at 2.
float TowardsZero(float x) {
    const float nearest = NearestWhole(x);
    return std::abs(nearest) > std::abs(x) ? nearest - std::copysign(1.0f, x) : nearest;
}

// Corrects only exact halves that were rounded inward: 2.5 rounded to 2 becomes 3. Adding a half
// to everything would fail just below it, as 0.49999997f + 0.5f is 1 in float.
float HalvesAwayFromZero(float x) {
    const float nearest = NearestWhole(x);
    const float half = std::copysign(0.5f, x);
    return x - nearest == half ? x + half : nearest;
}

/// A whole number as an integer within low..high, which floats must hold exactly. NaN gives 0.
int32_t Saturate(float whole, float low, float high) {
    // NaN would pass both limits below, and converting it to an integer is undefined.
    const float number = whole == whole ? whole : 0.0f;
    const float raised = number < low ? low : number;
    return static_cast<int32_t>(raised > high ? high : raised);
}

int32_t SaturateTo32(float whole) {
    constexpr float LargestBelowLimit = 2147483520.0f;
    const int32_t value = Saturate(whole, -0x1p31f, LargestBelowLimit);
    // 2^31 - 1 has no float of its own, so Saturate stops at 2^31 - 128 and anything greater gets
    // the true maximum here. NaN fails this comparison and keeps its 0.
    return whole > LargestBelowLimit ? std::numeric_limits<int32_t>::max() : value;
}

template <class Integer>
TVectorStatus ToFloat(const Integer* source, float* target, int length, int scale) {
    // 16-bit values convert exactly, but 32-bit ones beyond 2^24 may be rounded: 16777217 becomes
    // 16777216.
    return Map(
        target, length, [factor = ScaleFactor(scale)](Integer x) { return float(x) * factor; }, source);
}

} // namespace

TVectorStatus ippsConvert_16s32f(const int16_t* source, float* target, int length) {
    return ToFloat(source, target, length, 0);
}

TVectorStatus ippsConvert_16s32f_Sfs(const int16_t* source, float* target, int length, int scale) {
    return ToFloat(source, target, length, scale);
}

TVectorStatus ippsConvert_32s32f_Sfs(const int32_t* source, float* target, int length, int scale) {
    return ToFloat(source, target, length, scale);
}

TVectorStatus ippsConvert_16s32s(const int16_t* source, int32_t* target, int length) {
    return Map(
        target, length, [](int16_t x) { return int32_t{x}; }, source);
}

TVectorStatus ippsConvert_32f32s_Sfs(const float* source, int32_t* target, int length, TVectorRounding rounding,
                                     int scale) {
    // Takes the rounding as a type of its own, so the choice is made once per call and not for
    // each value. Scaling comes first: 3 at scale 1 is rounded as 1.5.
    const auto convert = [=, factor = ScaleFactor(scale)](auto round) {
        return Map(
            target, length, [=](float x) { return SaturateTo32(round(x * factor)); }, source);
    };
    switch (rounding) {
    case vrTowardsZero: return convert([](float x) { return TowardsZero(x); });
    case vrNearest: return convert([](float x) { return NearestWhole(x); });
    case vrHalvesAwayFromZero: return convert([](float x) { return HalvesAwayFromZero(x); });
    }
    // Reached by a rounding outside the three above, with nothing written.
    return vsBadArgument;
}

TVectorStatus ippsConvert_32s16s_Sfs(const int32_t* source, int16_t* target, int length, int scale) {
    // Doubles hold every 32-bit integer, so the only rounding is the one that adding and taking away the bias makes.
    constexpr double RoundingBias = 0x1.8p52;
    const double factor = ScaleFactor(scale);
    const auto convert = [=](int32_t x) {
        // Near 1.5 * 2^52 doubles are one apart, so adding the bias rounds to a whole number,
        // halves to even: 5 at scale 1 gives 2. The limits are whole, so rounding cannot leave
        // them again.
        return static_cast<int16_t>(std::clamp(x * factor, -32768.0, 32767.0) + RoundingBias - RoundingBias);
    };
    return Map(target, length, convert, source);
}

TVectorStatus ippsConvert_24s32f(const uint8_t* source, float* target, int length) {
    const auto loop = [=] {
        for (std::ptrdiff_t i = 0; i < length; ++i) {
            const uint8_t* bytes = source + 3 * i;
            // Lowest byte first, with the sign in the third alone: FF FF FF is 255 + 65280 - 65536
            // = -1. A float holds every 24-bit value exactly.
            target[i] = float(bytes[0] + bytes[1] * 0x100 + static_cast<int8_t>(bytes[2]) * 0x10000);
        }
    };
    return RunChecked(loop, length, source, target);
}

TVectorStatus ippsConvert_32f24s_Sfs(const float* source, uint8_t* target, int length, int scale) {
    const auto loop = [=, factor = ScaleFactor(scale)] {
        for (std::ptrdiff_t i = 0; i < length; ++i) {
            // Both limits are exact in float, as Saturate requires.
            const int32_t value = Saturate(NearestWhole(source[i] * factor), -0x1p23f, 0x1p23f - 1);
            for (int byte = 0; byte < 3; ++byte) target[3 * i + byte] = static_cast<uint8_t>(value >> (8 * byte));
        }
    };
    return RunChecked(loop, length, source, target);
}

TVectorStatus ippsRound_32f(const float* source, float* target, int length) {
    return Map(
        target, length, [](float x) { return HalvesAwayFromZero(x); }, source);
}
