/*
 * Allocates a split stereo block and copies frames between it and interleaved blocks. Allocation
 * comes first: the copies check no sizes, so both channels must hold at least the frames of the
 * interleaved block.
 */
#include "dsp/buffers/SplitStereo.h"

namespace kestrin {

void AllocSplitStereo(TSplitStereo& split, int frames) {
    const auto count = std::size_t(frames);
    // The array form sets every float to 0. Storage from an earlier call is freed here, which
    // invalidates copies of the old spans.
    split.Storage = std::make_unique<float[]>(2 * count);
    split.Left = {split.Storage.get(), count};
    split.Right = {split.Storage.get() + count, count};
}

void Int16ToSplitStereo(std::span<const int16_t> stereo, TSplitStereo& split, float scale) {
    for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
        split.Left[i] = stereo[2 * i] * scale;
        split.Right[i] = stereo[2 * i + 1] * scale;
    }
}

void InterleavedToSplit(std::span<const float> stereo, TSplitStereo& split) {
    for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
        split.Left[i] = stereo[2 * i];
        split.Right[i] = stereo[2 * i + 1];
    }
}

void InterleaveSplitStereo(std::span<float> stereo, const TSplitStereo& split) {
    for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
        stereo[2 * i] = split.Left[i];
        stereo[2 * i + 1] = split.Right[i];
    }
}

} // namespace kestrin
