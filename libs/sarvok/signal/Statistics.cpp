// Entries that reduce a vector to a figure.

#include "sarvok/signal/Loops.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>

using namespace kestrin::sarvok;

namespace {

/// Hands the values to `visit(lane, value)` in turns of `Lanes`; results kept per lane then sit in vector registers.
template <std::ptrdiff_t Lanes, class T, class Visit>
void VisitInLanes(const T* source, std::ptrdiff_t length, Visit visit) {
    // With 16 lanes and 35 values, two full turns cover 32 values and the last 3 all go to lane 0.
    // A visitor must therefore accept several values in one lane and none in others.
    std::ptrdiff_t i = 0;
    for (; i + Lanes <= length; i += Lanes) {
#pragma GCC unroll 1
        for (std::ptrdiff_t lane = 0; lane < Lanes; ++lane) visit(lane, source[i + lane]);
    }
    for (; i < length; ++i) visit(0, source[i]);
}

// A NaN fails both comparisons and is passed over. If a float vector holds nothing but NaNs, the
// starting values come out: minimum +infinity, maximum -infinity.
template <class T>
TVectorStatus MinMax(const T* source, int length, T* minimum, T* maximum) {
    using Limits = std::numeric_limits<T>;
    const auto loop = [=] {
        constexpr std::ptrdiff_t Lanes = 64 / sizeof(T);
        std::array<T, Lanes> lows, highs;
        // Lanes that receive no value keep their start, so it must lose against any real value:
        // for int16_t that is 32767 here and -32768 for the highs.
        lows.fill(Limits::has_infinity ? Limits::infinity() : Limits::max());
        highs.fill(Limits::has_infinity ? T(-Limits::infinity()) : Limits::lowest());
        VisitInLanes<Lanes>(source, length, [&](std::ptrdiff_t lane, T x) {
            lows[lane] = x < lows[lane] ? x : lows[lane];
            highs[lane] = x > highs[lane] ? x : highs[lane];
        });
        *minimum = std::ranges::min(lows);
        *maximum = std::ranges::max(highs);
    };
    return RunChecked(loop, length, source, minimum, maximum);
}

} // namespace

TVectorStatus ippsMinMax_16s(const int16_t* source, int length, int16_t* minimum, int16_t* maximum) {
    return MinMax(source, length, minimum, maximum);
}

TVectorStatus ippsMinMax_32f(const float* source, int length, float* minimum, float* maximum) {
    return MinMax(source, length, minimum, maximum);
}

TVectorStatus ippsMin_16s(const int16_t* source, int length, int16_t* minimum) {
    // The first element serves as the starting value. It is read inside the lambda, which runs
    // only after RunChecked has accepted the pointer and the length.
    const auto loop = [=] {
        *minimum =
            std::accumulate(source, source + length, *source, [](int16_t a, int16_t b) { return b < a ? b : a; });
    };
    return RunChecked(loop, length, source, minimum);
}

TVectorStatus ippsMax_16s(const int16_t* source, int length, int16_t* maximum) {
    const auto loop = [=] {
        *maximum =
            std::accumulate(source, source + length, *source, [](int16_t a, int16_t b) { return b > a ? b : a; });
    };
    return RunChecked(loop, length, source, maximum);
}

TVectorStatus ippsMax_32f(const float* source, int length, float* maximum) {
    // Gives MinMax a valid place for the result that is not wanted. As there, NaNs are passed
    // over, unlike in ippsMaxAbs_32f, where one NaN makes the result NaN.
    float minimum;
    return MinMax(source, length, &minimum, maximum);
}

TVectorStatus ippsMaxAbs_32f(const float* source, int length, float* maximum) {
    const auto loop = [=] {
        // Magnitudes compare as their bits do, and a NaN's bits lie above those of every number.
        constexpr uint32_t MagnitudeMask = 0x7FFFFFFF;
        constexpr std::ptrdiff_t Lanes = 16;
        // Zero is the smallest possible magnitude, so an unused lane never wins.
        std::array<uint32_t, Lanes> highs{};
        VisitInLanes<Lanes>(source, length, [&](std::ptrdiff_t lane, float x) {
            // Clearing the sign bit gives the absolute value: -2.0f is 0xC0000000 and becomes
            // 0x40000000, which is 2.0f.
            const uint32_t magnitude = std::bit_cast<uint32_t>(x) & MagnitudeMask;
            highs[lane] = magnitude > highs[lane] ? magnitude : highs[lane];
        });
        *maximum = std::bit_cast<float>(std::ranges::max(highs));
    };
    return RunChecked(loop, length, source, maximum);
}

TVectorStatus ippsSum_32f(const float* source, int length, float* sum, TVectorHint) {
    const auto loop = [=] {
        constexpr std::ptrdiff_t Lanes = 16;
        // Sums in double and rounds to float once at the end. In float, 16777216 + 1 would stay
        // 16777216. The lane count is fixed, so the order of additions, and with it the rounding,
        // does not depend on the processor.
        std::array<double, Lanes> sums{};
        VisitInLanes<Lanes>(source, length, [&](std::ptrdiff_t lane, float x) { sums[lane] += x; });
        *sum = float(std::accumulate(sums.begin(), sums.end(), 0.0));
    };
    return RunChecked(loop, length, source, sum);
}
