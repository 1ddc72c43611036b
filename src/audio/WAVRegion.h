#pragma once

#include "base/Flags.h"
#include "base/Numbers.h"
#include "base/Text.h"

#include <vector>

namespace kestrin {

enum class TRegionKind : uint8_t { Loop, Region, Beat, Downbeat, Track, Index, WavetableScan, None };

using TRegionKinds = TFlags<TRegionKind, uint8_t>;
inline constexpr TRegionKinds AllRegionKinds = TRegionKinds::FromBits(0xFF);
inline constexpr TRegionKinds AllKindsButLoop = AllRegionKinds.Without(TRegionKind::Loop);

/// The `End` of a marker: a point that lasts until the next region begins.
inline constexpr int MarkerEnd = MaxInt;

/// The region index of a sample's loop, and the answer of a search that finds nothing.
inline constexpr int LoopRegionIndex = -1;
inline constexpr int NoRegion = MaxInt;

/// A stretch of a sample, a marker in it, or its loop.
struct TWAVRegion {
    int Start = -1;      ///< Negative: the record is empty, and the next validation removes it.
    int End = MarkerEnd; ///< The last frame.
    std::string Name;    ///< UTF-8, unless an old file says otherwise: show it through `FromUTF8OrLatin1`.
    std::string Text;
    double Value = -1; ///< Carried along for the owner.
    int Key = -1;      ///< The MIDI key that triggers it; negative for none.
    TRegionKind Kind = TRegionKind::Beat;
    int CueId = MaxInt; ///< What ties the chunks of a WAV file together.
    int Extra = MaxInt; ///< Carried along for the owner.

    bool IsEmpty() const { return Start < 0; }
    bool IsMarker() const { return End == MarkerEnd; }
    bool operator==(const TWAVRegion&) const = default;
};

using TWAVRegions = std::vector<TWAVRegion>;

/// For texts from files that do not say how they are encoded.
inline TString FromUTF8OrLatin1(std::string_view bytes) {
    return IsValidUTF8(bytes) ? FromUTF8(bytes) : FromLatin1(bytes);
}

} // namespace kestrin
