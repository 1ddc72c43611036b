#pragma once

// The one core behind both engines: a phase vocoder with identity phase locking around spectral peaks, pitch shifting
// by moving those peaks, a cepstral formant envelope, and attacks that are played once and whole.
//
// Frame k is heard around output frame k x Hs and analysed around input position A(k). The nominal position D(k)
// grows by Hs / Time each frame; A follows it, but stops short of an attack until the attack can be played at the
// place where D puts it, then plays it 1:1 from the input's own phases, and afterwards catches up with D. At a new
// pitch the attack's frames read the input Pitch times as fast about the attack's first frame, as a resampler would:
// bins that move peak by peak, each region by its own shift, smear an attack across its frame. An attack must stand
// above the loudest slope of the last periods, so that a voice's pulses are none.
//
// A profile with a long frame hears the low partials, away from attacks, in a second frame on the same schedule:
// the short frame that keeps close attacks apart cannot tell close low partials apart, and turns them as one. At a
// new pitch the long frame plays every partial away from attacks, since each must be told from its neighbours to
// move by its own shift.

#include "halvern/Buffers.h"
#include "halvern/Fourier.h"
#include "halvern/Halvern.h"
#include "halvern/Onsets.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace halvern {

/// What a mode sets up.
struct TStretchProfile {
    int Order;        ///< Of the FFT at 44.1 or 48 kHz; higher rates take one more.
    bool Transients;  ///< Attacks are found and played whole.
    float OnsetRatio; ///< How much louder a block of the input's slope must be than those before it.
    bool TimeDomain;  ///< Pitch-synchronous overlap-add instead of the vocoder.
    bool Shoulders;   ///< A weak partial that makes only a shoulder on a strong one's lobe is a peak of its own.
    /// Of a second, longer frame that hears the partials below `SplitHz` away from attacks, which the short frame
    /// cannot tell apart; 0 for none.
    int LongOrder = 0;
    float SplitHz = 0;
};

TStretchProfile ProfileOfMode(int mode);

/// What both engines ask of a core. Each block costs no allocation.
class TStretchCore {
public:
    virtual ~TStretchCore() = default;

    /// Time from 0.05 to 200, pitch from 1/8 to 8; larger or smaller values are clamped.
    virtual void SetStretchPitch(float time, float pitch) = 0;
    virtual void SetFormantFactor(float) {}
    virtual void SetEnvelopeOrder(int) {}
    /// For very large stretches: the noise between peaks gets fresh phases instead of locked ones.
    virtual void SetNoisePhases(bool) {}

    virtual int FramesNeeded() const = 0;
    /// Takes `frames` of input and writes one block into `outputs`, which may be the inputs.
    virtual void Process(float* const* inputs, int frames, float* const* outputs) = 0;
    /// After the last input: up to a block, until the output covers the input times Time; then 0. The digital
    /// silence that ends the last call is the callers' padding, not input.
    virtual int Flush(float* const* outputs) = 0;
    virtual void Reset() = 0;
    virtual int BlockSize() const = 0;
};

/// The core that a mode calls for.
std::unique_ptr<TStretchCore> MakeStretchCore(int maxFrames, int channels, float rate, int mode);

class TStretcher final : public TStretchCore {
public:
    TStretcher(int maxFrames, int channels, float rate, int mode);

    void SetStretchPitch(float time, float pitch) override;
    void SetFormantFactor(float factor) override;
    void SetEnvelopeOrder(int order) override;
    void SetNoisePhases(bool on) override;

    int FramesNeeded() const override;
    void Process(float* const* inputs, int frames, float* const* outputs) override;
    int Flush(float* const* outputs) override;
    void Reset() override;

    int BlockSize() const override { return FBlock; }

private:
    /// A peak's bins, where they move and how far they turn.
    struct TRegion {
        int Peak, From, To, Shift;
        float Turn, Frequency;
        bool Valid;
    };
    /// A bin this quiet holds no partial.
    static constexpr float SilentBin = 1e-7f;

    /// The long frame of `master`, which plans every frame for both.
    TStretcher(const TStretcher& master, int order);

    void Allocate();
    void Append(float* const* inputs, int frames);
    /// The long frame's turn: analyses and synthesises the frame that its master has planned.
    void FollowFrame(const TStretcher& master);
    /// Takes the phases of the other frame's bins nearest in frequency to the first `bins` of this one.
    void TakePhases(const TStretcher& other, int bins);
    /// How much of the low partials the long frame plays at `centre`: none near an attack, all away from one.
    float LongShare(double centre) const;
    /// Below which the long frame plays the partials away from attacks.
    float SplitHz() const;
    /// The share of a partial at `hz` that this frame plays.
    float BandShare(float hz) const;
    void ApplyBand();
    /// Makes frames until the next block is complete, or the input runs out.
    void MakeFrames(bool flushing);
    double PlanFrame(bool flushing);
    /// An attack at a new pitch, whose formants move with it, is played as it was heard from the input read Pitch
    /// times as fast, as a resampler would play it: its bins cannot move peak by peak without smearing it.
    bool ReadsAtPitch() const { return FPitch != 1 && FFormantFactor == 1; }
    /// The frame at which the attack found in the block from `onset` begins: the last before the first whose slope,
    /// in any channel, is steeper than every slope of the quiet before it. A read at a new pitch turns on it, so that
    /// the attack lands where it did in the input and not up to a block early or late.
    int64_t AttackStart(int64_t onset) const;
    /// Where the attack read at the new pitch puts the centre of this frame in the input.
    double AttackReadCentre() const;
    /// The input between its frames, through the windowed sinc.
    float InputBetween(int channel, double position) const;
    void AnalyseFrame(int64_t start);
    void EstimateFrequencies(int64_t start);
    void FindPeaks();
    void ShiftPeaks();
    void ComputeEnvelope();
    void PlanRegions();
    /// The synthesis phase, at `target`, that the partial heard at `peak` goes on from.
    float PartialPhase(int peak, int target) const;
    /// Whether the region's peak holds its partial's main lobe, which then moves to the partial's exact new frequency.
    bool HoldsLobe(const TRegion& region) const;
    /// How much the formants, kept in place, raise or lower what moves from bin `k` to `bin`.
    float FormantGain(int bin, int k) const;
    /// Takes the part of each partial's lobe that lies in a neighbour's region out of it, and puts it in at the new
    /// frequency.
    void MoveLobesOutOfNeighbours();
    /// Moves and turns each region's bins.
    void MoveRegions();
    /// The peak of `region` as heard, in `channel`: its real (`part` 0) or imaginary part.
    float PeakValue(size_t region, int channel, int part) const {
        return FPeakValues[(region * size_t(FChannels) + size_t(channel)) * 2 + size_t(part)];
    }
    void SynthesiseFrame();
    void Emit(float* const* outputs, int frames, bool adding);
    int64_t FrameCentre(int64_t frame) const { return frame * FHop; }

    // Set up once.
    int FChannels, FBlock, FOrder, FSize, FHop, FBins;
    float FRate;
    TStretchProfile FProfile;
    TFourier FFourier;
    TFloats FWindow;
    float FSynthesisScale;

    // Settings.
    double FTime = 1;
    float FPitch = 1, FFormantFactor = 1;
    int FEnvelopeOrder = 0;
    bool FNoisePhases = false;

    /// The long frame, or none; its master, or none.
    std::unique_ptr<TStretcher> FLong;
    const TStretcher* FMaster = nullptr;
    /// The largest frame of the two, which sets how far ahead frames reach.
    int FReach;
    /// The long frame's share of the low partials in this frame.
    float FLongShare = 0;
    int64_t FLastAttack = INT64_MIN / 2;

    TInputWindow FInput;

    TOnsetFinder FAttacks;

    // Output being summed, from `FOutputPos` on.
    std::vector<TFloats> FOutput;
    int64_t FOutputPos = 0;

    // The frame schedule.
    int64_t FFrame = 0;
    double FNominal = 0, FActual = -1e300;
    int FLockFrames = 0;
    bool FLocked = false, FAttackStart = false;
    int64_t FAttackAt = 0;
    /// Where the attack lands in the output.
    double FAttackOut = 0;
    /// Where this frame reads the input at the new pitch.
    double FReadCentre = 0;
    /// Whether this frame, and the last, were read at the new pitch.
    bool FResampled = false, FPreviousResampled = false;
    std::vector<float> FKernel;
    int64_t FPreviousStart = 0;
    bool FHasPrevious = false;
    uint32_t FNoiseSeed = 1;

    // One frame's spectra and phases.
    std::vector<TFloats> FSpectra, FShifted;
    /// The sign with which each channel's bin joins the phase reference; channel 0's is unused.
    std::vector<TFloats> FAlignment;
    TFloats FFrameBuffer, FMagnitude, FPhase, FPreviousPhase, FOmega, FSynthPhase, FNewSynthPhase;
    TFloats FEnvelope, FCepstrum;
    std::vector<int> FPeaks;
    std::vector<uint8_t> FMaxima; ///< Whether each bin is a local maximum of the magnitudes.
    std::vector<TRegion> FRegions;
    /// The bin that the partial heard at each peak bin was moved to in the frame `FTargetsFrame`, or -1; and the
    /// next frame's, being filled.
    std::vector<int> FTargets, FNewTargets;
    int64_t FTargetsFrame = INT64_MIN;
    std::vector<float> FPeakValues; ///< Each region's peak bin, every channel's real and imaginary part.
};

} // namespace halvern
