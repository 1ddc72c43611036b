// The extremes of a sample's frames, for drawing it.

#include "audio/Hooks.h"
#include "audio/WAVSample.h"
#include "base/VectorTable.h"

#include <cstring>

namespace kestrin {

namespace {

int16_t ToHalfScale(int16_t value) {
    // 32767 becomes 16383 and -32768 becomes -16384, so the distance between two halved values
    // still fits in 16 bits.
    return int16_t(value >> 1);
}
int16_t ToHalfScale(std::floating_point auto value) {
    return int16_t(Round(Clamp(double(value) * OverviewFullScale, INT16_MIN, INT16_MAX)));
}

/// The extremes of the values at even and at odd places, which for stereo frames are the two channels.
template <class T>
std::array<TMinMax, 2> ScanAlternating(const T* values, int count) {
    // Eight lanes of 16-bit integers, four of floats or two of doubles. The number is even in all
    // three cases, so a lane's parity tells the channel throughout.
    typedef T TLanes __attribute__((vector_size(16)));
    constexpr int Lanes = sizeof(TLanes) / sizeof(T);
    const auto widen = [](auto& low, auto& high, auto value) {
        // A NaN compares false under IEEE rules and so leaves both extremes as they were.
        low = value < low ? value : low;
        high = value > high ? value : high;
    };

    // Two sets of lanes, so that one comparison need not wait for the one before.
    TLanes lows[2], highs[2];
    // The lows start at the top and the highs at the bottom, so that the first value replaces
    // both. A side that gets no value, such as the odd one for a single mono frame, stays reversed
    // like this.
    lows[0] = lows[1] = TLanes{} + T(INT16_MAX);
    highs[0] = highs[1] = TLanes{} + T(INT16_MIN);
    int i = 0;
    while (i + 2 * Lanes <= count) {
        for (int set = 0; set < 2; ++set, i += Lanes) {
            TLanes next;
            // Copied rather than dereferenced, because the values need not be aligned to 16 bytes.
            std::memcpy(&next, values + i, sizeof next);
            widen(lows[set], highs[set], next);
        }
    }
    const TLanes laneLows = lows[1] < lows[0] ? lows[1] : lows[0];
    const TLanes laneHighs = highs[1] > highs[0] ? highs[1] : highs[0];

    T low[2] = {INT16_MAX, INT16_MAX}, high[2] = {INT16_MIN, INT16_MIN};
    for (int lane = 0; lane < Lanes; ++lane) {
        low[lane & 1] = std::min<T>(low[lane & 1], laneLows[lane]);
        high[lane & 1] = std::max<T>(high[lane & 1], laneHighs[lane]);
    }
    // The vector loop stops at an even index, so the parity of `i` still names the channel for the
    // values left over.
    for (; i < count; ++i) widen(low[i & 1], high[i & 1], values[i]);
    return {{{ToHalfScale(low[0]), ToHalfScale(high[0])}, {ToHalfScale(low[1]), ToHalfScale(high[1])}}};
}

int DivideUp(int frames, int blockSize) {
    // 1000 frames in blocks of 256 make 4 blocks. The sum is formed in 64 bits, as it can exceed
    // an int near the top of the range.
    return int((int64_t{frames} + blockSize - 1) / blockSize);
}

TMinMax LevelMinMax(const TWAVMipMap& level, int firstBlock, int endBlock) {
    TMinMax extremes;
    if (firstBlock >= endBlock) return extremes;
    IPPFunctions.ippsMin_16s(&level.Mins[firstBlock], endBlock - firstBlock, &extremes.Min);
    IPPFunctions.ippsMax_16s(&level.Maxs[firstBlock], endBlock - firstBlock, &extremes.Max);
    return extremes;
}

} // namespace

// Leaves `extremes` untouched when the range misses the sample or its frames cannot be mapped.
// GetMipMap builds on this: such a block repeats the extremes of the one before it.
void TWAVSample::GetBlockMinMax(int start, int count, int channel, TMinMax& extremes) const {
    int end = SaturateToInt(int64_t{start} + count - 1);
    const uint8_t* frames = Intersect(start, end) ? FView.Map(*this, start, end) : nullptr;
    if (!frames) return;

    const int valueCount = (end - start + 1) * FChannels;
    const auto sides = VisitValues(FFormat, frames, [&](auto* v) { return ScanAlternating(v, valueCount); });
    // In a mono sample the even and odd places belong to the same channel, so both sides are
    // needed for the full result.
    const bool merged = FChannels == 1 || (channel & MergedChannels);
    extremes = sides[!merged && channel == 1];
    if (merged) extremes.Merge(sides[1]);
}

const TWAVMipMap& TWAVSample::GetMipMap(int blockSize, int channel) const {
    blockSize = std::max(blockSize, 1);
    const auto found = std::ranges::find_if(
        FMipMaps, [&](const TWAVMipMap& level) { return level.BlockSize == blockSize && level.Channel == channel; });
    TWAVMipMap& level = found != FMipMaps.end()
                            ? *found
                            : FMipMaps.emplace_back(TWAVMipMap{.BlockSize = blockSize, .Channel = channel});
    if (level.BuiltLength == FLength) return level;

    const int count = DivideUp(FLength, blockSize);
    // Growing from 1000 to 1500 frames with blocks of 256 goes from 4 blocks to 6. Block 3 held
    // just 232 frames, so the rebuild starts there and keeps blocks 0 to 2.
    const int firstStale = std::max(level.Count() - 1, 0); // The last block may have been a partial one.
    level.Maxs.resize(count);
    level.Mins.resize(count);
    level.BuiltLength = FLength;

    if (!IsInMemory()) AudioHooks.BeginWaitCursor();
    TMinMax extremes{0, 0};
    for (int block = firstStale; block < count; ++block) {
        GetBlockMinMax(block * blockSize, blockSize, channel, extremes);
        level.Mins[block] = extremes.Min;
        level.Maxs[block] = extremes.Max;
    }
    if (!IsInMemory()) AudioHooks.EndWaitCursor();
    return level;
}

// Merges into `extremes` what the range holds, taking it from the level where possible and from
// the frames elsewhere. With `wholeBlocks` the range is widened to the blocks it touches, which
// reads no frames but can include values from outside the range.
void TWAVSample::GetMinMax(int start, int count, int channel, TMinMax& extremes, const TWAVMipMap* level,
                           bool wholeBlocks) const {
    int last = SaturateToInt(int64_t{start} + count - 1);
    if (!Intersect(start, last)) return;
    const int limit = last + 1;
    const auto scan = [&](int from, int to) {
        TMinMax part;
        if (from < to) GetBlockMinMax(from, to - from, channel, part);
        extremes.Merge(part);
    };
    if (!level) return scan(start, limit);

    const int size = level->BlockSize;
    if (wholeBlocks)
        return extremes.Merge(LevelMinMax(*level, start / size, std::min(DivideUp(limit, size), level->Count())));

    // Frames 100 to 999 with blocks of 256 use blocks 1 and 2, and scan 100 to 255 and 768 to 999
    // directly. Capping at BuiltLength keeps out blocks that the level has not filled completely.
    const int firstBlock = DivideUp(start, size), endBlock = std::min(limit, level->BuiltLength) / size;
    // Without this, a range inside one block, such as frames 10 to 19, would be scanned up to the
    // block's end.
    if (firstBlock >= endBlock) return scan(start, limit);
    scan(start, firstBlock * size);
    extremes.Merge(LevelMinMax(*level, firstBlock, endBlock));
    scan(endBlock * size, limit);
}

} // namespace kestrin
