/*
 * Walks each channel from inside the block out to its edge, subtracting a follower that speeds up
 * on the way and fading the last frames. A signed stride lets one loop serve both the start and
 * the end.
 */
#include "dsp/buffers/EdgeSmoothing.h"

#include "base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrin {

namespace {

constexpr double StartSeconds = 0.005, EndSeconds = 0.04, FadeSeconds = 0.001;

/// How many times faster the follower is at the edge than where it starts.
constexpr double FollowerRange = 22050;

/// `inwards` is the distance from one value to the next one further from the edge.
void SmoothChannel(float* edge, std::ptrdiff_t inwards, int frames, int length, double rate) {
    int silent = 0;
    while (silent < frames && edge[silent * inwards] == 0) ++silent;
    const int count = std::min(length, frames - silent);
    if (count <= 0) return;

    const int fadeLength = std::min(Round(rate * FadeSeconds), count);
    const double growth = std::pow(FollowerRange, 1.0 / count);
    // The speed grows from 2 / rate by `FollowerRange` in all. At 44100 Hz it reaches 1 on the
    // edge frame, where the follower equals the value and nothing is left; higher speeds are
    // capped at 1.
    double speed = 2 / rate, follower = 0;
    for (int remaining = count - 1; remaining >= 0; --remaining) {
        float& value = edge[(silent + remaining) * inwards];
        speed *= growth;
        follower += std::min(speed, 1.0) * (value - follower);
        // With a fade of 3 frames the factors are about 0.85, 0.5 and 0.15, the last on the edge
        // frame itself.
        const int faded = fadeLength - remaining;
        const double fade = faded > 0 ? (std::cos(faded * std::numbers::pi / (fadeLength + 1)) + 1) / 2 : 1;
        value = float((value - follower) * fade);
    }
}

} // namespace

void SmoothBufferEdge(std::span<float> values, double rate, int channels, bool atEnd, float scale) {
    const int frames = int(values.size() / channels);
    if (frames == 0) return;
    const int length = Round(rate * (atEnd ? EndSeconds : StartSeconds) * scale);
    float* const edge = atEnd ? &values[std::size_t(frames - 1) * channels] : values.data();
    for (int c = 0; c < channels; ++c) SmoothChannel(edge + c, atEnd ? -channels : channels, frames, length, rate);
}

} // namespace kestrin
