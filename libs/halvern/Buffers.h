#pragma once

// What the cores share: the input they have been fed, and the windowed sinc that reads between frames.

#include "halvern/Fourier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace halvern {

/// What the library takes of an input value: silence for NaN and infinities, and nothing louder than `LoudestInput`,
/// so that no sum, square or phase of the state behind it can overflow.
inline constexpr float LoudestInput = 65536.0f;
inline float SafeInput(float value) {
    return std::isfinite(value) ? std::clamp(value, -LoudestInput, LoudestInput) : 0.0f;
}

/// The last guard on what leaves the library: a frame that is not finite is silence.
inline void SilenceNonFinite(float* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) values[i] = 0.0f;
}

/// The newest input of each channel, from `Base` up to `End`, in room for `Capacity` frames.
class TInputWindow {
public:
    TInputWindow(int channels, int capacity) : FChannels(size_t(channels)), FCapacity(capacity) {
        for (TFloats& channel : FChannels) channel.Resize(size_t(capacity));
    }

    int64_t Base() const { return FBase; }
    int64_t End() const { return FEnd; }
    int Capacity() const { return FCapacity; }
    /// The digital silence that ends what the last `Append` took. Callers fill the tail of their last call with
    /// silence, so where no call follows it is padding, not input to stretch.
    int64_t TrailingSilence() const { return FTrailingSilence; }

    void Clear() {
        for (TFloats& channel : FChannels) channel.Zero();
        FBase = FEnd = FTrailingSilence = 0;
    }

    /// Silence outside what is kept.
    float At(int channel, int64_t frame) const {
        return frame < FBase || frame >= FEnd ? 0.0f : FChannels[size_t(channel)][size_t(frame - FBase)];
    }

    /// The kept frames of a channel from `frame` on, which must lie from `Base` to `End`.
    const float* Frames(int channel, int64_t frame) const {
        return FChannels[size_t(channel)].Data() + (frame - FBase);
    }

    /// Takes as many frames as there is room for, each made safe.
    void Append(float* const* inputs, int frames) {
        const int taken = int(std::min<int64_t>(frames, FCapacity - (FEnd - FBase)));
        for (size_t c = 0; c < FChannels.size(); ++c)
            std::transform(inputs[c], inputs[c] + taken, FChannels[c].Data() + (FEnd - FBase), SafeInput);
        FEnd += taken;
        FTrailingSilence = 0;
        while (FTrailingSilence < taken && IsSilent(FEnd - 1 - FTrailingSilence)) ++FTrailingSilence;
    }

    /// Lets go of the frames before `frame`.
    void DropBefore(double frame) {
        const int64_t drop = std::min(std::max<int64_t>(int64_t(std::floor(frame)), FBase), FEnd) - FBase;
        if (drop <= 0) return;
        for (TFloats& channel : FChannels) std::copy_n(channel.Data() + drop, FEnd - FBase - drop, channel.Data());
        FBase += drop;
    }

private:
    bool IsSilent(int64_t frame) const {
        return std::all_of(FChannels.begin(), FChannels.end(),
                           [&](const TFloats& channel) { return channel[size_t(frame - FBase)] == 0.0f; });
    }

    std::vector<TFloats> FChannels;
    int FCapacity;
    int64_t FBase = 0, FEnd = 0, FTrailingSilence = 0;
};

/// A Blackman-windowed sinc with `halfLength` taps a side, cut off at `cutoff` of the Nyquist frequency, tabled at
/// `phases` + 1 fractional positions: the taps of phase p start at p x 2 x halfLength.
inline void FillSincKernel(std::vector<float>& kernel, int halfLength, int phases, double cutoff) {
    constexpr double Pi = std::numbers::pi;
    kernel.resize(size_t(2 * halfLength) * size_t(phases + 1));
    for (int phase = 0; phase <= phases; ++phase)
        for (int tap = 0; tap < 2 * halfLength; ++tap) {
            const double x = tap - halfLength + 1 - double(phase) / phases;
            const double t = x / halfLength;
            const double window = std::abs(t) >= 1 ? 0 : 0.42 + 0.5 * std::cos(Pi * t) + 0.08 * std::cos(2 * Pi * t);
            const double arg = Pi * cutoff * x;
            kernel[size_t(phase) * size_t(2 * halfLength) + size_t(tap)] =
                float(cutoff * (x == 0 ? 1 : std::sin(arg) / arg) * window);
        }
}

} // namespace halvern
