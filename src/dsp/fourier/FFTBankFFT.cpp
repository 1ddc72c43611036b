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

/// The bins of a packed spectrum between the two real ones.
const TComplex32* InnerBins(const float* spectrum) {
    return reinterpret_cast<const TComplex32*>(spectrum + 1);
}

// The vector helpers below are always inlined into code built for AVX2, so no vector crosses a call. (Templates are
// instantiated at the end of the file, hence no pop.)
#pragma GCC diagnostic ignored "-Wpsabi"

using TFloats8 = float __attribute__((vector_size(32)));
using TInts8 = int32_t __attribute__((vector_size(32)));

template <class T>
struct TIntsOfImpl {
    using Type = int32_t;
};
template <>
struct TIntsOfImpl<TFloats8> {
    using Type = TInts8;
};

/// The integers of the same shape as `T`, a float or a vector of them.
template <class T>
using TIntsOf = typename TIntsOfImpl<T>::Type;

template <class T>
[[gnu::always_inline]] inline TIntsOf<T> Bits(T x) {
    return std::bit_cast<TIntsOf<T>>(x);
}

template <class T>
[[gnu::always_inline]] inline T Abs(T x) {
    return std::bit_cast<T>(Bits(x) & 0x7FFFFFFF);
}

/// `T{} + value`: the value in every lane.
template <class T>
[[gnu::always_inline]] inline T Splat(float value) {
    return T{} + value;
}

/// `holds ? x : y`, lane by lane.
template <class M, class T>
[[gnu::always_inline]] inline T Select(const M& holds, const T& x, const T& y) {
    return holds ? x : y;
}

/// Picks `ifNegative` in the lanes where the sign of `sign` is set, else `otherwise`.
template <class T>
[[gnu::always_inline]] inline T WhereNegative(T sign, T ifNegative, T otherwise) {
    return Select(Bits(sign) < 0, ifNegative, otherwise);
}

/// The arctangent of `t`, from 0 to the tangent of an eighth of a turn, within 7e-10, well under the rounding of the
/// result: the polynomial in t^2 of least greatest error there, its terms in pairs side by side, so that they do not
/// wait for each other.
template <class T>
[[gnu::always_inline]] inline T OctantArctangent(T t) {
    const T t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
    return t * ((Splat<T>(1) + -0.33333315f * t2) + (0.19998491f + -0.14242812f * t2) * t4 +
                (0.10581739f + -0.060352927f * t2) * t8);
}

constexpr float TanOfEighthPi = 0.41421356f;
/// A denominator of at least the smallest normal number keeps 0 / 0 out.
constexpr float LeastDenominator = std::numeric_limits<float>::min();

/// The angle of (x, y), within a unit or two in the last place: a polynomial in the tangent of the distance to the
/// nearest axis or diagonal, without branches, so that the pass over the bins vectorises. Where both are 0 the angle
/// is 0; where both are infinite, or one is a NaN, it is of no use.
template <class T>
[[gnu::always_inline]] inline T Angle(T y, T x) {
    const T across = Abs(x), up = Abs(y);
    const T small = Select(up < across, up, across), large = Select(up > across, up, across);
    // Above an eighth of a turn the polynomial runs from the diagonal: (small - large) / (small + large) is the
    // tangent of the distance to it, in one division.
    const auto upperHalf = small > TanOfEighthPi * large;
    const T numerator = Select(upperHalf, small - large, small);
    T denominator = Select(upperHalf, small + large, large);
    denominator = Select(denominator > LeastDenominator, denominator, Splat<T>(LeastDenominator));
    // Adding 0 leaves the polynomial as it is: it is never -0, since its tangent is not.
    const T inOctant = Select(upperHalf, Splat<T>(PiF / 4), Splat<T>(0)) + OctantArctangent(numerator / denominator);
    const T inQuadrant = WhereNegative(across - up, PiF / 2 - inOctant, inOctant);
    // Both are at least 0, so the sign of y is all that is left to give.
    const T inHalf = WhereNegative(x, PiF - inQuadrant, inQuadrant);
    return std::bit_cast<T>(Bits(inHalf) | (Bits(y) & int32_t(0x80000000u)));
}

/// Whether (x, y) lies within an eighth of a turn of the positive x axis, where `Angle` needs only its polynomial:
/// `AngleNearTheAxis` then gives the same to the last bit. (Vectors go by reference, so that code built for any
/// processor may call it.)
template <class T>
[[gnu::always_inline]] inline void NearTheAxis(const T& y, const T& x, TIntsOf<T>& near) {
    near = (Bits(x) >= 0) & ~(Abs(y) > TanOfEighthPi * Abs(x));
}

template <class T>
[[gnu::always_inline]] inline T AngleNearTheAxis(T y, T x) {
    const T across = Abs(x);
    const T denominator = Select(across > LeastDenominator, across, Splat<T>(LeastDenominator));
    return std::bit_cast<T>(Bits(OctantArctangent(Abs(y) / denominator)) | (Bits(y) & int32_t(0x80000000u)));
}

/// What the pass over the bins reads and writes.
struct TBinPass {
    const float* Spectrum;
    const float* LaterSpectrum;
    /// Each bin's own turn during the hop, undone: its cosine and its sine, then its number, each a bin; in the
    /// vector pass they come in the order in which `Deinterleave` leaves the bins.
    const float* TurnRe;
    const float* TurnIm;
    const float* Numbers;
    /// The bins' numbers in order, which a bin too weak to be refined keeps.
    const float* OwnNumbers;
    float* Power;
    float* Frequencies;
    /// Room for a value a bin.
    float* Scratch;
    float Scale, BinsPerRadian;
    /// For each bin, the power below which it keeps its own frequency; null where all are refined.
    const float* Floors;
};

/// The power of bins and their frequency, in bins, from `k` counted from the first inner one: the later bin times the
/// conjugate of the earlier one is their phase advance during the hop, which the bin's own turn takes back to what
/// the tone lies away from it. (Vectors go by reference, so that code built for any processor may call these.)
template <class T>
[[gnu::always_inline]] inline void PowerOf(const TBinPass& pass, const T& re, const T& im, T& power) {
    power = (re * re + im * im) * pass.Scale;
}

/// The phase advance of bins from `k` during the hop, turned back by each bin's own.
template <class T>
[[gnu::always_inline]] inline void AwayOf(const TBinPass& pass, std::ptrdiff_t k, const T& re, const T& im,
                                          const T& laterRe, const T& laterIm, T& awayRe, T& awayIm) {
    T turnRe, turnIm;
    std::memcpy(&turnRe, pass.TurnRe + k, sizeof turnRe);
    std::memcpy(&turnIm, pass.TurnIm + k, sizeof turnIm);
    const T conjIm = -im;
    const T advanceRe = laterRe * re - laterIm * conjIm;
    const T advanceIm = laterRe * conjIm + laterIm * re;
    awayRe = advanceRe * turnRe - advanceIm * turnIm;
    awayIm = advanceRe * turnIm + advanceIm * turnRe;
}

/// Their frequency, in bins, from what their advance lies away from their own.
template <class T>
[[gnu::always_inline]] inline void FrequencyOf(const TBinPass& pass, std::ptrdiff_t k, const T& awayRe, const T& awayIm,
                                               T& frequency) {
    T numbers;
    std::memcpy(&numbers, pass.Numbers + k, sizeof numbers);
    frequency = Angle(awayIm, awayRe) * pass.BinsPerRadian + numbers;
}

/// The same where every bin's advance lies within an eighth of a turn of its own.
template <class T>
[[gnu::always_inline]] inline void FrequencyNearOwnOf(const TBinPass& pass, std::ptrdiff_t k, const T& awayRe,
                                                      const T& awayIm, T& frequency) {
    T numbers;
    std::memcpy(&numbers, pass.Numbers + k, sizeof numbers);
    frequency = AngleNearTheAxis(awayIm, awayRe) * pass.BinsPerRadian + numbers;
}

/// Whether every lane of a comparison holds.
[[gnu::target("avx2"), gnu::always_inline]] inline bool IsAll(const TInts8& holds) {
    TFloats8 signs;
    std::memcpy(&signs, &holds, sizeof signs);
    return __builtin_ia32_movmskps256(signs) == 0xFF;
}

/// Splits eight interleaved complex values into their real and imaginary parts, within each half of the vectors, so
/// that they come in the order 0, 1, 4, 5, 2, 3, 6, 7; `InOrder` puts them back.
[[gnu::always_inline]] inline void Deinterleave(const float* values, TFloats8& re, TFloats8& im) {
    TFloats8 low, high;
    std::memcpy(&low, values, sizeof low);
    std::memcpy(&high, values + 8, sizeof high);
    re = __builtin_shufflevector(low, high, 0, 2, 8, 10, 4, 6, 12, 14);
    im = __builtin_shufflevector(low, high, 1, 3, 9, 11, 5, 7, 13, 15);
}

[[gnu::target("avx2"), gnu::always_inline]] inline TFloats8 InOrder(const TFloats8& values) {
    return __builtin_shufflevector(values, values, 0, 1, 4, 5, 2, 3, 6, 7);
}

/// Where the tables hold bin `k` of `count`: in the lane order of `Deinterleave` in each whole group of eight.
std::ptrdiff_t TablePlace(std::ptrdiff_t k, std::ptrdiff_t count) {
    constexpr std::ptrdiff_t Lanes[8] = {0, 1, 4, 5, 2, 3, 6, 7};
    return k < (count & ~std::ptrdiff_t{7}) ? (k & ~std::ptrdiff_t{7}) | Lanes[k & 7] : k;
}

/// The inner bins from `k` on, one at a time.
[[gnu::always_inline]] inline void PowerAndFrequenciesFrom(const TBinPass& pass, std::ptrdiff_t k,
                                                           std::ptrdiff_t count) {
    for (; k < count; ++k) {
        const float re = pass.Spectrum[2 * k + 1], im = pass.Spectrum[2 * k + 2];
        float power;
        PowerOf(pass, re, im, power);
        pass.Power[k + 1] = power;
        if (pass.Floors && power < pass.Floors[k]) {
            pass.Frequencies[k + 1] = pass.OwnNumbers[k];
            continue;
        }
        const std::ptrdiff_t place = TablePlace(k, count);
        float awayRe, awayIm;
        AwayOf(pass, place, re, im, pass.LaterSpectrum[2 * k + 1], pass.LaterSpectrum[2 * k + 2], awayRe, awayIm);
        FrequencyOf(pass, place, awayRe, awayIm, pass.Frequencies[k + 1]);
    }
}

/// The inner bins, eight at a time, then the rest.
[[gnu::target("avx2"), gnu::flatten]] void PowerAndFrequenciesWithAvx2(const TBinPass& given, std::ptrdiff_t count) {
    // A copy of its own, which the results cannot overlap, so that nothing of it is read again after each store.
    const TBinPass pass = given;
    // Two passes, each short enough that the processor works on several groups of bins at once: the first leaves
    // the advances, in lane order, in the scratch row and among the frequencies, and the second turns them into
    // frequencies.
    std::ptrdiff_t k = 0;
    for (; k + 8 <= count; k += 8) {
        TFloats8 re, im, laterRe, laterIm, awayRe, awayIm;
        Deinterleave(pass.Spectrum + 2 * k + 1, re, im);
        Deinterleave(pass.LaterSpectrum + 2 * k + 1, laterRe, laterIm);
        TFloats8 power;
        PowerOf(pass, re, im, power);
        power = InOrder(power);
        std::memcpy(pass.Power + k + 1, &power, sizeof power);
        AwayOf(pass, k, re, im, laterRe, laterIm, awayRe, awayIm);
        std::memcpy(pass.Scratch + k, &awayRe, sizeof awayRe);
        std::memcpy(pass.Frequencies + k + 1, &awayIm, sizeof awayIm);
    }
    for (std::ptrdiff_t at = 0; at < k; at += 8) {
        TFloats8 own, power, floors, awayRe, awayIm;
        std::memcpy(&own, pass.OwnNumbers + at, sizeof own);
        TInts8 weak{};
        if (pass.Floors) {
            std::memcpy(&power, pass.Power + at + 1, sizeof power);
            std::memcpy(&floors, pass.Floors + at, sizeof floors);
            weak = power < floors;
            if (IsAll(weak)) {
                std::memcpy(pass.Frequencies + at + 1, &own, sizeof own);
                continue;
            }
        }
        std::memcpy(&awayRe, pass.Scratch + at, sizeof awayRe);
        std::memcpy(&awayIm, pass.Frequencies + at + 1, sizeof awayIm);
        TFloats8 frequency;
        // A strong partial's advance lies near its bin's own, and so does most of what a window holds.
        TInts8 near;
        NearTheAxis(awayIm, awayRe, near);
        if (IsAll(near))
            FrequencyNearOwnOf(pass, at, awayRe, awayIm, frequency);
        else
            FrequencyOf(pass, at, awayRe, awayIm, frequency);
        frequency = weak ? own : InOrder(frequency);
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
    FLaneNumbers.resize(inner);
    FLaneTurnRe.resize(inner);
    FLaneTurnIm.resize(inner);
    for (int k = 0; k < inner; ++k) {
        const auto place = size_t(TablePlace(k, inner));
        const double radians = -2 * std::numbers::pi * double(k + 1) * double(hop) / double(Size());
        FBinNumbers[size_t(k)] = FLaneNumbers[place] = float(k + 1);
        FLaneTurnRe[place] = float(std::cos(radians));
        FLaneTurnIm[place] = float(std::sin(radians));
    }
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
    return inner >= 1 && FBinNumbers.size() == size_t(inner) && FLaneTurnIm.size() == size_t(inner);
}

void TFFTBankFFT::Window(const float* source, float* spectrum) const {
    IPPFunctions.ippsMul_32f(FWindow.data(), source, spectrum, int(FWindow.size()));
    std::fill(spectrum + FWindow.size(), spectrum + Size(), 0.0f);
}

void TFFTBankFFT::WindowTwice(const float* source, float* spectrum, float* laterSpectrum) const {
    const auto length = int(FWindow.size());
    IPPFunctions.ippsMul_32f(FWindow.data(), source, spectrum, length);
    IPPFunctions.ippsMul_32f(FWindow.data(), source + FPhaseHop, laterSpectrum, length);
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
    // the later bin times the conjugate of the earlier one is that advance; turned back by the bin's own advance, it
    // is the distance to the tone, within half a turn. A bin too weak to be shown keeps its own frequency.
    const int half = Size() / 2;
    const auto inner = std::ptrdiff_t(half - 1);
    const float scale = PowerScale();
    const auto binsPerRadian = float(double(Size()) / (2 * std::numbers::pi * std::max(FPhaseHop, 1)));
    PowerAndFrequenciesOfBins({spectrum, laterSpectrum, FLaneTurnRe.data(), FLaneTurnIm.data(), FLaneNumbers.data(),
                               FBinNumbers.data(), power, frequencies, scratch, scale, binsPerRadian,
                               floors ? floors + 1 : nullptr},
                              inner);
    power[0] = spectrum[0] * spectrum[0] * scale;
    power[half] = spectrum[Size() - 1] * spectrum[Size() - 1] * scale;
    frequencies[0] = 0;
    frequencies[half] = float(half);
}

} // namespace kestrin
