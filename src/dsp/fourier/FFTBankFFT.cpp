#include "dsp/fourier/FFTBankFFT.h"

#include "base/VectorTable.h"

#include <algorithm>
#include <numbers>

namespace kestrin {

namespace {

/// The bins of a packed spectrum between the two real ones.
const TComplex32* InnerBins(const float* spectrum) {
    return reinterpret_cast<const TComplex32*>(spectrum + 1);
}

} // namespace

void TFFTBankFFT::FreeSpec() {
    TFFT::FreeSpec();
    ClearWindow();
}

double TFFTBankFFT::SetWindow(int length, TWindowFunction function, double parameter) {
    FWindow.resize(std::clamp(length, 0, Size()));
    FWindowLength = int(FWindow.size());
    const double sum = FillWindow(FWindow, function, parameter);
    FNormFactor = sum != 0 ? 1 / (sum * sum) : 0;
    return sum * sum;
}

void TFFTBankFFT::ClearWindow() {
    FWindow = std::vector<float>();
    FWindowLength = -1;
}

void TFFTBankFFT::AnalyzeBlock(const float* source, float* power, float* frequencies, float* work) const {
    float* const spectrum = work;
    float* const laterSpectrum = spectrum + Size();
    float* const rest = laterSpectrum + Size();

    // The source is read before anything is written, so a caller may let the results overlap it.
    TransformWindowed(source, spectrum, rest);
    if (frequencies) TransformWindowed(source + FPhaseHop, laterSpectrum, rest);
    ComputePower(spectrum, power);
    if (frequencies) RefineFrequencies(spectrum, laterSpectrum, frequencies, rest);
}

void TFFTBankFFT::TransformWindowed(const float* source, float* spectrum, float* work) const {
    IPPFunctions.ippsMul_32f(FWindow.data(), source, spectrum, int(FWindow.size()));
    std::fill(spectrum + FWindow.size(), spectrum + Size(), 0.0f);
    Forward(spectrum, spectrum, work);
}

void TFFTBankFFT::ComputePower(const float* spectrum, float* power) const {
    const int half = Size() / 2;
    power[0] = spectrum[0] * spectrum[0];
    IPPFunctions.ippsPowerSpectr_32fc(InnerBins(spectrum), power + 1, half - 1);
    power[half] = spectrum[Size() - 1] * spectrum[Size() - 1];
    IPPFunctions.ippsMulC_32f_I(float(double(FWindow.size()) * FNormFactor), power, half + 1);
}

void TFFTBankFFT::RefineFrequencies(float* spectrum, float* laterSpectrum, float* frequencies, float* work) const {
    // A tone that lies above its bin advances further in phase during the hop than the bin itself would. The angle of
    // the later bin times the conjugate of the earlier one is that advance, less whole turns.
    const TVectorTable& v = IPPFunctions;
    const int half = Size() / 2, inner = half - 1;
    if (inner < 1) {
        frequencies[0] = 0;
        frequencies[half] = float(half);
        return;
    }
    v.ippsMulPackConj_32f_I(spectrum, laterSpectrum, Size());
    float* const re = work;
    float* const im = spectrum;
    float* const cycles = frequencies + 1;
    v.ippsCplxToReal_32fc(InnerBins(laterSpectrum), re, im, inner);
    v.ippsAtan2_32f_A21(im, re, cycles, inner);

    // Less the bin's own advance, to the nearest whole turn, in bins.
    const float binsPerCycle = float(Size()) / float(std::max(FPhaseHop, 1));
    float* const own = laterSpectrum;
    v.ippsMulC_32f_I(float(1 / (2 * std::numbers::pi)), cycles, inner);
    v.ippsVectorSlope_32f(own, inner, 1 / binsPerCycle, 1 / binsPerCycle);
    v.ippsSub_32f_I(own, cycles, inner);
    v.ippsRound_32f(cycles, own, inner);
    v.ippsSub_32f_I(own, cycles, inner);
    v.ippsMulC_32f_I(binsPerCycle, cycles, inner);
    v.ippsVectorSlope_32f(own, inner, 1, 1);
    v.ippsAdd_32f_I(own, cycles, inner);
    frequencies[0] = 0;
    frequencies[half] = float(half);
}

} // namespace kestrin
