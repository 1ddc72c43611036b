#pragma once

#include "dsp/fourier/FFT.h"
#include "dsp/fourier/WindowFunctions.h"

namespace kestrin {

/// One resolution of a `TFFTBank`: a single-precision transform with its analysis window.
class TFFTBankFFT : public TFFT {
public:
    void FreeSpec() override;

    /// The bins from 0 Hz to half the rate.
    int BinCount() const { return Size() / 2 + 1; }

    /// Answers the square of the window's sum. The window is at most as long as the transform.
    double SetWindow(int length, TWindowFunction function, double parameter);
    void ClearWindow();
    /// -1 without a window.
    int WindowLength() const { return FWindowLength; }

    /// The low bins in which this member's own values count when it is merged with the next smaller one.
    int BandLimit() const { return FBandLimit; }
    void SetBandLimit(int bins) { FBandLimit = bins; }

    /// How many values later the second transform, which refines the frequencies, starts. Set after `Setup`.
    int PhaseHop() const { return FPhaseHop; }
    void SetPhaseHop(int hop);

    /// Writes the power of each bin and, unless `frequencies` is null, the frequency of what sounds in it, in bins;
    /// unless `floors` is null, a bin weaker than its floor keeps its own. `work` has room for two signals, followed
    /// by a third or by the transform's work memory, whichever is larger.
    void AnalyzeBlock(const float* source, float* power, float* frequencies, float* work,
                      const float* floors = nullptr) const;

private:
    bool HasRefinementTables() const;
    void Window(const float* source, float* spectrum) const;
    /// Windows the source, and the source one hop later.
    void WindowTwice(const float* source, float* spectrum, float* laterSpectrum) const;
    float PowerScale() const;
    void ComputePower(const float* spectrum, float* power) const;
    /// `scratch` has room for a value a bin.
    void PowerAndFrequencies(const float* spectrum, const float* laterSpectrum, float* power, float* frequencies,
                             float* scratch, const float* floors) const;

    std::vector<float> FWindow;
    int FWindowLength = -1;
    double FNormFactor = 0;
    int FBandLimit = 0;
    int FPhaseHop = 0;
    /// For the bins between the two real ones: their numbers; and, in the lane order of the pass over them, their
    /// numbers again and the cosine and sine of the turn that takes back each one's own advance during the hop.
    std::vector<float> FBinNumbers, FLaneNumbers, FLaneTurnRe, FLaneTurnIm;
};

} // namespace kestrin
