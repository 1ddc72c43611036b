#pragma once

#include "envelope/Tension.h"

#include <cstdint>

namespace kestrin {

/// One cycle of an LFO in phase units: a 32-bit phase wraps exactly once a cycle.
inline constexpr double PhaseCycle = 4294967296.0;

/// A triangle wave that skew, pulse width and tension bend into saws, pulses and sine-like shapes.
///
/// The cycle runs from +1 down to -1 at `RiseEnd`, rests there until `FallStart`, climbs back to +1 at `WaveEnd` and
/// rests again. "Rise" and "fall" in the names describe the mirrored wave.
struct TLFOWave {
    float RiseScale = 0;
    float FallScale = 0;
    TTensionCurve Curve;
    uint32_t FallStart = 0;
    uint32_t RiseEnd = 0;
    uint32_t WaveEnd = 0;
    bool BipolarTension = false; ///< The tension bends the whole swing instead of each half on its own.

    /// The wave's level, -1..1.
    float ValueAt(uint32_t phase) const;
    /// The phase at which the wave crosses 0 upwards; an LFO starts there.
    uint32_t MidPhase() const { return ((WaveEnd - FallStart) >> 1) + FallStart + 1; }
};

/// Skew is -0.5..0.5. Pulse width is -1..1: above 0 the wave rests at the top, below 0 at the bottom.
void SetupLFOWave(TLFOWave& wave, float tension, float skew, float pulseWidth, bool bipolarTension);

/// Rounds a phase of any size and sign and wraps it into one cycle.
uint32_t WrapPhase(double phase);

} // namespace kestrin
