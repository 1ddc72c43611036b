// The loop tuner: a loop shortened to whole periods of the root note, its seam crossfaded, perhaps blurred.
#pragma once

#include "tools/envelope/ToolControls.h"

#include <memory>

namespace kestrin {

class TWAVSample;

struct TLoopTunerSettings {
    static constexpr TStringView FormName = u"MELoopToolForm";
    /// The period multiple of each `SnapWheel` value from 1; 0 snaps to single frames.
    static constexpr int PeriodSnapFactors[] = {0, 1, 2, 4, 8, 16, 32};

    int CFWheel = 2500;     ///< What is cut from the loop's start, in hundredths of a percent.
    int TensionWheel = 250; ///< Shapes the crossfade.
    int SnapWheel = 5;
    int BlurOrderWheel = 5; ///< The number of copies averaged; 1 is no blur.
    int BlurWheel = 0;      ///< Shapes the copies' weights.
    int AmpWheel = 128;     ///< The blurred loop's gain / 128.

    static constexpr TToolControl<TLoopTunerSettings> Controls[] = {
        {u"CFWheel", &TLoopTunerSettings::CFWheel, 0, 5000, 2500},
        {u"TensionWheel", &TLoopTunerSettings::TensionWheel, 0, 1000, 250},
        {u"SnapWheel", &TLoopTunerSettings::SnapWheel, 1, 7, 5},
        {u"BlurOrderWheel", &TLoopTunerSettings::BlurOrderWheel, 1, 25, 5},
        {u"BlurWheel", &TLoopTunerSettings::BlurWheel, -1000, 1000, 0},
        {u"AmpWheel", &TLoopTunerSettings::AmpWheel, 64, 192, 128},
    };
    bool operator==(const TLoopTunerSettings&) const = default;

    int SnapFactor() const { return PeriodSnapFactors[Clamp(SnapWheel, 1, 7) - 1]; }
};

/// A wheel from -1000 to 1000 as an exponential tension from -1000 to 1000, 0 in the middle.
float WheelTension(int value);

/// Where the tuned loop lies.
struct TLoopTuning {
    int LoopStart = -1, LoopEnd = -1;
    int Crossfade = 0; ///< Frames.
};

/// Tunes the loop `loopStart`..`loopEnd` of a sample, which ends in floats with that loop: its start moves later to a
/// whole number of root periods (`rootPeriod` frames) before its end, and the frames before the new start are faded
/// into the loop's end.
TLoopTuning TuneLoop(TWAVSample& sample, int loopStart, int loopEnd, double rootPeriod,
                     const TLoopTunerSettings& settings);

/// The tool's live session: it keeps the sample as it was, and each run starts from that.
class TLoopTuner {
public:
    /// The sample's loop is tuned or, when it has none, the range.
    TLoopTuner(TWAVSample& sample, int rangeStart, int rangeEnd);
    ~TLoopTuner();

    /// Puts the kept sample back and tunes it again.
    TLoopTuning Retune(const TLoopTunerSettings& settings);
    /// Puts the kept sample back, untuned.
    void Restore();
    /// The sample as it was.
    const TWAVSample& Original() const { return *FOriginal; }

private:
    TWAVSample& FSample;
    std::unique_ptr<TWAVSample> FOriginal;
    int FLoopStart, FLoopEnd;
    double FRootPeriod;
};

} // namespace kestrin
