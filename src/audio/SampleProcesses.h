// The one-step processes of the sample's Tools menu, as plain operations on a sample and a range of its frames.
#pragma once

#include "audio/WAVSample.h"

#include <array>

namespace kestrin {

/// The items of the Tools menu that process the selection, by their tags.
enum TSampleProcess : int {
    spCenter,
    spNormalize,
    spReverse,
    spReversePolarity,
    spSwapChannels,
    spGateNoise,
    spTrimAndSlice,
    spTrimSides,
    spFadeIn,
    spFadeOut,
    spMonoFormat,
    spDeclickIn,
    spDeclickOut,
    spLeftToMono,
    spRightToMono,
    spLossyNormalize,
};

/// One item: its caption, its shortcut, the name of its undo step and the click-free flags that soften its edges
/// before and after it (0 for none).
struct TSampleProcessItem {
    TSampleProcess Tag;
    TStringView Caption;
    TStringView Shortcut;
    TStringView UndoName;
    int ClickFreeBefore;
    int ClickFreeAfter;
    TStringView Hint = {};
};

extern const std::array<TSampleProcessItem, 16> SampleProcessItems;

/// What a process reports besides the changed frames.
struct TSampleProcessResult {
    /// The range's new last frame, for the noise gates; -1 otherwise.
    int NewEnd = -1;
    /// The gain that the lossy normalize applied; 0 when it normalized plainly.
    float Gain = 0;
};

/// The fades and the lossy normalize of longer ranges, in milliseconds.
inline constexpr double LossyNormalizeMaxMs = 30000;
/// The noise threshold of a new editor.
inline constexpr float DefaultNoiseThreshold = 0.02f;

/// Runs one process over `start` .. `end`. `noiseThreshold` is the level under which the gates hear noise. The
/// conversion to mono format works on the whole sample, and only when both channels carry the same signal.
TSampleProcessResult RunSampleProcess(TWAVSample& sample, TSampleProcess process, int start, int end,
                                      float noiseThreshold);

/// "Gain: 6.0dB  2.00": the report of a lossy normalize; minus infinity for a gain of 0.
TString LossyNormalizeHint(float gain);

/// Evens out the loudness of all regions: each is scaled towards the loudest peak and RMS, and the gain ramps into
/// the next region's over the last 10 ms of each. The sample becomes 32-bit float. Nothing for an empty sample.
void NormalizeRegions(TWAVSample& sample);

/// Moves a region's start (above frame 0) to its nearest zero crossing, and the frame after a region's end likewise,
/// so that the region begins and ends where the wave crosses zero. A marker keeps its open end.
void SnapRegionToZeroCrossings(TWAVSample& sample, int index);
/// "Zero-cross check all regions": every region snapped so, and the regions validated.
void ZeroCrossCheckRegions(TWAVSample& sample);

/// How "Declick ... all regions" treats each region: its start, its end, or both after snapping them to zero crossings.
enum TRegionDeclick { rdIn, rdOut, rdPerfect };
/// Declicks every region that does not repeat an earlier one's frames; the regions are validated after.
void DeclickRegions(TWAVSample& sample, TRegionDeclick how);

/// The noise threshold that a stretch of noise with that peak gives: a little above it, never below 2^-24.
float NoiseThresholdFromPeak(float peak);

} // namespace kestrin
