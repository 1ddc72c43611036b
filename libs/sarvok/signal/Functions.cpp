// Elementary functions, as series without branches so that the loops vectorise. The run-time library's are several
// times slower on Windows. All are good to a few units in the last place, whatever accuracy their name settles for.

#include "sarvok/signal/Loops.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <numbers>

using namespace kestrin::sarvok;

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float PiF = std::numbers::pi_v<float>;

/// The polynomial with these coefficients, lowest power first.
template <class T, class... Higher>
T Polynomial(T x, double lowest, Higher... higher) {
    if constexpr (sizeof...(higher) == 0)
        return T(lowest);
    else
        return T(lowest) + x * Polynomial(x, higher...);
}

float PowerOfTwo(int32_t exponent) {
    return std::bit_cast<float>((exponent + 127) << 23);
}

float Exp(float x) {
    // ln 2 in two parts, the first short enough for its multiples to be exact.
    constexpr float Ln2High = 0.693359375f, Ln2Low = -2.12194440e-4f;
    const float raised = x > -105.0f ? x : -105.0f;
    const float limited = raised < 89.0f ? raised : 89.0f;
    const float octaves = NearestWhole(limited * std::numbers::log2e_v<float>);
    const float rest = limited - octaves * Ln2High - octaves * Ln2Low;
    const float series = Polynomial(rest, 1.0, 1.0, 1.0 / 2, 1.0 / 6, 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040);
    // Two factors, because the exponent alone may lie outside the range of a float.
    const auto exponent = static_cast<int32_t>(octaves);
    const float result = series * PowerOfTwo(exponent / 2) * PowerOfTwo(exponent - exponent / 2);
    return x == x ? result : x;
}

float Ln(float x) {
    // x = mantissa * 2^exponent with the mantissa between the root of 1/2 and the root of 2.
    constexpr uint32_t RootOfHalfBits = 0x3F3504F3, MantissaMask = 0x007FFFFF;
    const bool denormal = x < std::numeric_limits<float>::min();
    const uint32_t offset = std::bit_cast<uint32_t>(denormal ? x * 0x1p24f : x) - RootOfHalfBits;
    const float exponent = float(static_cast<int32_t>(offset) >> 23) - (denormal ? 24.0f : 0.0f);
    const float mantissa = std::bit_cast<float>((offset & MantissaMask) + RootOfHalfBits);

    const float s = (mantissa - 1) / (mantissa + 1);
    const float result =
        s * Polynomial(s * s, 2.0, 2.0 / 3, 2.0 / 5, 2.0 / 7, 2.0 / 9) + exponent * std::numbers::ln2_v<float>;
    const float outsideDomain = x == 0 ? -Infinity : NotANumber;
    return x > 0 ? (x < Infinity ? result : x) : outsideDomain;
}

float Atan2(float y, float x) {
    constexpr float TanOfEighthPi = 0.41421356f;
    const float across = std::abs(x), up = std::abs(y);
    const float small = up < across ? up : across, large = up < across ? across : up;
    const float diagonal = large == 0 ? 0.0f : 1.0f; // Stands in for 0/0 and for infinity/infinity.
    const float ratio = small == large ? diagonal : small / large;

    const bool upperHalf = ratio > TanOfEighthPi;
    const float t = upperHalf ? (ratio - 1) / (ratio + 1) : ratio;
    const float series =
        t * Polynomial(t * t, 1.0, -1.0 / 3, 1.0 / 5, -1.0 / 7, 1.0 / 9, -1.0 / 11, 1.0 / 13, -1.0 / 15);
    const float inOctant = upperHalf ? PiF / 4 + series : series;
    const float inQuadrant = up > across ? PiF / 2 - inOctant : inOctant;
    return std::copysign(std::bit_cast<int32_t>(x) < 0 ? PiF - inQuadrant : inQuadrant, y);
}

/// Up to here multiples of the leading parts of pi are exact.
constexpr double SineSeriesLimit = 1e6;

double Sin(double x) {
    constexpr double PiHigh = 0x1.921fb544p+1, PiMiddle = 0x1.0b4611a6p-33, PiLow = 0x1.3198a2e037073p-68;
    constexpr double RoundingBias = 0x1.8p52;
    const double biased = x * std::numbers::inv_pi + RoundingBias;
    const double halfTurns = biased - RoundingBias;
    const double r = x - halfTurns * PiHigh - halfTurns * PiMiddle - halfTurns * PiLow;
    const double series = r + r * r * r *
                                  Polynomial(r * r, -1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800,
                                             1.0 / 6227020800, -1.0 / 1307674368000, 1.0 / 355687428096000,
                                             -1.0 / 121645100408832000.0, 1.0 / 51090942171709440000.0);
    // An odd number of half turns, the lowest bit of the biased count, changes the sign.
    return std::bit_cast<double>(std::bit_cast<uint64_t>(series) ^ (std::bit_cast<uint64_t>(biased) << 63));
}

} // namespace

TVectorStatus ippsSqrt_32f_A21(const float* source, float* target, int length) {
    return Map(
        target, length, [](float x) { return std::sqrt(x); }, source);
}

TVectorStatus ippsSqrt_32f_A11(const float* source, float* target, int length) {
    return ippsSqrt_32f_A21(source, target, length);
}

TVectorStatus ippsExp_32f_A11(const float* source, float* target, int length) {
    return Map(
        target, length, [](float x) { return Exp(x); }, source);
}

TVectorStatus ippsExp_32f_I(float* values, int length) {
    return ippsExp_32f_A11(values, values, length);
}

TVectorStatus ippsLn_32f_A11(const float* source, float* target, int length) {
    return Map(
        target, length, [](float x) { return Ln(x); }, source);
}

TVectorStatus ippsLog10_32f_A11(const float* source, float* target, int length) {
    return Map(
        target, length, [](float x) { return Ln(x) * std::numbers::log10e_v<float>; }, source);
}

TVectorStatus ippsAtan_32f_A11(const float* source, float* target, int length) {
    return Map(
        target, length, [](float x) { return Atan2(x, 1); }, source);
}

TVectorStatus ippsAtan2_32f_A21(const float* y, const float* x, float* target, int length) {
    return Map(
        target, length, [](float up, float across) { return Atan2(up, across); }, y, x);
}

TVectorStatus ippsSin_64f_A50(const double* source, double* target, int length) {
    int64_t beyondSeries = 0;
    const auto count = [=, &beyondSeries] {
        beyondSeries = std::count_if(source, source + length, [](double x) { return std::abs(x) > SineSeriesLimit; });
    };
    RunChecked(count, length, source);
    if (beyondSeries > 0)
        return Map(
            target, length, [](double x) { return std::sin(x); }, source);
    return Map(
        target, length, [](double x) { return Sin(x); }, source);
}
