/*
 * Setup turns the settings into phase breakpoints and slopes once, so reading the wave takes
 * comparisons and a single ramp.
 */
#include "envelope/LFOWave.h"

#include "base/Numbers.h"

#include <algorithm>

namespace kestrin {

uint32_t WrapPhase(double phase) {
    return uint32_t(Round64(phase));
}

void SetupLFOWave(TLFOWave& wave, float tension, float skew, float pulseWidth, bool bipolarTension) {
    SetTensionCurve(wave.Curve, tension);
    wave.BipolarTension = bipolarTension;

    const double width = pulseWidth;
    // At width 0 the formula would round to 2^32 as a float and wrap to 0, an empty wave.
    wave.WaveEnd = width <= 0 ? UINT32_MAX : WrapPhase(float((1 - width) * PhaseCycle - 1));

    const double turn = (float((1 - width) / 2) - skew * (1 - std::abs(width))) * PhaseCycle;
    // Keeping the turn at 1 or more stops `RiseEnd`, a divisor below, from being 0. With width
    // -0.5 and no skew the fall starts at 0.75 of a cycle and the rise ends at 0.25.
    const double fallStart = std::max(std::min(turn, wave.WaveEnd - 1.0), 1.0);
    wave.FallStart = WrapPhase(fallStart);
    wave.RiseEnd = width >= 0 ? wave.FallStart : std::max(WrapPhase(fallStart + width * PhaseCycle), 1u);

    wave.RiseScale = float(2.0 / wave.RiseEnd);
    wave.FallScale = float(2.0 / std::max(wave.WaveEnd - wave.FallStart, 1u));
}

float TLFOWave::ValueAt(uint32_t phase) const {
    if (phase > WaveEnd) return 1;
    if (phase >= RiseEnd && phase < FallStart) return -1;

    const double ramp = phase < RiseEnd ? 1 - double(phase) * RiseScale : double(phase - FallStart) * FallScale - 1;
    if (BipolarTension) return float(2 * Curve.ValueAt((ramp + 1) / 2) - 1);
    // Bending the magnitude and restoring the sign keeps the zero crossing in place.
    return float(std::copysign(Curve.ValueAt(std::abs(ramp)), ramp));
}

} // namespace kestrin
