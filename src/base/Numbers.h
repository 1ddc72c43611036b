#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>
#include <limits>
#include <numbers>

namespace kestrin {

inline constexpr int MaxInt = std::numeric_limits<int>::max();
inline constexpr int MinInt = std::numeric_limits<int>::min();
inline constexpr double Pi = std::numbers::pi;
inline constexpr double InvSqrt2 = 1 / std::numbers::sqrt2;
inline constexpr double InvSqrt3 = std::numbers::inv_sqrt3;

/// Raises `value` to `low`, then lowers it to `high`. Unlike std::clamp it allows crossed limits, and NaN gives `low`.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    const T raised = value > low ? value : low;
    return raised < high ? raised : high;
}

// Floats become integers only through these. All of them saturate, and turn NaN into the lowest integer.

/// To the nearest integer, halves to even.
inline int Round(double x) {
    return _mm_cvtsd_si32(_mm_set_sd(Clamp(x, MinInt, MaxInt)));
}

inline int64_t Round64(double x) {
    constexpr double Limit = 0x1p63 - 1024;
    return _mm_cvtsd_si64(_mm_set_sd(Clamp(x, -Limit, Limit)));
}

/// Towards zero.
inline int Trunc(double x) {
    return static_cast<int>(Clamp(x, MinInt, MaxInt));
}

inline int64_t Trunc64(double x) {
    constexpr double Limit = 0x1p63 - 1024;
    return static_cast<int64_t>(Clamp(x, -Limit, Limit));
}

inline int FloorToInt(double x) {
    const int truncated = Trunc(x);
    return truncated - (x < truncated && truncated > MinInt);
}

inline int CeilToInt(double x) {
    const int truncated = Trunc(x);
    return truncated + (x > truncated && truncated < MaxInt);
}

/// Just under a half: the largest float below 0.5.
inline constexpr double PixelRoundingBias = 0.4999999701976776;

/// How sizes become pixels: down (or up) to a whole number, forgiving an error of 3e-8.
inline int RoundDown(double x) {
    return Round(x - PixelRoundingBias);
}
inline int RoundUp(double x) {
    return Round(x + PixelRoundingBias);
}

/// What is left after `Trunc`, with the sign of `x`.
inline double Frac(double x) {
    return x - std::trunc(x);
}

template <class T>
constexpr int Sign(T x) {
    return (x > 0) - (x < 0);
}

template <class T>
constexpr T Sqr(T x) {
    return x * x;
}

constexpr bool InRange64(int64_t value, int64_t low, int64_t high) {
    return low <= value && value <= high;
}
constexpr int64_t MinInt64(int64_t a, int64_t b) {
    return std::min(a, b);
}
constexpr int64_t ClampInt64(int64_t value, int64_t low, int64_t high) {
    return Clamp(value, low, high);
}

/// Narrows to 32 bits, saturating.
constexpr int SaturateToInt(int64_t value) {
    return static_cast<int>(ClampInt64(value, MinInt, MaxInt));
}

/// a * b / c with a 128-bit product, truncated towards zero. A divisor of 0 gives 0.
constexpr int64_t MulDiv64(int64_t a, int64_t b, int64_t c) {
    return c == 0 ? 0 : static_cast<int64_t>(__extension__ static_cast<__int128>(a) * b / c);
}

/// (a * b + c / 2) / c with a 128-bit product. A divisor of 0 gives 0.
constexpr int64_t MulDivRound64(int64_t a, int64_t b, int64_t c) {
    return c == 0 ? 0 : static_cast<int64_t>((__extension__ static_cast<__int128>(a) * b + c / 2) / c);
}

/// a * b / c to the nearest integer, halves away from zero: how bounds are scaled. A divisor of 0 gives 0.
constexpr int MulDivNearest(int a, int b, int c) {
    if (c == 0) return 0;
    const int64_t product = int64_t{a} * b;
    return SaturateToInt((product + ((product < 0) == (c < 0) ? c / 2 : -(c / 2))) / c);
}

constexpr uint32_t DivMod32(uint32_t a, uint32_t b, uint32_t& rest) {
    rest = a % b;
    return a / b;
}

constexpr int64_t ShiftRight64(int64_t value, int count) {
    return value >> (count & 63);
}

constexpr float MinSingle(float a, float b) {
    return a < b ? a : b;
}
constexpr float Min3Single(float a, float b, float c) {
    return std::min({a, b, c});
}
constexpr float Max3Single(float a, float b, float c) {
    return std::max({a, b, c});
}

inline void SinCosSingle(float angle, float& sine, float& cosine) {
    sine = std::sin(angle);
    cosine = std::cos(angle);
}

/// atan2(a, b) turned by three quarters of a circle, in 0..2 pi.
inline float VectorAngle(float a, float b) {
    constexpr float FullCircle = 6.2831855f;
    const auto angle = static_cast<float>(std::atan2(double{a}, double{b}) + 1.5 * Pi);
    return angle > FullCircle ? angle - FullCircle : angle;
}

} // namespace kestrin
