/*
 * Turns pan, volume and separation into a two-by-two matrix of gains, and runs blocks of samples
 * through gains. The pan law sets a level for each side, the cross-feed says how far each output
 * moves towards mono, and the two combine into the four gains. The ramp fields are left as they
 * are, so they must be set separately. Most kernels compare the two data pointers to choose
 * between an in-place loop and one whose pointers are declared not to overlap, so a target that
 * overlaps its source partly is not allowed.
 */
#include "dsp/Mixing.h"

#include "dsp/Constants.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

struct TLeftRight {
    float Left, Right;
};

// The constant-power law is scaled so that the centre gives both sides the full volume: at pan 0
// the angle is pi/4, whose cosine and sine times the square root of 2 are 1. A hard pan therefore
// lifts the near side to about 1.41 times the volume, whereas the linear law never exceeds it.
TLeftRight PanLaw(float pan, float volume, bool linear) {
    if (linear)
        return std::signbit(pan) ? TLeftRight{volume, volume * (pan + 1)} : TLeftRight{volume * (1 - pan), volume};
    const double angle = (pan + 1.0) * std::numbers::pi / 4;
    return {float(std::cos(angle) * volume * Sqrt2), float(std::sin(angle) * volume * Sqrt2)};
}

/// For each output, the fraction of the way to mono.
TLeftRight CrossFeed(float pan, float volume, float separation, TLeftRight level) {
    TLeftRight feed{0, 0};
    // The division relies on the caller having dealt with a volume of 0.
    if (pan > 0) feed.Right = 1 - level.Left / volume;
    if (pan < 0) feed.Left = 1 - level.Right / volume;
    if (separation == 0) return feed;

    // Maps 0..1 onto itself along an exponential curve, 0.5 giving about 0.31; negative
    // separations pass straight through. The sum with the pan's share is capped at 1, which is
    // full mono.
    const float merge = separation > 0 ? float((std::pow(5.0, separation) - 1) / 4) : separation;
    return {std::min(feed.Left + merge, 1.0f), std::min(feed.Right + merge, 1.0f)};
}

/// Calls `mix(frame, left, right)` for the new values of every frame.
void MixFrames(std::span<const float> source, std::span<float> target, auto mix) {
    for (std::size_t i = 0; i < source.size() / 2; ++i) {
        // Both inputs are passed by value before either output is written, so the target may be
        // the source.
        const TLeftRight mixed = mix(float(int(i)), source[2 * i], source[2 * i + 1]);
        target[2 * i] = mixed.Left;
        target[2 * i + 1] = mixed.Right;
    }
}

void Scale(const float* __restrict source, float* __restrict target, std::size_t count, float gain) {
    ForEachIndexInRuns(count, [=](std::size_t i) { target[i] = source[i] * gain; });
}

void ScaleInPlace(float* values, std::size_t count, float gain) {
    ForEachIndexInRuns(count, [=](std::size_t i) { values[i] *= gain; });
}

void ScaleAndAdd(const float* __restrict source, float* __restrict target, std::size_t count, float gain) {
    ForEachIndexInRuns(count, [=](std::size_t i) { target[i] += source[i] * gain; });
}

void ScaleAndAddInPlace(float* values, std::size_t count, float gain) {
    ForEachIndexInRuns(count, [=](std::size_t i) { values[i] += values[i] * gain; });
}

void MixToMono(const float* __restrict stereo, float* __restrict mono, std::size_t frames, float gain) {
    ForEachIndexInRuns(frames, [=](std::size_t i) { mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) * gain; });
}

} // namespace

void ComputePanGains(TStereoGains& gains, float pan, float volume, bool linear) {
    ComputeStereoGains(gains, pan, volume, 0, linear);
}

void ComputeStereoGains(TStereoGains& gains, float pan, float volume, float separation, bool linear) {
    // Keeps a volume of 0 away from the division in the cross-feed, and gives the centred case
    // exact gains, with cross gains of exactly 0 so that `CrossFeeds()` stays false.
    if (volume == 0 || (pan == 0 && separation == 0)) {
        gains.LeftToLeft = gains.RightToRight = volume;
        gains.RightToLeft = gains.LeftToRight = 0;
        return;
    }
    const TLeftRight level = PanLaw(pan, volume, linear);
    const TLeftRight feed = CrossFeed(pan, volume, separation, level);
    // Linear, pan 0.5 and volume 1: the levels are 0.5 and 1 and the right feed is 0.5, so the
    // right output takes 0.25 of the left input and 0.75 of the right.
    gains.RightToLeft = level.Left * feed.Left / 2;
    gains.LeftToLeft = level.Left * (1 - feed.Left / 2);
    gains.LeftToRight = level.Right * feed.Right / 2;
    gains.RightToRight = level.Right * (1 - feed.Right / 2);
}

// The target is the source or apart from it, which lets each case be vectorised without a test for overlap.

void MulAddKernel(std::span<const float> source, std::span<float> target, float gain) {
    // Adding a block to itself multiplies it by 1 + gain.
    if (source.data() == target.data()) return ScaleAndAddInPlace(target.data(), source.size(), gain);
    ScaleAndAdd(source.data(), target.data(), source.size(), gain);
}

void MulKernel(std::span<const float> source, std::span<float> target, float gain) {
    if (source.data() == target.data()) return ScaleInPlace(target.data(), source.size(), gain);
    Scale(source.data(), target.data(), source.size(), gain);
}

void StereoToMonoKernel(std::span<const float> stereo, std::span<float> mono, float gain) {
    // In place, each frame lands at or below where it was read, behind the reads still to come.
    if (stereo.data() != mono.data()) return MixToMono(stereo.data(), mono.data(), stereo.size() / 2, gain);
    for (std::size_t i = 0; i < stereo.size() / 2; ++i) mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) * gain;
}

bool StereoGainKernel(std::span<const float> source, std::span<float> target, const TStereoGains& gains) {
    const TStereoGains g = gains;
    // Each frame's gains come from its index, not from a running sum, so rounding errors do not
    // build up. The caller's gains still hold the values of frame 0 afterwards.
    if (g.Ramps()) {
        MixFrames(source, target, [g](float frame, float left, float right) {
            return TLeftRight{left * (g.LeftToLeft + frame * g.RampLeftToLeft) +
                                  right * (g.RightToLeft + frame * g.RampRightToLeft),
                              right * (g.RightToRight + frame * g.RampRightToRight) +
                                  left * (g.LeftToRight + frame * g.RampLeftToRight)};
        });
        return true;
    }
    // Without cross gains only the two direct ones apply. If both are 1, an in-place call has
    // nothing to do, but a separate target still needs the copy.
    if (g.CrossFeeds()) {
        MixFrames(source, target, [g](float, float left, float right) {
            return TLeftRight{left * g.LeftToLeft + right * g.RightToLeft,
                              right * g.RightToRight + left * g.LeftToRight};
        });
    } else if (g.LeftToLeft != 1 || g.RightToRight != 1 || source.data() != target.data()) {
        MixFrames(source, target, [g](float, float left, float right) {
            return TLeftRight{left * g.LeftToLeft, right * g.RightToRight};
        });
    }
    return false;
}

} // namespace kestrin
