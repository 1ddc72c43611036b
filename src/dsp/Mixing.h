#pragma once

// Gains for pan and stereo separation, and the kernels that apply gains to blocks. Stereo blocks are interleaved.
// A kernel's target may be its source.

#include <cstddef>
#include <span>

namespace kestrin {

/// Calls `step(i)` for every i below `count`, mostly in runs of a fixed length. A run's loop has a known trip count,
/// which the compiler vectorises whole at -O2, where it leaves a loop of unknown length scalar; the rest goes one by
/// one. Pointers that `step` captures should be `__restrict` parameters of the caller, or the compiler keeps the run
/// scalar for fear that they overlap.
template <class TStep>
[[gnu::always_inline]] inline void ForEachIndexInRuns(std::size_t count, TStep step) {
    constexpr std::size_t Run = 16;
    std::size_t i = 0;
    for (; i + Run <= count; i += Run)
        for (std::size_t j = 0; j < Run; ++j) step(i + j);
    for (; i < count; ++i) step(i);
}

/// How much of each input channel reaches each output channel, and by how much that changes every frame.
struct TStereoGains {
    float LeftToLeft = 0, RightToRight = 0, RightToLeft = 0, LeftToRight = 0;
    float RampLeftToLeft = 0, RampRightToRight = 0, RampRightToLeft = 0, RampLeftToRight = 0;

    bool Ramps() const {
        return RampLeftToLeft != 0 || RampRightToRight != 0 || RampRightToLeft != 0 || RampLeftToRight != 0;
    }
    bool CrossFeeds() const { return RightToLeft != 0 || LeftToRight != 0; }
};

/// Sets the four gains for a pan from -1 (left) to 1 (right), by the linear or the constant-power law. Half of what
/// the far side loses is folded into the near side.
void ComputePanGains(TStereoGains& gains, float pan, float volume, bool linear);

/// The same with a separation from -1 (the side signal doubled) through 0 (as it is) to 1 (mono).
void ComputeStereoGains(TStereoGains& gains, float pan, float volume, float separation, bool linear);

/// target += source * gain.
void MulAddKernel(std::span<const float> source, std::span<float> target, float gain);
/// target = source * gain.
void MulKernel(std::span<const float> source, std::span<float> target, float gain);
/// mono = (left + right) * gain.
void StereoToMonoKernel(std::span<const float> stereo, std::span<float> mono, float gain);
/// Mixes stereo frames through the gains. True when they ramp.
bool StereoGainKernel(std::span<const float> source, std::span<float> target, const TStereoGains& gains);

} // namespace kestrin
