#pragma once

// The one core behind both engines: a phase vocoder with identity phase locking around spectral peaks, pitch shifting
// by moving those peaks, a cepstral formant envelope, and attacks that are played once and whole.
//
// Frame k is heard around output frame k x Hs and analysed around input position A(k). The nominal position D(k)
// grows by Hs / Time each frame; A follows it, but stops short of an attack until the attack can be played at the
// place where D puts it, then plays it 1:1 with the input's own phases, and afterwards catches up with D.

#include "halvern/Fourier.h"
#include "halvern/Halvern.h"

#include <array>
#include <cstdint>
#include <vector>

namespace halvern {

/// What a mode sets up.
struct TStretchProfile {
    int Order;        ///< Of the FFT at 44.1 or 48 kHz; higher rates take one more.
    bool Transients;  ///< Attacks are found and played whole.
    float OnsetRatio; ///< How much louder a block of the input's slope must be than those before it.
    bool TimeDomain;  ///< Pitch-synchronous overlap-add instead of the vocoder.
};

TStretchProfile ProfileOfMode(int mode);

class TStretcher {
public:
    TStretcher(int maxFrames, int channels, float rate, int mode);

    void SetStretchPitch(float time, float pitch);
    void SetFormantFactor(float factor) { FFormantFactor = factor > 0 ? factor : 1; }
    void SetEnvelopeOrder(int order) { FEnvelopeOrder = order; }
    /// For very large stretches: the noise between peaks gets fresh phases instead of locked ones.
    void SetNoisePhases(bool on) { FNoisePhases = on; }

    int FramesNeeded() const;
    /// Takes `frames` of input and writes one block into `outputs`, which may be the inputs.
    void Process(float* const* inputs, int frames, float* const* outputs);
    /// After the last input: up to a block, until the output covers the input times Time; then 0.
    int Flush(float* const* outputs);
    void Reset();

    int BlockSize() const { return FBlock; }
    int Channels() const { return FChannels; }

private:
    void Append(float* const* inputs, int frames);
    void DetectOnsets();
    void Compact();
    /// Makes frames until the next block is complete, or the input runs out.
    void MakeFrames(bool flushing);
    double PlanFrame(bool flushing);
    void AnalyseFrame(int64_t start);
    void EstimateFrequencies(int64_t start);
    void ShiftPeaks();
    void ComputeEnvelope();
    void SynthesiseFrame();
    void Emit(float* const* outputs, int frames);
    float InputAt(int channel, int64_t frame) const;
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

    // Input, from `FInputBase` on, and how much was fed.
    std::vector<TFloats> FInput;
    int64_t FInputBase = 0, FInputEnd = 0;
    int FInputCapacity;

    // Attacks found in the input, oldest first.
    std::array<int64_t, 64> FOnsets{};
    int FOnsetHead = 0, FOnsetCount = 0;
    int64_t FOnsetScan = 0, FLastOnset = INT64_MIN / 2;
    double FSlopeAverage = 0;
    float FLastMono = 0;

    // Output being summed, from `FOutputPos` on.
    std::vector<TFloats> FOutput;
    int64_t FOutputPos = 0;

    // The frame schedule.
    int64_t FFrame = 0;
    double FNominal = 0, FActual = -1e300;
    int FLockFrames = 0;
    bool FLocked = false;
    int64_t FPreviousStart = 0;
    bool FHasPrevious = false;
    uint32_t FNoiseSeed = 1;

    // One frame's spectra and phases.
    std::vector<TFloats> FSpectra, FShifted;
    TFloats FFrameBuffer, FMid, FMagnitude, FPhase, FPreviousPhase, FOmega, FSynthPhase, FNewSynthPhase;
    TFloats FEnvelope, FCepstrum;
    std::vector<int> FPeaks;
};

} // namespace halvern
