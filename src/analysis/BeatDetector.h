#pragma once

#include "audio/WAVSample.h"
#include "base/Object.h"

#include <span>
#include <vector>

namespace kestrin {

/// One attack that `TBeatDetector` found.
struct TBDSlice {
    int Onset = 0;      ///< Where the attack was heard, in frames of the source.
    int Frame = 0;      ///< The slice's place: past the silence before the attack, then back to a zero crossing.
    float Strength = 0; ///< The onset curve's value that set it off.
};
using TBDSlices = std::vector<TBDSlice>;

/// Finds the attacks in a sample and makes slice markers of them. It hears a mono 44100 Hz copy in two bands (a
/// 128-point spectrum every 16 frames), builds an onset curve and picks what rises above a threshold. Create,
/// `Analyze`, `FindSlices`, `ApplyMarkers`. One thread at a time.
class TBeatDetector : public TObject {
public:
    TBeatDetector();

    /// Forgets the source, the copy, the curve and the slices.
    void Clear();
    /// Prepares the copy and its spectrum. An empty sample leaves nothing to find. Not owned; it must outlive
    /// `FindSlices`.
    void Analyze(const TWAVSample& sample);
    /// Builds the onset curve and picks the slices.
    void FindSlices();
    /// Replaces the beat markers in `from` .. `to` by one marker at each slice found there.
    void ApplyMarkers(TWAVSample& sample, int from, int to) const;

    /// Between positions of the 44100 Hz analysis, which count from half a window before frame 0, and source frames.
    int IndexToFrame(double position) const;
    int FrameToIndex(int frame) const;

    const TBDSlices& Slices() const { return FSlices; }
    /// One value for each hop of 16 frames.
    const std::vector<float>& Curve() const { return FCurve; }
    int HopCount() const { return FHopCount; }

    float LowFloor = 1.8f;
    float HighFloor = 590.0f / 29;
    float LowRelease = 15, HighRelease = 10; ///< Ms.
    float LowHold = 20, HighHold = 15;       ///< Ms.
    float FloorLevel;                        ///< -200 dB.
    float MinimumGap = 60;                   ///< Ms.
    float Speed = 1;
    float LowWeight = 1, HighWeight = 1;
    float OnsetScale = 5;

private:
    struct TBands {
        float Low, High;
    };

    void BuildSpectrum();
    void BuildCurve();
    void PickSlices();
    int RefinePosition(int position) const;

    const TWAVSample* FSource = nullptr;
    float FRateScale = 1;
    float FLevel = 0;
    TWAVSample FCopy;
    std::vector<TBands> FSpectrum;
    std::vector<float> FCurve;
    int FHopCount = 0;
    TBDSlices FSlices;
};

/// target[i] = b[i] + a[i] x factor, over the shortest of the three. The loop is left to the compiler to vectorise.
void MultiplyAdd(std::span<double> target, std::span<const double> a, std::span<const double> b, double factor);

/// Runs the whole detection over a sample and marks the slices of `from` .. `to`. The editor's "Detect beats" and the
/// drum-loop tool's "Auto-slice" both come here.
void DetectBeats(TWAVSample& sample, int from, int to);

} // namespace kestrin
