/*
 * Keeps a sliding maximum without rescanning the window: Follow joins the peak of the current lap
 * round the ring with the maxima stored from the last lap.
 */
#include "dsp/filters/PeakLookahead.h"

#include "dsp/buffers/Blocks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kestrin {

void TPeakLookahead::Reset() {
    std::ranges::fill(FRing, 0.0f);
    FWriteIndex = 0;
    FLapPeak = 0;
}

void TPeakLookahead::SetLength(int length) {
    length = std::max(length, 1);
    if (length == Length()) return;
    FRing.resize(length);
    Reset();
}

void TPeakLookahead::ProcessAbs(std::span<const float> source, std::span<float> target) {
    for (std::size_t i = 0; i < source.size(); ++i) target[i] = Follow(std::abs(source[i]));
}

void TPeakLookahead::ProcessMax(std::span<const float> stereo, std::span<float> target) {
    StereoPeakPerFrame(stereo, target);
    for (float& value : target.first(stereo.size() / 2)) value = Follow(value);
}

float TPeakLookahead::Follow(float magnitude) {
    FRing[FWriteIndex++] = magnitude;
    FLapPeak = std::max(FLapPeak, magnitude);
    if (FWriteIndex == FRing.size()) {
        // Running maxima from the end backwards: 5, 1, 2 becomes 5, 2, 2. A following 3 replaces
        // the 5 and is compared with the 2 at the write index, which covers the 1 and 2 still in
        // the window.
        std::partial_sum(FRing.rbegin(), FRing.rend(), FRing.rbegin(), [](float a, float b) { return std::max(a, b); });
        FWriteIndex = 0;
        FLapPeak = 0;
    }
    return std::max(FLapPeak, FRing[FWriteIndex]);
}

} // namespace kestrin
