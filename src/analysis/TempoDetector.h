#pragma once

#include "analysis/StretchLibrary.h"
#include "audio/WAVSample.h"
#include "base/Object.h"

namespace kestrin {

/// What `TTempoDetector::Detect` writes into the sample besides the tempo.
enum class TTempoMarkers : int {
    Onsets = 1,    ///< A marker at each onset.
    BarsBeats = 2, ///< A marker named bar:beat ("001:01") at each beat from the first downbeat on.
    Downbeat = 3,  ///< The sample's downbeat.
};

/// Feeds a sample to the stretch library's beat tracker, and writes back the tempo and what `Detect` asks for.
class TTempoDetector : public TObject {
public:
    /// Makes the tracker for the sample's rate and channels. Not owned.
    explicit TTempoDetector(TWAVSample& sample);

    /// False when there is no tracker (the library is missing): the sample is then left as it was.
    bool HasTracker() const { return FTracker != nullptr; }
    /// Runs the tracker and sets the sample's tempo. False, with the sample unchanged, without a tracker.
    bool Detect(TTempoMarkers mode);

private:
    void Feed();
    void ApplyOnsets();
    void ApplyGrid(TTempoMarkers mode);

    TLibraryObject<halvern::IBeatTracker> FTracker;
    TWAVSample& FSample;
};

/// Finds the tempo (50 to 100 BPM, doubled where the double fits well) and the phase of the first downbeat from an
/// onset envelope at 4410 Hz, without the library.
class TTempoDetectorEx : public TObject {
public:
    TTempoDetectorEx();

    /// Sets `Tempo` and `Phase`, and the sample's tempo. A sample under a second leaves both at 0.
    void Detect(TWAVSample& sample);
    /// Mode 1: inserts silence so that the first downbeat follows a bar line; mode 2: sets the downbeat.
    void ApplyResult(int mode);

    /// Beats a minute; 0 before detection.
    double Tempo = 0;
    /// The first downbeat, in beats from the start; 0 before detection.
    double Phase = 0;

    /// The onset envelope at 4410 Hz, after `Detect`.
    const TWAVSample& Spectrum() const { return FSpectrum; }
    /// The mean envelope value on the beats of tempo `tempo` from phase `phase`; -1 for a negative phase.
    double Score(double tempo, double phase) const;

    static constexpr int Decimation = 10;

private:
    void BuildSpectrum();
    void AdaptSpectrum();
    void Search();

    int FWindowSize = 128;
    TWAVSample* FSample = nullptr;
    TWAVSample FSpectrum;
};

} // namespace kestrin
