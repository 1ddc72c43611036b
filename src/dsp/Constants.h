#pragma once

// Figures that the plug-in, the signal code and the editor share.

#include <numbers>

namespace kestrin {

/// Filters and followers flush their state to 0 at this magnitude, before it can decay into denormal numbers.
inline constexpr float DenormalThreshold = 0x1p-24f;

/// What a 16-bit value is multiplied by to read it as a float.
inline constexpr float Int16ToFloatScale = 0x1p-15f;

inline constexpr double Ln2 = std::numbers::ln2;
inline constexpr double InvLn2 = 1 / Ln2;

/// The natural logarithms of the frequency ratios of a semitone and a cent.
inline constexpr double SemitoneLog = Ln2 / 12;
inline constexpr double CentLog = Ln2 / 1200;
inline constexpr double InvSemitoneLog = 12 / Ln2;

inline constexpr float Ln3 = 1.0986122886681098f;
inline constexpr float Ln11 = 2.3978952727983707f;
inline constexpr float InvLn11 = float(1.0 / Ln11);

/// The natural logarithm of the gain of one decibel.
inline constexpr float DbLog = float(std::numbers::ln10 * 0.05);

inline constexpr float Sqrt2 = std::numbers::sqrt2_v<float>;

} // namespace kestrin
