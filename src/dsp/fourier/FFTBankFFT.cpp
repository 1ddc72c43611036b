#include "dsp/fourier/FFTBankFFT.h"

#include "base/Processor.h"
#include "base/VectorTable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numbers>
#include <type_traits>

namespace kestrin {

namespace {

constexpr float PiF = std::numbers::pi_v<float>;
constexpr float Infinity = std::numeric_limits<float>::infinity();

/// The bins of a packed spectrum between the two real ones.
const TComplex32* InnerBins(const float* spectrum) {
    return reinterpret_cast<const TComplex32*>(spectrum + 1);
}

// The vector helpers below are always inlined into code built for AVX2, so no vector crosses a call. (Templates are
// instantiated at the end of the file, hence no pop.)
#pragma GCC diagnostic ignored "-Wpsabi"

using TFloats8 = float __attribute__((vector_size(32)));
using TInts8 = int32_t __attribute__((vector_size(32)));

/// The integers of the same shape as `T`, a float or a vector of them.
template <class T>
using TIntsOf = std::conditional_t<std::is_same_v<T, float>, int32_t, TInts8>;

template <class T>
[[gnu::always_inline]] inline TIntsOf<T> Bits(T x) {
    return std::bit_cast<TIntsOf<T>>(x);
}

template <class T>
[[gnu::always_inline]] inline T Abs(T x) {
    return std::bit_cast<T>(Bits(x) & 0x7FFFFFFF);
}

template <class T>
[[gnu::always_inline]] inline T CopySign(T magnitude, T sign) {
    return std::bit_cast<T>((Bits(magnitude) & 0x7FFFFFFF) | (Bits(sign) & int32_t(0x80000000u)));
}

/// `T{} + value`: the value in every lane.
template <class T>
[[gnu::always_inline]] inline T Splat(float value) {
    return T{} + value;
}

/// The angle of (x, y), to a few units in the last place: a series in the tangent of the distance to the nearest axis
/// or diagonal, without branches, so that the pass over the bins vectorises.
template <class T>
[[gnu::always_inline]] inline T Angle(T y, T x) {
    constexpr float TanOfEighthPi = 0.41421356f;
    const T across = Abs(x), up = Abs(y);
    const auto upIsSmaller = up < across;
    const T small = upIsSmaller ? up : across, large = upIsSmaller ? across : up;
    // Above an eighth of a turn the series runs from the diagonal: (small - large) / (small + large) is the tangent
    // of the distance to it, in one division.
    const auto upperHalf = (small > TanOfEighthPi * large) | ((small == large) & (large != 0));
    const T numerator = upperHalf ? small - large : small;
    const T denominator = upperHalf ? small + large : large;
    // Where both are 0, or the larger infinite, the angle lies on an axis or on the diagonal. A NaN stays.
    const T t = ((denominator == 0) | (denominator == Infinity)) ? Splat<T>(0) : numerator / denominator;
    const T t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
    // The same series, its pairs of terms side by side, so that they do not wait for each other.
    const T series =
        t * ((Splat<T>(1) + float(-1.0 / 3) * t2 + (float(1.0 / 5) + float(-1.0 / 7) * t2) * t4) +
             (float(1.0 / 9) + float(-1.0 / 11) * t2 + (float(1.0 / 13) + float(-1.0 / 15) * t2) * t4) * t8);
    // Adding 0 leaves the series as it is: it is never -0, since t is not.
    const T inOctant = (upperHalf ? Splat<T>(PiF / 4) : Splat<T>(0)) + series;
    const T inQuadrant = up > across ? PiF / 2 - inOctant : inOctant;
    return CopySign(Bits(x) < 0 ? PiF - inQuadrant : inQuadrant, y);
}

/// `x` less the nearest whole number, halves away from zero, for `x` within 1.5 of 0, which an advance in turns less
/// a bin's own advance of less than half a turn always is. A NaN stays.
template <class T>
[[gnu::always_inline]] inline T LessNearestTurn(T x) {
    const T turn = x >= 0.5f ? Splat<T>(-1) : x <= -0.5f ? Splat<T>(1) : Splat<T>(0);
    return x + turn;
}

/// What the pass over the bins reads and writes.
struct TBinPass {
    const float* Spectrum;
    const float* LaterSpectrum;
    const float* Turns;
    const float* Numbers;
    float* Power;
    float* Frequencies;
    /// Room for a value a bin.
    float* Scratch;
    float Scale, BinsPerTurn;
    /// For each bin, the power below which it keeps its own frequency; null where all are refined.
    const float* Floors;
};

/// The power of bins and their phase advance over the hop: the later bin times the conjugate of the earlier one.
template <class T>
[[gnu::always_inline]] inline void PowerAndAdvanceOf(const TBinPass& pass, const T& re, const T& im, const T& laterRe,
                                                     const T& laterIm, T& power, T& advanceRe, T& advanceIm) {
    power = (re * re + im * im) * pass.Scale;
    const T conjIm = -im;
    advanceRe = laterRe * re - laterIm * conjIm;
    advanceIm = laterRe * conjIm + laterIm * re;
}

/// The frequency of bins from `k`, counted from the first inner one, from their advance. (Vectors go by reference, so
/// that code built for any processor may call it.)
template <class T>
[[gnu::always_inline]] inline void FrequencyOf(const TBinPass& pass, std::ptrdiff_t k, const T& advanceRe,
                                               const T& advanceIm, T& frequency) {
    constexpr float TurnsPerRadian = float(1 / (2 * std::numbers::pi));
    T turns, numbers;
    std::memcpy(&turns, pass.Turns + k, sizeof turns);
    std::memcpy(&numbers, pass.Numbers + k, sizeof numbers);
    const T cycles = LessNearestTurn(Angle(advanceIm, advanceRe) * TurnsPerRadian - turns);
    frequency = cycles * pass.BinsPerTurn + numbers;
}

/// Whether every lane of a comparison holds.
[[gnu::target("avx2"), gnu::always_inline]] inline bool IsAll(const TInts8& holds) {
    TFloats8 signs;
    std::memcpy(&signs, &holds, sizeof signs);
    return __builtin_ia32_movmskps256(signs) == 0xFF;
}

/// Splits eight interleaved complex values into their real and imaginary parts, within each half of the vectors, so
/// that they come in the order 0, 1, 4, 5, 2, 3, 6, 7; `StoreInOrder` stores them in order again.
[[gnu::always_inline]] inline void Deinterleave(const float* values, TFloats8& re, TFloats8& im) {
    TFloats8 low, high;
    std::memcpy(&low, values, sizeof low);
    std::memcpy(&high, values + 8, sizeof high);
    re = __builtin_shufflevector(low, high, 0, 2, 8, 10, 4, 6, 12, 14);
    im = __builtin_shufflevector(low, high, 1, 3, 9, 11, 5, 7, 13, 15);
}

[[gnu::always_inline]] inline void StoreInOrder(float* target, const TFloats8& values) {
    const TFloats8 inOrder = __builtin_shufflevector(values, values, 0, 1, 4, 5, 2, 3, 6, 7);
    std::memcpy(target, &inOrder, sizeof inOrder);
}

/// The inner bins from `k` on, one at a time.
[[gnu::always_inline]] inline void PowerAndFrequenciesFrom(const TBinPass& pass, std::ptrdiff_t k,
                                                           std::ptrdiff_t count) {
    for (; k < count; ++k) {
        float advanceRe, advanceIm;
        PowerAndAdvanceOf(pass, pass.Spectrum[2 * k + 1], pass.Spectrum[2 * k + 2], pass.LaterSpectrum[2 * k + 1],
                          pass.LaterSpectrum[2 * k + 2], pass.Power[k + 1], advanceRe, advanceIm);
        if (pass.Floors && pass.Power[k + 1] < pass.Floors[k])
            pass.Frequencies[k + 1] = pass.Numbers[k];
        else
            FrequencyOf(pass, k, advanceRe, advanceIm, pass.Frequencies[k + 1]);
    }
}

/// The inner bins, eight at a time, then the rest.
[[gnu::target("avx2"), gnu::flatten]] void PowerAndFrequenciesWithAvx2(const TBinPass& given, std::ptrdiff_t count) {
    // A copy of its own, which the results cannot overlap, so that nothing of it is read again after each store.
    const TBinPass pass = given;
    std::ptrdiff_t k = 0;
    // Two passes, each short enough that the processor works on several groups of bins at once: the advances go to
    // the frequencies and the scratch row, and become frequencies in the second.
    for (; k + 8 <= count; k += 8) {
        TFloats8 re, im, laterRe, laterIm, power, advanceRe, advanceIm;
        Deinterleave(pass.Spectrum + 2 * k + 1, re, im);
        Deinterleave(pass.LaterSpectrum + 2 * k + 1, laterRe, laterIm);
        PowerAndAdvanceOf(pass, re, im, laterRe, laterIm, power, advanceRe, advanceIm);
        StoreInOrder(pass.Power + k + 1, power);
        StoreInOrder(pass.Scratch + k, advanceRe);
        StoreInOrder(pass.Frequencies + k + 1, advanceIm);
    }
    for (std::ptrdiff_t at = 0; at < k; at += 8) {
        TFloats8 power, floors, numbers, advanceRe, advanceIm, frequency;
        std::memcpy(&numbers, pass.Numbers + at, sizeof numbers);
        TInts8 weak{};
        if (pass.Floors) {
            std::memcpy(&power, pass.Power + at + 1, sizeof power);
            std::memcpy(&floors, pass.Floors + at, sizeof floors);
            weak = power < floors;
        }
        if (IsAll(weak)) {
            frequency = numbers;
        } else {
            std::memcpy(&advanceRe, pass.Scratch + at, sizeof advanceRe);
            std::memcpy(&advanceIm, pass.Frequencies + at + 1, sizeof advanceIm);
            FrequencyOf(pass, at, advanceRe, advanceIm, frequency);
            frequency = weak ? numbers : frequency;
        }
        std::memcpy(pass.Frequencies + at + 1, &frequency, sizeof frequency);
    }
    PowerAndFrequenciesFrom(pass, k, count);
}

void PowerAndFrequenciesOfBins(const TBinPass& pass, std::ptrdiff_t count) {
    if (ProcessorFeatures().AVX2)
        PowerAndFrequenciesWithAvx2(pass, count);
    else
        PowerAndFrequenciesFrom(pass, 0, count);
}

template <class Body>
[[gnu::target("avx2"), gnu::flatten]] void RunWithAvx2(Body body) {
    body();
}

template <class Body>
[[gnu::flatten]] void RunPlain(Body body) {
    body();
}

/// Runs `body`, and all it inlines, with the widest instructions of this processor; the results are the same.
template <class Body>
void RunWidest(Body body) {
    if (ProcessorFeatures().AVX2)
        RunWithAvx2(body);
    else
        RunPlain(body);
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

void TFFTBankFFT::SetPhaseHop(int hop) {
    FPhaseHop = hop;
    const int inner = std::max(Size() / 2 - 1, 0);
    FBinNumbers.resize(inner);
    FBinTurns.resize(inner);
    if (inner == 0) return;
    const float binsPerTurn = float(Size()) / float(std::max(hop, 1));
    IPPFunctions.ippsVectorSlope_32f(FBinNumbers.data(), inner, 1, 1);
    IPPFunctions.ippsVectorSlope_32f(FBinTurns.data(), inner, 1 / binsPerTurn, 1 / binsPerTurn);
}

void TFFTBankFFT::AnalyzeBlock(const float* source, float* power, float* frequencies, float* work,
                               const float* floors) const {
    float* const spectrum = work;
    float* const laterSpectrum = spectrum + Size();
    float* const rest = laterSpectrum + Size();

    // The source is read before anything is written, so a caller may let the results overlap it.
    const bool refining = frequencies && HasRefinementTables();
    if (refining)
        WindowTwice(source, spectrum, laterSpectrum);
    else
        Window(source, spectrum);
    Forward(spectrum, spectrum, rest);
    if (!frequencies) return ComputePower(spectrum, power);
    if (!refining) {
        // Without its tables, each bin keeps its own frequency.
        ComputePower(spectrum, power);
        IPPFunctions.ippsVectorSlope_32f(frequencies, Size() / 2 + 1, 0, 1);
        return;
    }
    Forward(laterSpectrum, laterSpectrum, rest);
    PowerAndFrequencies(spectrum, laterSpectrum, power, frequencies, rest, floors);
}

bool TFFTBankFFT::HasRefinementTables() const {
    const int inner = Size() / 2 - 1;
    return inner >= 1 && FBinTurns.size() == size_t(inner) && FBinNumbers.size() == size_t(inner);
}

void TFFTBankFFT::Window(const float* source, float* spectrum) const {
    IPPFunctions.ippsMul_32f(FWindow.data(), source, spectrum, int(FWindow.size()));
    std::fill(spectrum + FWindow.size(), spectrum + Size(), 0.0f);
}

void TFFTBankFFT::WindowTwice(const float* source, float* spectrum, float* laterSpectrum) const {
    const float* const window = FWindow.data();
    const float* const later = source + FPhaseHop;
    const auto length = std::ptrdiff_t(FWindow.size());
    RunWidest([=] {
        for (std::ptrdiff_t i = 0; i < length; ++i) {
            spectrum[i] = window[i] * source[i];
            laterSpectrum[i] = window[i] * later[i];
        }
    });
    std::fill(spectrum + length, spectrum + Size(), 0.0f);
    std::fill(laterSpectrum + length, laterSpectrum + Size(), 0.0f);
}

float TFFTBankFFT::PowerScale() const {
    return float(double(FWindow.size()) * FNormFactor);
}

void TFFTBankFFT::ComputePower(const float* spectrum, float* power) const {
    const int half = Size() / 2;
    power[0] = spectrum[0] * spectrum[0];
    IPPFunctions.ippsPowerSpectr_32fc(InnerBins(spectrum), power + 1, half - 1);
    power[half] = spectrum[Size() - 1] * spectrum[Size() - 1];
    IPPFunctions.ippsMulC_32f_I(PowerScale(), power, half + 1);
}

void TFFTBankFFT::PowerAndFrequencies(const float* spectrum, const float* laterSpectrum, float* power,
                                      float* frequencies, float* scratch, const float* floors) const {
    // A tone that lies above its bin advances further in phase during the hop than the bin itself would. The angle of
    // the later bin times the conjugate of the earlier one is that advance; less the bin's own advance, to the nearest
    // whole turn, it is the distance to the tone. A bin too weak to be shown keeps its own frequency.
    const int half = Size() / 2;
    const auto inner = std::ptrdiff_t(half - 1);
    const float scale = PowerScale();
    const float binsPerTurn = float(Size()) / float(std::max(FPhaseHop, 1));
    PowerAndFrequenciesOfBins({spectrum, laterSpectrum, FBinTurns.data(), FBinNumbers.data(), power, frequencies,
                               scratch, scale, binsPerTurn, floors ? floors + 1 : nullptr},
                              inner);
    power[0] = spectrum[0] * spectrum[0] * scale;
    power[half] = spectrum[Size() - 1] * spectrum[Size() - 1] * scale;
    frequencies[0] = 0;
    frequencies[half] = float(half);
}

} // namespace kestrin
