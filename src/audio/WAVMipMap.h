#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kestrin {

/// Overview values are in half scale, so that float peaks up to 2 can still be told apart.
inline constexpr int OverviewFullScale = 16384;

/// An overview's channel is 0 (left or mono) or 1 (right). With this bit it covers both.
inline constexpr int MergedChannels = 0x80;

/// The extremes of some frames, in half scale. It starts out covering nothing.
struct TMinMax {
    int16_t Min = INT16_MAX;
    int16_t Max = INT16_MIN;

    void Merge(TMinMax other) { *this = {std::min(Min, other.Min), std::max(Max, other.Max)}; }
    bool operator==(const TMinMax&) const = default;
};

/// One overview level: the extremes of each block of frames, for drawing long samples.
struct TWAVMipMap {
    std::vector<int16_t> Mins, Maxs;
    int BlockSize = 0;
    int Channel = 0;
    int BuiltLength = 0; ///< The sample's length when the level was last brought up to date.

    int Count() const { return int(Mins.size()); }
};

} // namespace kestrin
