/*
 * Fills blocks with a triangle, a bump or an exponential curve, each value computed directly or
 * from the one before.
 */
#include "dsp/buffers/Shapes.h"

#include <cmath>

namespace kestrin {

namespace {

/// x - trunc(x) without a call into the run-time library.
float Fraction(float x) {
    constexpr float NoFractionBits = 0x1p23f;
    // Floats from 2^23 up have no fraction, so 0 stands in for them. That also keeps the
    // conversion to int in range.
    const float small = std::abs(x) < NoFractionBits ? x : 0;
    return small - float(int(small));
}

} // namespace

void FillTriangleFromPhases(std::span<const float> phases, std::span<float> target, float frequency, float amplitude) {
    for (std::size_t i = 0; i < phases.size(); ++i)
        target[i] = std::abs(2 * Fraction(phases[i] * frequency) - 1) * amplitude;
}

void FillBumpWindow(std::span<const float> positions, std::span<float> target) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const float x = positions[i];
        target[i] = x * x * ((x - 2) * (x - 2));
    }
}

float FillExpCurve(std::span<float> values, float start, float ratio) {
    for (float& value : values) {
        // A start of 1 and a ratio of 0.5 give 0, 0.5 and 0.75, and three values answer 0.125.
        value = 1 - start;
        start *= ratio;
    }
    return start;
}

} // namespace kestrin
