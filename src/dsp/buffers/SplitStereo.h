#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace kestrin {

/// The two channels of a stereo block, side by side in one allocation.
struct TSplitStereo {
    std::span<float> Left, Right;
    std::unique_ptr<float[]> Storage;
};

/// Makes room for this many frames of silence.
void AllocSplitStereo(TSplitStereo& split, int frames);
inline void FreeSplitStereo(TSplitStereo& split) {
    split = {};
}

// The interleaved block says how many frames there are.
void Int16ToSplitStereo(std::span<const int16_t> stereo, TSplitStereo& split, float scale);
void InterleavedToSplit(std::span<const float> stereo, TSplitStereo& split);
void InterleaveSplitStereo(std::span<float> stereo, const TSplitStereo& split);

} // namespace kestrin
