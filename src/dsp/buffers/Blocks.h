#pragma once

// Conversions, scans and limits over blocks of values. The source says how many values there are; a target holds at
// least as many. Stereo blocks are interleaved.

#include <bit>
#include <cstdint>
#include <span>

namespace kestrin {

/// Rounds halves to even and does not saturate: limit the values first.
void FloatToInt16Scaled(std::span<const float> source, std::span<int16_t> target, float scale);
void Int16ToFloatScaled(std::span<const int16_t> source, std::span<float> target, float scale);

/// Spreads the mono values in the first half of `stereo` over the whole of it.
void MonoToStereoInPlace(std::span<float> stereo);
/// Both channels of each frame times that frame's gain.
void MulStereoByGains(std::span<const float> source, std::span<float> target, std::span<const float> gains);

/// The largest magnitude; 0 for no values.
float PeakAbs(std::span<const float> values);
/// The larger magnitude of each frame.
void StereoPeakPerFrame(std::span<const float> stereo, std::span<float> peaks);
/// No magnitude exceeds that of `limit`. A NaN exceeds every limit.
bool AllWithin(std::span<const float> values, float limit);

/// The maximum of two values that are not negative, by an integer comparison.
inline float MaxByBits(float a, float b) {
    return std::bit_cast<int32_t>(a) > std::bit_cast<int32_t>(b) ? a : b;
}

/// Lowers each target value to the source's.
void MinInPlace(std::span<const float> source, std::span<float> target);
/// Limits the magnitudes to `ceiling`, keeping the signs.
void ClampAbs(std::span<float> values, float ceiling);
/// Zeroes the magnitudes below `DenormalThreshold`.
void FlushTinyValues(std::span<double> values);

} // namespace kestrin
