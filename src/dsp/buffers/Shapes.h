#pragma once

#include <span>

namespace kestrin {

/// |2 frac(phase * frequency) - 1| * amplitude for each phase.
void FillTriangleFromPhases(std::span<const float> phases, std::span<float> target, float frequency, float amplitude);

/// A smooth bump over 0..2, of height 1 at 1, read at each position.
void FillBumpWindow(std::span<const float> positions, std::span<float> target);

/// 1 - start * ratio^i. Answers the `start` that continues the curve.
float FillExpCurve(std::span<float> values, float start, float ratio);

} // namespace kestrin
