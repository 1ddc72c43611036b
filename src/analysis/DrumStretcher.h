#pragma once

#include "audio/FFTFilter.h"
#include "audio/resampling/Resampler.h"
#include "base/Object.h"
#include "dsp/filters/PeakLookahead.h"

namespace kestrin {

class TWAVSample;

/// How the gap after a lengthened slice is filled.
enum class TDrumFill : int { None, EchoGrains, Stretch, Pogo };
/// The shape of the filling's envelope.
enum class TDrumEnvelope : int { None, SmoothFade, Append };

/// Changes the length and pitch of a drum loop slice by slice, from one region start to the next. Each slice keeps its
/// attack untouched; the gap after a lengthened one is filled with material made from the slice itself, shaped to
/// continue its own decay, and cross-faded in after the attack.
class TDrumStretcher : public TObject {
public:
    TDrumStretcher();

    /// All settings but the fill, the envelope, the loop cross-fade and the two factors.
    void SetDefaults();
    /// Not owned. Sets the look-ahead window from `LookaheadMs`.
    void SetSample(TWAVSample* sample);
    /// Stretches the slices of `first` .. `last`, from the end backwards; `last` comes back as the new end.
    void Stretch(int first, int& last);
    /// Stretches the one slice `start` .. `end` to end at `newEnd`.
    void StretchSlice(int start, int end, int newEnd);

    TWAVSample* Sample = nullptr;
    float TailSlope = 1;              ///< Multiplies the measured decay slope (dB a frame).
    float TailSpeed = 1;              ///< Above 1, the gain after the attack is read that much slower.
    float TransientFactor = 1.0f / 3; ///< The fraction of the slice's peak that ends the attack.
    float TailSmoothing = 25;         ///< Ms, for the three smoothing passes over the gain.
    float LookaheadMs = 10;
    int NoiseSeed = 0;       ///< `RandomSeed` makes the blur random.
    bool Declick = true;     ///< Without a loop cross-fade, declick the end of each slice.
    bool KeepLength = false; ///< The sample keeps its length: the gaps are filled inside the old slices.
    bool AdjustTempo = true; ///< Divide the sample's tempo by `TimeFactor` afterwards.
    bool Blur = false;       ///< Diffuse the filling with a noise convolution.
    TDrumFill FillMode = TDrumFill::Stretch;
    TDrumEnvelope EnvMode = TDrumEnvelope::SmoothFade;
    double LoopCrossfade = -1; ///< From 0 on, the slice's end fades into the frames before this fraction of it.
    double TimeFactor = 1;     ///< New length / old length of every slice.
    double PitchFactor = 1;

private:
    void Fill(TWAVSample& out, int sliceLen, int peakPos);
    void FillWithGrains(TWAVSample& out, int sliceLen, int peakPos);
    void ShapeGain(TWAVSample& out, TWAVSample& env, int peakPos, int fitEnd);
    void FinishEnd(TWAVSample& out) const;

    TFFTFilter FFilter;
    TPeakLookahead FLookahead;
    TResampler FEnvelopeResampler, FPitchResampler;
};

} // namespace kestrin
