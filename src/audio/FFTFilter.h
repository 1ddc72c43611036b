#pragma once

#include "audio/WAVSample.h"
#include "dsp/fourier/FFT.h"

namespace kestrin {

/// What sets the level of the wet signal.
enum class TImpulseMode {
    Plain,      ///< The impulse is scaled to an energy of 1.
    UnitSum,    ///< The impulse is scaled to a sum of 1.
    MatchLevel, ///< The wet signal is scaled to the RMS of the dry one.
};

/// Convolves a range of a sample with an impulse response, by overlap-save. Progress goes to the calling thread's
/// record. The order of calls is:
///
///     filter.SetTarget(sample);
///     filter.SetImpulse(room, TImpulseMode::Plain); // or SetEQCurve, or ComputeImpulse: each resets the settings
///     filter.SetDryGain(1);
///     filter.Filter(start, end);
///     filter.Mix(start, end);
///     filter.AddTail(start, end);
class TFFTFilter : public TObject {
public:
    static constexpr float NoPeakLimit = -1;

    /// The target must outlive its use. It is left in floats, at the higher of its own rate and the impulse's.
    void SetTarget(TWAVSample& target) { FTarget = &target; }

    /// A recorded impulse. The wet signal is aligned with the input.
    void SetImpulse(const TWAVSample& source, TImpulseMode mode);
    /// A linear-phase impulse from a curve of 2^n + 1 frames, from 0 Hz to half the rate: gains in the first channel
    /// and, if there is a second, phases in radians. `smooth` changes the curve itself.
    void SetEQCurve(TWAVSample& curve, bool smooth);
    /// A burst of Gaussian noise, centred on the input and matched to its level.
    void ComputeImpulse(int length, int seed);
    /// Blurs a curve in place. The smaller the width, down to 1/256, the smoother it gets.
    static void SmoothCurve(TWAVSample& curve, double width);

    /// The caller may shape the impulse before `Filter`.
    TWAVSample& Impulse() { return FImpulse; }
    /// The wet signal of the last `Filter`, from the start of its range on.
    const TWAVSample& Output() const { return FOutput; }
    /// The caller may shape the wet signal before `Mix`.
    TWAVSample& Output() { return FOutput; }

    // Settings

    /// Puts all but the progress prefix and the peak limit back to their defaults.
    void Reset() { FSettings = {}; }
    /// How far before the range the convolution begins, and how long its tail is. More delays the wet signal.
    int Latency() const { return FSettings.Latency; }
    void SetLatency(int frames) { FSettings.Latency = frames; }
    /// The silent frames that were trimmed from the start of the impulse.
    int LeadFrames() const { return FSettings.LeadFrames; }
    float DryGain() const { return FSettings.DryGain; }
    void SetDryGain(float gain) { FSettings.DryGain = gain; }
    float WetGain() const { return FSettings.WetGain; }
    void SetWetGain(float gain) { FSettings.WetGain = gain; }
    /// What normalises the impulse.
    float ImpulseGain() const { return FSettings.ImpulseGain; }
    void SetImpulseGain(float gain) { FSettings.ImpulseGain = gain; }
    TImpulseMode Mode() const { return FSettings.Mode; }
    void SetMode(TImpulseMode mode) { FSettings.Mode = mode; }
    /// Whether `AddTail` does anything. Set it before `Mix`.
    bool AddsTail() const { return FSettings.AddsTail; }
    void SetAddsTail(bool on) { FSettings.AddsTail = on; }
    /// Whether the audio before and after the range counts as silence.
    bool PadStart() const { return FSettings.PadStart; }
    void SetPadStart(bool on) { FSettings.PadStart = on; }
    bool PadEnd() const { return FSettings.PadEnd; }
    void SetPadEnd(bool on) { FSettings.PadEnd = on; }
    void SetProgressPrefix(TStringView prefix) { FProgressPrefix = prefix; }
    /// A positive limit makes `Filter` give up once the wet signal reaches it. Afterwards it is that signal's peak, or
    /// negative when `Filter` gave up.
    float PeakLimit() const { return FPeakLimit; }
    void SetPeakLimit(float limit) { FPeakLimit = limit; }

    // Work

    /// Raises the target to the impulse's rate and channels; the range follows. `Filter` does this itself.
    void MatchRates(int& start, int& end);
    /// Computes the wet signal.
    void Filter(int& start, int& end);
    /// Replaces the range by the wet and the dry signal, each at its gain.
    void Mix(int start, int end);
    /// Adds what rings on to the frames after the range, lengthening the target if it must. `end` follows.
    void AddTail(int start, int& end);

private:
    struct TSettings {
        int Latency = 0, LeadFrames = 0;
        float DryGain = 0, WetGain = 1, ImpulseGain = 1;
        bool AddsTail = true, PadStart = true, PadEnd = true;
        TImpulseMode Mode = TImpulseMode::Plain;
    };
    class TChannelBlocks;

    void PrepareImpulse();
    void AnnounceResampling(double rate) const;
    void ReadInput(TChannelBlocks& blocks, int64_t first, int start, int end) const;
    int TailLength() const { return FSettings.AddsTail ? std::max(FSettings.Latency, 0) : 0; }
    bool HasOutputFor(int& start, int& end) const;

    TWAVSample* FTarget = nullptr;
    TWAVSample FImpulse, FOutput;
    TSettings FSettings;
    TFFT FFFT;
    TString FProgressPrefix;
    float FPeakLimit = NoPeakLimit;
};

} // namespace kestrin
