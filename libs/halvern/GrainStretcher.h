#pragma once

// The time-domain core for a single voice: pitch-synchronous overlap-add. Grains two periods long, cut around places
// a whole number of periods apart, are laid one period apart, which changes the length by Time x Pitch and keeps the
// waveform of each period; a windowed-sinc reader then plays that at Pitch times the speed. An attack is read once, at
// the input's own pace, from where the schedule puts it.

#include "halvern/Buffers.h"
#include "halvern/Fourier.h"
#include "halvern/Onsets.h"
#include "halvern/Stretcher.h"

#include <array>
#include <cstdint>
#include <vector>

namespace halvern {

class TGrainStretcher final : public TStretchCore {
public:
    TGrainStretcher(int maxFrames, int channels, float rate, bool speech);

    void SetStretchPitch(float time, float pitch) override;
    int FramesNeeded() const override;
    void Process(float* const* inputs, int frames, float* const* outputs) override;
    int Flush(float* const* outputs) override;
    void Reset() override;
    int BlockSize() const override { return FBlock; }

private:
    void Append(float* const* inputs, int frames);
    double NextTarget(double nominal, double step);
    /// Lays grains until the grains' signal is complete up to `needed`, or the input runs out.
    void MakeGrains(double needed, bool flushing);
    /// The period around an input position, in frames; 0 where there is none.
    double PeriodAt(double position);
    void AddGrain(double centre, double mark, double period);
    void Emit(float* const* outputs, int frames);
    float InputAt(int channel, double position) const;
    double GrainsNeeded(int frames) const;

    int FChannels, FBlock;
    float FRate;
    bool FSpeech;
    int FMinimumLag, FMaximumLag, FUnvoicedPeriod, FTaps;
    float FVoicing;

    double FTime = 1, FPitch = 1;

    // The grains' signal, from `FGrainBase` on.
    std::vector<TFloats> FGrains;
    int64_t FGrainBase = 0;
    int FGrainCapacity;
    double FMark = 0, FCentre = 0, FNominal = 0, FLastPeriod = 0;
    /// Where grains read: the nominal schedule, or the input's own pace through an attack until `FLockUntil`.
    double FTarget = 0, FLockUntil = -1e300;
    bool FLockStarts = false;

    TOnsetFinder FAttacks;
    bool FStarted = false;

    // The period estimate of one stretch of input.
    TFourier FFourier;
    TFloats FFrame, FSpectrum, FPower, FWindow;
    std::vector<double> FWindowCorrelation;
    int FFrameSize;

    TInputWindow FInput;
    double FCachedAt = -1e300, FCachedPeriod = 0;

    // The reader.
    double FReadPos = 0;
    int64_t FOutputPos = 0;
    std::vector<float> FKernel;
    static constexpr int KernelPhases = 256;
};

} // namespace halvern
