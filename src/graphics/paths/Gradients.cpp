#include "graphics/paths/Gradients.h"

namespace kestrin {
namespace {

/// Below this an exponential curve is a straight line, and its formula divides nothing by nothing.
constexpr double FlattestExponential = 1e-6;
constexpr double SteepestCurve = 100;

/// Fills `ramp` with positions from 0 to 1.
void BuildRamp(std::span<float> ramp, double curve, TGradientShape shape) {
    const double step = ramp.size() > 1 ? 1.0 / static_cast<double>(ramp.size() - 1) : 0;
    const int count = static_cast<int>(ramp.size());
    if ((shape & gsExponential) && std::fabs(curve) > FlattestExponential) {
        const double ratio = std::exp(4 * curve * step), scale = 1 / (1 - std::exp(4 * curve));
        double power = 1;
        for (float& position : ramp) {
            position = static_cast<float>((1 - power) * scale);
            power *= ratio;
        }
    } else {
        const auto bend = [amount = std::fabs(curve)](double x) { return x + amount * (x * x * x - x); };
        for (int i = 0; i < count; ++i)
            ramp[i] = static_cast<float>(curve < 0 ? 1 - bend(1 - i * step) : bend(i * step));
    }
    if (shape & gsEased)
        for (float& position : ramp) position = Sqr(position * (position - 2));
}

__m128 ToLanes(const TGradientColor& color) {
    const auto lane = [](double channel) {
        return static_cast<float>(Clamp(channel, -1e6, 1e6) * TGradientEntry::Unit);
    };
    return _mm_setr_ps(lane(color.Blue), lane(color.Green), lane(color.Red), lane(color.Alpha));
}

} // namespace

void BuildGradientTable(std::span<TGradientEntry> entries, const TGradientColor& from, const TGradientColor& to,
                        float curve, TGradientShape shape) {
    std::array<float, GradientSize> positions;
    const auto ramp = std::span(positions).first(std::min(entries.size(), positions.size()));
    BuildRamp(ramp, Clamp<double>(curve, -SteepestCurve, SteepestCurve), shape);

    // Nearly every control builds a table or two whenever it paints, so the four channels go together.
    const __m128 start = ToLanes(from), delta = ToLanes(to) - start;
    for (size_t i = 0; i < ramp.size(); ++i) {
        const __m128i rounded = _mm_cvtps_epi32(start + delta * _mm_set1_ps(ramp[i]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&entries[i]), _mm_packs_epi32(rounded, rounded));
    }
}

} // namespace kestrin
