#pragma once

// What the phase vocoder's frames know of a Hann window's spectrum, and of phases, in the units the core works in:
// bins and radians.

#include <cmath>
#include <numbers>

namespace halvern {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float TwoPi = 2 * Pi;

/// The magnitude of a Hann window's spectrum `d` bins from its centre, against that at the centre.
inline float HannLobe(float d) {
    const float x = std::abs(d);
    if (x < 1e-4f) return 1;
    if (std::abs(x - 1) < 1e-4f) return 0.5f;
    return std::abs(std::sin(Pi * x) / (Pi * x * (1 - x * x)));
}

/// A Hann window's spectrum `d` bins from the frequency of the sinusoid it holds, against that at the frequency, with
/// its sign: positive over the main lobe, negative over the first side lobes.
inline float SignedHannLobe(float d) {
    const float x = std::abs(d);
    if (x < 1e-4f) return 1;
    if (std::abs(x - 1) < 1e-4f) return 0.5f;
    return std::sin(Pi * x) / (Pi * x * (1 - x * x));
}

/// The phase brought within a half turn of 0.
inline float PrincipalArgument(float phase) {
    return phase - TwoPi * std::nearbyint(phase * (1 / TwoPi));
}

} // namespace halvern
