// Winning headroom by turning every partial through the same angle, which changes the waveform but hardly the sound.

#include "audio/FFTFilter.h"
#include "dsp/Units.h"

#include <optional>

namespace kestrin {

namespace {

// The trial angles are the multiples 1 to 249 of a 250th of a turn, 1.44 degrees apart. Angle 0 is
// left out, as the signal as it stands is what the trials have to beat.
constexpr int TrialCount = 249;
constexpr auto AngleStep = float(2 * Pi / (TrialCount + 1));

/// A copy of some frames, and the filter that rotates their phases.
class TPhaseRotator {
public:
    // The curve has 2^n + 1 bins with n held between 4 and 20. At 44100 Hz the division gives 689,
    // so n is 10 and there are 1025 bins.
    TPhaseRotator(const TWAVSample& sample, int start, int end)
        : FWork(sample.Channels(), TSampleFormat::Float32, end - start + 1, false),
          FCurve(2, TSampleFormat::Float32, (1 << Clamp(Log2Ceil(Round(sample.SampleRate() / 64)), 4, 20)) + 1) {
        FWork.SetSampleRate(sample.SampleRate());
        sample.ExtractRange(FWork.GetFramePtr(0), start, end, FWork.Channels(), FWork.Format());
        FFilter.SetTarget(FWork);
    }

    void AnnouncePass(int pass, float gainSoFar) {
        FFilter.SetProgressPrefix(u"Pass " + IntToStr(pass) + u"/" + IntToStr(TrialCount) + u": " +
                                  FloatToFixed(AmpToDb(gainSoFar), 1) + u"dB  " + FloatToFixed(gainSoFar, 2) +
                                  u"      ");
    }

    /// The peak at this angle, unless it reaches `limit`.
    std::optional<float> PeakBelow(float limit, float angle) {
        Run(angle, limit);
        return FFilter.PeakLimit() >= 0 ? std::optional(FFilter.PeakLimit()) : std::nullopt;
    }

    // Returns the rotator's own buffer, which lasts no longer than the rotator.
    TWAVSample& Rotate(float angle, bool withTail) {
        Run(angle, TFFTFilter::NoPeakLimit);
        int end = FWork.Length() - 1;
        FFilter.SetAddsTail(withTail);
        FFilter.Mix(0, end);
        FFilter.AddTail(0, end);
        return FWork;
    }

private:
    void Run(float angle, float peakLimit) {
        // Channel 0 of the curve holds a gain of 1 and channel 1 the angle, the same in every bin.
        for (int bin = 0; bin < FCurve.Length(); ++bin) {
            FCurve.SetValue(bin, 0, 1);
            FCurve.SetValue(bin, 1, angle);
        }
        FFilter.SetEQCurve(FCurve, false);
        FFilter.SetPeakLimit(peakLimit);
        int start = 0, end = FWork.Length() - 1;
        FFilter.Filter(start, end);
    }

    TWAVSample FWork, FCurve;
    TFFTFilter FFilter;
};

} // namespace

float TWAVSample::LossyNormalize(int start, int end, bool normalize) {
    constexpr double FadeInMs = 0.1;
    if (BeginFloatEdit(start, end).empty()) return 0;

    TPhaseRotator rotator(*this, start, end);
    const float firstPeak = GetPeak(start, end);
    float bestPeak = firstPeak, bestAngle = 0;
    // Each success tightens the limit for later trials: from a peak of 0.9, a trial that finds 0.7
    // makes 0.7 the limit. A tie keeps the earlier angle. Silence skips the loop, so the gain
    // announced never divides by 0.
    for (int pass = 1; pass <= TrialCount && bestPeak > 0; ++pass) {
        rotator.AnnouncePass(pass, firstPeak / bestPeak);
        const float angle = float(pass) * AngleStep;
        if (const auto peak = rotator.PeakBelow(bestPeak, angle)) bestPeak = *peak, bestAngle = angle;
    }

    if (bestAngle != 0) {
        TWAVSample& rotated = rotator.Rotate(bestAngle, end == FLength - 1);
        end = -1;
        PasteSampleAt(rotated, 0, start, end, TPasteMode::Replace, false);
        // The turned signal may begin away from 0, so its first 0.1 ms are faded in, 4 frames at
        // 44.1 kHz.
        if (start == 0) Fade(0, Round(MsToFrames(FadeInMs)), 0, 1, TFadeKind::RaisedCosine);
    }
    // The result has two meanings: a ratio of peaks with `normalize`, otherwise the lowest peak
    // found.
    return normalize ? firstPeak / std::max(Normalize(start, end, 1, false, false), DenormalThreshold) : bestPeak;
}

} // namespace kestrin
