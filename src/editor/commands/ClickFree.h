#pragma once

#include "audio/WAVSample.h"
#include "base/Flags.h"

#include <memory>

namespace kestrin {

/// The flag word of `TClickFree::ClickFreeEdit`: a stage in the low bits, then these.
enum TClickFreeFlag {
    cfClipAtBorders = 6, ///< No left edge at frame 0, no right edge at the last frame.
    cfFadeBorders = 7,   ///< Crossfade: an edge dropped at a border fades from or to silence.
    cfFade = 8,          ///< Keep: fade the range's own edges; crossfade: fade the new audio too.
    cfLeftEdge = 9,
    cfRightEdge = 10,
    cfAtMostRange = 11, ///< Keep: edges no longer than the range.
};
inline constexpr int ClickFreeStageMask = 7;
enum TClickFreeStage { cfCrossfade = 0, cfKeep = 1, cfWriteBack = 2 };

/// Softens both edges of a range that an operation rewrites, so that no step is heard where the new audio meets the
/// old. Before the change the edges are kept aside, afterwards they are crossfaded with the new audio or written back.
/// Main thread only.
class TClickFree {
public:
    /// The edge length, in milliseconds.
    static constexpr double EdgeMs = 24;

    bool FClickFree = false;

    /// Does nothing while click-free editing is off. `end` is the last frame of the range.
    void ClickFreeEdit(int flags, TWAVSample& sample, int start, int end);
    /// The two edges, back to back, while they are kept.
    const TWAVSample* Copy() const { return FClickFreeCopy.get(); }

private:
    void Keep(int flags, TWAVSample& sample, int start, int end);
    void WriteBack(int flags, TWAVSample& sample, int start, int end);
    void Crossfade(int flags, TWAVSample& sample, int start, int end);

    std::unique_ptr<TWAVSample> FClickFreeCopy;
};

} // namespace kestrin
