/*
 * Stretches a range of a drum sample, optionally after putting a replacement sound in its place.
 * `StretchDrums` first works out the range, the time factor and the resulting length without
 * changing anything, so that it can refuse early. It then converts the sample, lets
 * `PlaceReplacement` swap and level the sound, detects slices if asked, and hands the finished
 * block to a `TDrumStretcher`. That order matters, since slicing and stretching work on the audio
 * that the earlier steps leave behind.
 */
#include "tools/audio/DrumTool.h"

#include "analysis/BeatDetector.h"
#include "analysis/DrumStretcher.h"
#include "audio/WAVSample.h"
#include "base/Progress.h"

#include <cmath>

namespace kestrin {

namespace {

constexpr double LevelMatchMs = 50;

// Empty or malformed text, zero, negative and non-finite numbers all give 0, which the callers
// read as "not set".
double PositiveNumber(TStringView text) {
    const double value = StrToFloatDef(text, 0);
    return value > 0 && std::isfinite(value) ? value : 0;
}

/// Puts the replacement over the range, which it fills from `start`; answers its last frame.
int PlaceReplacement(TWAVSample& sample, int start, int& end, TWAVSample& replacement) {
    // The range is made as long as the replacement, so that the audio behind it moves instead of
    // being overwritten. For a range of 100..199, a replacement of 150 frames ends at 249 and has
    // 50 frames inserted at 200; one of 60 frames ends at 159, and 160..199 are deleted.
    const int last = start + replacement.Length() - 1;
    if (last > end)
        sample.InsertFrames(end + 1, last - end);
    else if (last < end)
        sample.DeleteRange(last + 1, end);
    end = std::max(end, last);

    // The old level must be measured before the paste overwrites it. An old peak of 0.5 against a
    // new one of 0.25 gives a gain of 2. The floor of 2^-20 avoids dividing by the zero peak of a
    // silent replacement, and the clamp keeps the gain within 20 dB either way.
    const int compared = std::min({replacement.Length(), end - start + 1, Round(sample.MsToFrames(LevelMatchMs))});
    const float gain =
        Clamp(sample.GetPeak(start, start + compared - 1) / std::max(replacement.GetPeak(0, compared - 1), 0x1p-20f),
              0.1f, 10.0f);
    int first = start, through = last;
    sample.PasteSampleAt(replacement, 0, first, through, TPasteMode::Replace, false);
    sample.Amplify(start, last, gain);
    return last;
}

} // namespace

// The slope falls as the wheel rises: 0 gives (9 - 1) / 2 = 4, 1000 gives 1 and 2000 gives 0.
double TDrumStretchSettings::TailSlope() const {
    return (std::pow(3.0, 2 - TailSlopeWheel * 0.001) - 1) * 0.5;
}

void TDrumStretchSettings::EnvelopeModeChanged() {
    // Switching back to another mode does not restore the earlier fill and blur.
    if (EnvModeSelect != 0) return;
    FillModeSelect = int(TDrumFill::Stretch);
    BlurBox = false;
}

bool TDrumStretchSettings::AutoSlicesByDefault(const TWAVSample& material, double lengthMs) {
    return !material.HasSlices() && lengthMs > 1500;
}

TStretchOutcome StretchDrums(TWAVSample& sample, int start, int end, const TDrumStretchSettings& settings,
                             const TWAVSample* replacement, const TDrumContext& context) {
    if (replacement && replacement->IsEmpty()) return {TStretchResult::EmptySource};
    if (!replacement && sample.IsEmpty()) return {TStretchResult::EmptySource};

    // Everything that can refuse is known before the sample changes.
    const double rate = replacement ? replacement->SampleRate() : sample.SampleRate();
    const auto [length, first, last] = RescaleRange(sample, start, end, rate);
    // `covered` reaches to the end of the longer of range and replacement, while `produced` is
    // what the time factor is measured against. A 400-frame replacement in a 1000-frame selection
    // gives 1000 / 400 = 2.5 and so fills it; one of 1500 frames gives 1.
    const int64_t blockEnd = replacement ? first + replacement->Length() - 1 : last;
    const int64_t covered = std::max(last, blockEnd) - first + 1;
    const int64_t produced =
        replacement ? blockEnd - first + 1 : (context.ReferenceFrames > 0 ? context.ReferenceFrames : last - first + 1);

    double time = MultiplicatorOf(settings.TimeMulWheel);
    // A typed length takes the place of fitting the selection, but the wheel's factor still
    // multiplies it. At 44100 Hz, 500 ms are 22050 frames, so 11025 produced frames are doubled.
    if (const double ms = PositiveNumber(settings.TimeEdit); ms > 0)
        time *= ms * rate * 0.001 / double(std::max<int64_t>(produced, 1));
    else if (replacement && context.HasSelection)
        time *= double(covered) / double(std::max<int64_t>(produced, 1));
    // Multiplies on top of the factors above: going from tempo 120 to 150 shortens the time to
    // 0.8.
    if (const double tempo = PositiveNumber(settings.TempoEdit); tempo > 0 && context.Whole && sample.Tempo() > 0)
        time *= sample.Tempo() / tempo;
    const double pitch = PitchRatioOf(settings.PitchCoarseWheel, settings.PitchFineWheel, settings.PitchMulWheel);
    const int channels = std::max(sample.Channels(), replacement ? replacement->Channels() : 1);
    // The length outside the range plus the stretched block. The limit is taken for 32-bit float
    // and the larger channel count, because the sample is converted to float below.
    const int64_t grown = length - (last - first + 1) + Round64(double(covered) * time);
    if (!std::isfinite(time) || grown > MaxSampleLength(channels, TSampleFormat::Float32))
        return {TStretchResult::TooLong};

    if (!sample.LoadIntoMemory()) throw std::bad_alloc();
    sample.ConvertFormat(sample.Channels(), TSampleFormat::Float32);
    // An empty sample gets one silent frame for the replacement to take the place of.
    if (sample.IsEmpty()) sample.InsertFrames(0, 1);
    int from = int(first), to = int(last), blockLast = to;
    if (replacement) {
        // Works on a copy, so the caller's replacement keeps its format.
        TWAVSample copy(*replacement, true);
        copy.ConvertFormat(copy.Channels(), TSampleFormat::Float32);
        TakeRate(sample, rate);
        // The range was computed ahead of the rate change and is fitted here to the length the
        // sample really has now.
        sample.ClampRange(from, to);
        blockLast = PlaceReplacement(sample, from, to, copy);
    }

    if (settings.AutoSliceBox) {
        TBeatDetector detector;
        ReportProgressText(&detector, u"Slicing...", 0, 0);
        detector.Analyze(sample);
        detector.FindSlices();
        detector.ApplyMarkers(sample, from, blockLast);
    }

    TDrumStretcher stretcher;
    stretcher.TailSlope = float(settings.TailSlope());
    stretcher.TailSmoothing = float(settings.TailSmoothWheel * 0.1);
    stretcher.TransientFactor = float(settings.TransWheel * 0.001);
    stretcher.NoiseSeed = settings.RandBox ? RandomSeed : 0;
    stretcher.KeepLength = !settings.InsBox;
    // Stored selections are forced into the item lists' ranges before they become enum values.
    stretcher.FillMode = TDrumFill(Clamp(settings.FillModeSelect, 0, 3));
    stretcher.EnvMode = TDrumEnvelope(Clamp(settings.EnvModeSelect, 0, 2));
    stretcher.Blur = settings.BlurBox;
    if (settings.LoopBox) stretcher.LoopCrossfade = 0.5;
    stretcher.SetSample(&sample);
    stretcher.TimeFactor = time;
    stretcher.PitchFactor = pitch;
    stretcher.AdjustTempo = context.Whole;
    stretcher.Stretch(from, blockLast);
    return {TStretchResult::Done, time, from, blockLast};
}

} // namespace kestrin
