/*
 * Checks the real FFT entries of the table in float and double. TEntries picks the entries for a
 * precision, and TPlan asks for buffer sizes, allocates and initialises before a transform runs.
 * Spectra are compared with a sum worked out directly from the definition, then transformed back
 * to the signal. Further tests cover the scalings, refused arguments and products of packed
 * spectra.
 */
#include "base/VectorTable.h"
#include "support/Test.h"

#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace kestrin {
namespace {

const TVectorTable& Vector = IPPFunctions;

template <class T>
struct TEntries;

template <>
struct TEntries<float> {
    // These are references to the table's slots, not copies of the function pointers, so a call
    // goes through whatever the slot holds at that moment.
    static constexpr auto& GetSize = IPPFunctions.ippsFFTGetSize_R_32f;
    static constexpr auto& Init = IPPFunctions.ippsFFTInit_R_32f;
    static constexpr auto& Forward = IPPFunctions.ippsFFTFwd_RToPack_32f;
    static constexpr auto& Inverse = IPPFunctions.ippsFFTInv_PackToR_32f;
    static constexpr auto& ForwardInPlace = IPPFunctions.ippsFFTFwd_RToPack_32f_I;
    static constexpr auto& InverseInPlace = IPPFunctions.ippsFFTInv_PackToR_32f_I;
    static constexpr double Tolerance = 1e-6;
};

template <>
struct TEntries<double> {
    static constexpr auto& GetSize = IPPFunctions.ippsFFTGetSize_R_64f;
    static constexpr auto& Init = IPPFunctions.ippsFFTInit_R_64f;
    static constexpr auto& Forward = IPPFunctions.ippsFFTFwd_RToPack_64f;
    static constexpr auto& Inverse = IPPFunctions.ippsFFTInv_PackToR_64f;
    static constexpr auto& ForwardInPlace = IPPFunctions.ippsFFTFwd_RToPack_64f_I;
    static constexpr auto& InverseInPlace = IPPFunctions.ippsFFTInv_PackToR_64f_I;
    static constexpr double Tolerance = 1e-12;
};

template <class T>
struct TPlan {
    // The size query must come first, as it tells how large the buffers have to be. The init
    // buffer serves only the Init call and is dropped, while memory, which Init also receives,
    // lives as long as the plan.
    TPlan(int order, TFFTScaling scaling) {
        int specSize = 0, initSize = 0, workSize = 0;
        EXPECT_EQ(TEntries<T>::GetSize(order, scaling, vhNone, &specSize, &initSize, &workSize), vsOK);
        memory.resize(specSize);
        work.resize(workSize);
        std::vector<uint8_t> init(initSize);
        EXPECT_EQ(TEntries<T>::Init(&spec, order, scaling, vhNone, memory.data(), init.data()), vsOK);
    }

    std::vector<uint8_t> memory, work;
    TFFTSpec<T>* spec = nullptr;
};

template <class T>
std::vector<T> Noise(std::size_t count, unsigned seed = 1) {
    std::mt19937 generator(seed);
    std::vector<T> values(count);
    for (T& value : values) value = T(generator() * 0x1p-31 - 1);
    return values;
}

template <class T>
std::complex<double> DirectBin(const std::vector<T>& signal, int64_t bin) {
    const int64_t n = std::ssize(signal);
    // Reducing bin * i modulo n keeps the angle within one turn and so precise. The product needs
    // 64 bits: at order 21 it reaches about 2^41.
    const auto root = [&](int64_t i) {
        return std::polar(1.0, -2 * std::numbers::pi * double(bin * i % n) / double(n));
    };
    const std::complex<double> step = root(1);
    std::complex<double> sum, phase;
    for (int64_t i = 0; i < n; ++i, phase *= step) {
        // Repeated multiplication by step gathers rounding errors, so the phase is computed afresh
        // every 64 samples. This also sets it at i = 0.
        if (i % 64 == 0) phase = root(i);
        sum += double(signal[i]) * phase;
    }
    return sum;
}

template <class T>
class VectorFFT : public testing::Test {};
using TPrecisions = testing::Types<float, double>;
TYPED_TEST_SUITE(VectorFFT, TPrecisions, );

TYPED_TEST(VectorFFT, MatchesADirectTransformAndReturnsToTheSignal) {
    using T = TypeParam;
    using Entries = TEntries<T>;
    for (const int order : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 21}) {
        SCOPED_TRACE(order);
        const int n = 1 << order;
        TPlan<T> plan(order, fsDivideInverse);
        const auto signal = Noise<T>(n);
        std::vector<T> spectrum(n), inPlace = signal, restored(n);
        Entries::Forward(signal.data(), spectrum.data(), plan.spec, plan.work.data());
        // A null work buffer must be accepted too, and must give exactly the same values as the
        // call with one.
        Entries::ForwardInPlace(inPlace.data(), plan.spec, nullptr);
        ASSERT_TRUE(inPlace == spectrum);

        // A direct bin costs n steps, so every bin is checked only up to order 10. Beyond that the
        // stride of n / 7 leaves four: for n = 2048 they are 1024, 732, 440 and 148.
        for (int bin = n / 2; bin >= 0; bin -= order <= 10 ? 1 : n / 7) {
            // The packed order is R0, R1, I1, R2, I2 and so on, ending with the real part of bin n
            // / 2. For n = 8, bin 3 is at 5 and 6 and bin 4 at 7. The first and last bins have no
            // stored imaginary part, and reading one for the last would run past the end.
            const std::complex<double> actual(spectrum[std::max(2 * bin - 1, 0)],
                                              bin == 0 || bin == n / 2 ? 0 : spectrum[2 * bin]);
            ASSERT_LT(std::abs(actual - DirectBin(signal, bin)), Entries::Tolerance * std::sqrt(n)) << "bin " << bin;
        }

        Entries::Inverse(spectrum.data(), restored.data(), plan.spec, plan.work.data());
        Entries::InverseInPlace(inPlace.data(), plan.spec, plan.work.data());
        ASSERT_TRUE(inPlace == restored);
        for (int i = 0; i < n; ++i) ASSERT_NEAR(restored[i], signal[i], Entries::Tolerance);
    }
}

TEST(VectorFFTSetUp, ScalingsAndRefusals) {
    // Sixteen ones add up to 16 in bin 0: divided by 16 that is 1, by its root 4, undivided 16.
    // Only the scaling without division returns the signal 16 times too large.
    for (const auto& [scaling, forward, roundTrip] :
         {std::tuple{fsDivideForward, 1.f, 1.f}, {fsDivideBothByRoot, 4.f, 1.f}, {fsNoDivision, 16.f, 16.f}}) {
        TPlan<float> plan(4, scaling);
        std::vector<float> values(16, 1);
        Vector.ippsFFTFwd_RToPack_32f_I(values.data(), plan.spec, nullptr);
        EXPECT_EQ(values[0], forward);
        Vector.ippsFFTInv_PackToR_32f_I(values.data(), plan.spec, nullptr);
        EXPECT_EQ(values[5], roundTrip);
    }
    int size;
    EXPECT_EQ(Vector.ippsFFTGetSize_R_32f(MaxFFTOrder + 1, fsNoDivision, vhNone, &size, &size, &size), vsBadFFTOrder);
    EXPECT_EQ(Vector.ippsFFTGetSize_R_32f(4, TFFTScaling(3), vhNone, &size, &size, &size), vsBadFFTScaling);
}

TEST(VectorFFTSetUp, PackedProductsAreCircularConvolutionAndCorrelation) {
    constexpr int N = 64;
    TPlan<float> plan(6, fsDivideInverse);
    const auto a = Noise<float>(N), b = Noise<float>(N, 2);
    for (const bool conjugate : {false, true}) {
        auto product = a, other = b;
        Vector.ippsFFTFwd_RToPack_32f_I(product.data(), plan.spec, nullptr);
        Vector.ippsFFTFwd_RToPack_32f_I(other.data(), plan.spec, nullptr);
        // The first argument is the one conjugated, here the spectrum of b, which gives the sum of
        // a[i + j] * b[j]. Conjugating a instead would reverse the result in time.
        if (conjugate)
            Vector.ippsMulPackConj_32f_I(other.data(), product.data(), N);
        else
            Vector.ippsMulPack_32f(product.data(), other.data(), product.data(), N);
        Vector.ippsFFTInv_PackToR_32f_I(product.data(), plan.spec, nullptr);
        for (int i = 0; i < N; ++i) {
            double expected = 0;
            for (int j = 0; j < N; ++j) expected += a[conjugate ? (i + j) % N : j] * b[conjugate ? j : (i - j + N) % N];
            EXPECT_NEAR(product[i], expected, 1e-5) << conjugate;
        }
    }
}

} // namespace
} // namespace kestrin
