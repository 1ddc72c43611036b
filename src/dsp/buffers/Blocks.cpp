/*
 * Converts, scans and limits blocks of samples in single passes that allocate nothing and keep no
 * state between calls. The two scans over a whole block compare bit patterns with the sign
 * cleared. There a NaN ranks above infinity, so each scan settles for itself what a NaN means.
 */
#include "dsp/buffers/Blocks.h"

#include "dsp/Constants.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

/// Magnitudes order as these integers do, and integer maxima vectorise where float ones do not.
int32_t MagnitudeBits(float x) {
    return std::bit_cast<int32_t>(x) & 0x7FFFFFFF;
}

} // namespace

void FloatToInt16Scaled(std::span<const float> source, std::span<int16_t> target, float scale) {
    // The addition rounds to a whole number and leaves it, in two's complement, in the low bits.
    constexpr float RoundingBias = 0x1.8p23f;
    // A product of -3 gives the bits 0x4B3FFFFD, whose low half 0xFFFD is -3 again. 40000 would
    // wrap to -25536.
    for (std::size_t i = 0; i < source.size(); ++i)
        target[i] = int16_t(std::bit_cast<int32_t>(source[i] * scale + RoundingBias));
}

void Int16ToFloatScaled(std::span<const int16_t> source, std::span<float> target, float scale) {
    for (std::size_t i = 0; i < source.size(); ++i) target[i] = source[i] * scale;
}

void MonoToStereoInPlace(std::span<float> stereo) {
    // Runs from the last frame down, because frame i is written at 2i and 2i + 1, at or above
    // where it is read. Going up, frame 1 would overwrite the mono values 2 and 3 before their
    // turn.
    for (std::size_t i = stereo.size() / 2; i-- > 0;) stereo[2 * i] = stereo[2 * i + 1] = stereo[i];
}

void MulStereoByGains(std::span<const float> source, std::span<float> target, std::span<const float> gains) {
    for (std::size_t i = 0; i < source.size() / 2; ++i) {
        target[2 * i] = source[2 * i] * gains[i];
        target[2 * i + 1] = source[2 * i + 1] * gains[i];
    }
}

float PeakAbs(std::span<const float> values) {
    int32_t peak = 0;
    // A NaN is the one value unequal to itself; it counts as 0 and cannot become the peak.
    for (const float value : values) peak = std::max(peak, value == value ? MagnitudeBits(value) : 0);
    return std::bit_cast<float>(peak);
}

void StereoPeakPerFrame(std::span<const float> stereo, std::span<float> peaks) {
    for (std::size_t i = 0; i < stereo.size() / 2; ++i)
        peaks[i] = std::max(std::abs(stereo[2 * i]), std::abs(stereo[2 * i + 1]));
}

bool AllWithin(std::span<const float> values, float limit) {
    return std::ranges::all_of(values, [bound = MagnitudeBits(limit)](float x) { return MagnitudeBits(x) <= bound; });
}

void MinInPlace(std::span<const float> source, std::span<float> target) {
    for (std::size_t i = 0; i < source.size(); ++i) target[i] = std::min(source[i], target[i]);
}

void ClampAbs(std::span<float> values, float ceiling) {
    // A NaN fails the comparison, so it too comes out as the ceiling with its sign.
    for (float& value : values) value = std::abs(value) <= ceiling ? value : std::copysign(ceiling, value);
}

void FlushTinyValues(std::span<double> values) {
    for (double& value : values) value = std::abs(value) < DenormalThreshold ? 0 : value;
}

} // namespace kestrin
