/*
 * Calls the entries of the IPPFunctions table and compares what they write with plain scalar code
 * or with hand-worked values. Elementwise float entries run from one table of cases, each pairing
 * a call with the double formula it must match; the other tests call the entries directly. Random
 * inputs come from fixed seeds, so a failure repeats with the same numbers. Some checks also look
 * at elements beyond the count passed, to catch stray writes.
 */
#include "base/VectorTable.h"
#include "support/Test.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace kestrin {
namespace {

const TVectorTable& Vector = IPPFunctions;

// A loop that works in blocks of 4 or 8 has elements left over for each of these: 33 is four
// blocks of 8 and one more, while 1 and 2 never fill a block.
constexpr int Lengths[] = {1, 2, 7, 33, 1001};
constexpr float Infinity = std::numeric_limits<float>::infinity();

template <class T = float>
std::vector<T> Random(int count, double low, double high, unsigned seed = 1) {
    std::mt19937 generator(seed);
    std::vector<T> values(count);
    for (T& value : values) value = T(std::uniform_real_distribution(low, high)(generator));
    return values;
}

/// An entry that turns `x`, with the help of `y`, into `out`, which starts as a copy of `x`.
struct TFloatCase {
    const char* name;
    void (*entry)(const float* x, const float* y, float* out, int n);
    double (*expected)(double x, double y);
    double low = -8, high = 8;
};

// The text of the call becomes the case's name, so a failure shows its arguments too. The lambdas
// capture nothing, which lets them convert to the function pointers of TFloatCase. Arguments after
// the formula replace low and high; with none given the defaults stay.
#define FLOAT_CASE(call, formula, ...)                                                                                 \
    {                                                                                                                  \
#call, []([[maybe_unused]] const float* x, [[maybe_unused]] const float* y, float* out,                        \
                  int n) { EXPECT_EQ(Vector.call, vsOK); }, []([[maybe_unused]] double x, [[maybe_unused]] double y)   \
                                                                 -> double { return formula; }, __VA_ARGS__            \
    }

// An entry that needs x but is not passed it reads it from out. The factor 4 in
// ippsAddProductC_32f makes 4 * y exact in float, so only the sum rounds and a relative tolerance
// holds even when the terms nearly cancel. The bounds -87 and 88 keep exp within the normal
// floats: exp(88) is about 1.7e38, and the largest float about 3.4e38.
const TFloatCase FloatCases[] = {
    FLOAT_CASE(ippsCopy_32f(y, out, n), y),
    FLOAT_CASE(ippsMove_32f(y, out, n), y),
    FLOAT_CASE(ippsZero_32f(out, n), 0),
    FLOAT_CASE(ippsSet_32f(3, out, n), 3),
    FLOAT_CASE(ippsAdd_32f_I(y, out, n), x + y),
    FLOAT_CASE(ippsAddC_32f(x, 3, out, n), x + 3),
    FLOAT_CASE(ippsAddC_32f_I(3, out, n), x + 3),
    FLOAT_CASE(ippsSub_32f_I(y, out, n), x - y),
    FLOAT_CASE(ippsSubCRev_32f(x, 3, out, n), 3 - x),
    FLOAT_CASE(ippsSubCRev_32f_I(3, out, n), 3 - x),
    FLOAT_CASE(ippsMul_32f(x, y, out, n), x* y),
    FLOAT_CASE(ippsMul_32f_I(y, out, n), x* y),
    FLOAT_CASE(ippsMulC_32f(x, 3, out, n), x * 3),
    FLOAT_CASE(ippsMulC_32f_I(3, out, n), x * 3),
    FLOAT_CASE(ippsAddProductC_32f(y, 4, out, n), x + 4 * y),
    FLOAT_CASE(ippsSqr_32f(x, out, n), x* x),
    FLOAT_CASE(ippsSqr_32f_I(out, n), x* x),
    FLOAT_CASE(ippsAbs_32f(x, out, n), std::abs(x)),
    FLOAT_CASE(ippsRound_32f(x, out, n), std::round(x)),
    FLOAT_CASE(ippsThreshold_LT_32f_I(out, n, 1), std::max(x, 1.0)),
    FLOAT_CASE(ippsThreshold_GT_32f_I(out, n, 1), std::min(x, 1.0)),
    FLOAT_CASE(ippsThreshold_GT_32f(x, out, n, 1), std::min(x, 1.0)),
    FLOAT_CASE(ippsSqrt_32f_A11(x, out, n), std::sqrt(x), 0, 1e6),
    FLOAT_CASE(ippsSqrt_32f_A21(x, out, n), std::sqrt(x), 0, 1e6),
    FLOAT_CASE(ippsExp_32f_I(out, n), std::exp(x), -87, 88),
    FLOAT_CASE(ippsExp_32f_A11(x, out, n), std::exp(x)),
    FLOAT_CASE(ippsLn_32f_A11(x, out, n), std::log(x), 0.01, 3),
    FLOAT_CASE(ippsLog10_32f_A11(x, out, n), std::log10(x), 1e-30, 1e-20),
    FLOAT_CASE(ippsAtan_32f_A11(x, out, n), std::atan(x)),
    FLOAT_CASE(ippsAtan2_32f_A21(x, y, out, n), std::atan2(x, y)),
};

TEST(VectorSignal, FloatEntriesMatchDoubleLoopsUnalignedAndInPlace) {
    for (const TFloatCase& test : FloatCases)
        for (const int n : Lengths)
            for (const bool inPlace : {false, true}) {
                // The two extra elements are guards, one at each end. Work begins at index 1, one
                // float past the start of the storage, which breaks the wider alignment that a
                // vector load might count on.
                const auto x = Random(n + 2, test.low, test.high), y = Random(n + 2, test.low, test.high, 2);
                auto out = x;
                test.entry(inPlace ? &out[1] : &x[1], &y[1], &out[1], n);
                for (int i = 1; i <= n; ++i) {
                    const double expected = test.expected(x[i], y[i]);
                    // The tolerance is relative, four times the float epsilon of 2^-23, so an
                    // expected 0 must be met exactly.
                    ASSERT_NEAR(out[i], expected, std::abs(expected) * 0x1p-21) << test.name << " of " << x[i];
                }
                ASSERT_TRUE(out.front() == x.front() && out.back() == x.back()) << test.name << " wrote outside";
            }
}

TEST(VectorSignal, FunctionsAtTheEdgesOfTheirDomains) {
    // The logarithm turns these in place into -infinity, infinity, 0 and NaN. The exponential then
    // takes those results as its input and must lead back to 0, infinity and 1 and keep the NaN.
    std::vector<float> v{0, Infinity, 1, -1};
    Vector.ippsLn_32f_A11(v.data(), v.data(), 4);
    EXPECT_TRUE(v[0] == -Infinity && v[1] == Infinity && v[2] == 0 && std::isnan(v[3]));
    Vector.ippsExp_32f_I(v.data(), 4);
    EXPECT_TRUE(v[0] == 0 && v[1] == Infinity && v[2] == 1 && std::isnan(v[3]));

    const float y[] = {0, 0, -2, Infinity}, x[] = {0, -1, 0, Infinity};
    Vector.ippsAtan2_32f_A21(y, x, v.data(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v[i], std::atan2(y[i], x[i]));

    for (const double range : {1e-24, 7.0, 9e5, 1e12}) {
        const auto angles = Random<double>(501, -range, range);
        auto sines = angles;
        Vector.ippsSin_64f_A50(sines.data(), sines.data(), 501);
        // Near a multiple of pi the sine is tiny, while reducing a large angle still leaves an
        // error, so the bound adds an absolute part that grows with the range: 1e-8 for 1e12, but
        // only 7e-20 for 7.
        for (int i = 0; i < 501; ++i)
            ASSERT_NEAR(sines[i], std::sin(angles[i]), std::abs(sines[i]) * 0x1p-49 + range * 1e-20);
    }
}

TEST(VectorSignal, ConversionsScaleRoundToEvenAndSaturate) {
    using Ints = std::vector<int32_t>;
    // Scale 1 halves before rounding: 0.5, 1.5, 2.5, -0.5, -1.5 and 2.75, where the rounding modes
    // part. The values of 1e10 are still beyond int32_t at 5e9 and saturate; NaN becomes 0.
    const float floats[] = {1, 3, 5, -1, -3, 5.5f, 1e10f, -1e10f, NAN};
    const auto convert = [&](TVectorRounding rounding) {
        Ints out(9);
        Vector.ippsConvert_32f32s_Sfs(floats, out.data(), 9, rounding, 1);
        return out;
    };
    EXPECT_EQ(convert(vrNearest), (Ints{0, 2, 2, 0, -2, 3, INT32_MAX, INT32_MIN, 0}));
    EXPECT_EQ(convert(vrTowardsZero), (Ints{0, 1, 2, 0, -1, 2, INT32_MAX, INT32_MIN, 0}));
    EXPECT_EQ(convert(vrHalvesAwayFromZero), (Ints{1, 2, 3, -1, -2, 3, INT32_MAX, INT32_MIN, 0}));

    // Scale 8 divides by 256: 128 is 0.5 and goes to the even 0, 384 is 1.5 and goes to 2, and 129
    // lies just above a half and goes to 1.
    const Ints wide{128, 384, -384, 129, INT32_MAX, INT32_MIN};
    std::vector<int16_t> shorts(6);
    Vector.ippsConvert_32s16s_Sfs(wide.data(), shorts.data(), 6, 8);
    EXPECT_EQ(shorts, (std::vector<int16_t>{0, 2, -2, 1, 32767, -32768}));

    Ints widened(6);
    std::vector<float> out(6), plain(6);
    Vector.ippsConvert_16s32s(shorts.data(), widened.data(), 6);
    // A negative scale multiplies, so -1 doubles each value and 32767 becomes 65534.
    Vector.ippsConvert_32s32f_Sfs(widened.data(), out.data(), 6, -1);
    EXPECT_EQ(out, (std::vector<float>{0, 4, -4, 2, 65534, -65536}));
    Vector.ippsConvert_16s32f(shorts.data(), plain.data(), 6);
    Vector.ippsConvert_16s32f_Sfs(shorts.data(), out.data(), 6, 15);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(plain[i] == shorts[i] && out[i] == shorts[i] / 32768.0f);

    // Scale -23 multiplies by 2^23. 0.5 becomes 0x400000, stored lowest byte first; 1 becomes
    // 8388608, one more than 24 signed bits hold, and saturates at 8388607.
    const float levels[] = {0.5f, -1, 1, -2, 2.5f * 0x1p-23f, -0x1p-23f};
    uint8_t packed[18];
    Vector.ippsConvert_32f24s_Sfs(levels, packed, 6, -23);
    EXPECT_TRUE(packed[0] == 0 && packed[1] == 0 && packed[2] == 0x40);
    Vector.ippsConvert_24s32f(packed, out.data(), 6);
    EXPECT_EQ(out, (std::vector<float>{4194304, -8388608, 8388607, -8388608, 2, -1}));
}

TEST(VectorSignal, IntegerAndWideEntries) {
    std::vector<int32_t> v{-5, 0, 5, 9};
    Vector.ippsThreshold_LT_32s_I(v.data(), 4, -1);
    Vector.ippsThreshold_GT_32s_I(v.data(), 3, 2);
    Vector.ippsOrC_32u_I(0x10, reinterpret_cast<uint32_t*>(&v[1]), 2);
    EXPECT_EQ(v, (std::vector<int32_t>{-1, 16, 18, 9}));
    Vector.ippsCopy_32s(&v[0], &v[3], 1);
    Vector.ippsSet_32s(7, &v[0], 2);
    Vector.ippsZero_32s(&v[1], 1);
    EXPECT_EQ(v, (std::vector<int32_t>{7, 0, 18, -1}));

    std::vector<uint8_t> bytes{1, 2, 3, 4, 5, 6};
    // Source and destination overlap by two bytes. A simple forward copy would read bytes it had
    // just written and spread the first 1 across the block.
    Vector.ippsMove_8u(&bytes[0], &bytes[1], 3);
    Vector.ippsCopy_8u(&bytes[3], &bytes[5], 1);
    Vector.ippsZero_8u(&bytes[0], 1);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 2, 3, 5, 3}));

    std::vector<double> d(5);
    // The slope falls by 0.25 a step, and the limit lifts the last two values to 1e9 - 0.6. Floats
    // near 1e9 are 64 apart, so a detour through single precision would lose these steps.
    Vector.ippsVectorSlope_64f(d.data(), 5, 1e9, -0.25);
    Vector.ippsThreshold_LT_64f_I(d.data(), 5, 1e9 - 0.6);
    Vector.ippsSet_64f(0.1, d.data(), 1);
    EXPECT_EQ(d, (std::vector<double>{0.1, 1e9 - 0.25, 1e9 - 0.5, 1e9 - 0.6, 1e9 - 0.6}));

    std::vector<int64_t> longs(3);
    Vector.ippsSet_64s(INT64_MIN, longs.data(), 2);
    EXPECT_EQ(longs, (std::vector<int64_t>{INT64_MIN, INT64_MIN, 0}));
}

TEST(VectorSignal, StatisticsMatchAScan) {
    for (const int n : Lengths) {
        // With negative values only, a maximum that started from 0 instead of from the data would
        // show, and the largest magnitude is the negated minimum.
        const auto floats = Random(n, -9, -1);
        const auto shorts = Random<int16_t>(n, -32768, 32767);
        float low, high, highOnly, sum;
        Vector.ippsMinMax_32f(floats.data(), n, &low, &high);
        Vector.ippsMax_32f(floats.data(), n, &highOnly);
        Vector.ippsSum_32f(floats.data(), n, &sum, vhAccurate);
        EXPECT_TRUE(low == std::ranges::min(floats) && high == std::ranges::max(floats) && highOnly == high);
        EXPECT_FLOAT_EQ(sum, float(std::accumulate(floats.begin(), floats.end(), 0.0)));
        float largest;
        Vector.ippsMaxAbs_32f(floats.data(), n, &largest);
        EXPECT_EQ(largest, -low);

        int16_t lows[2], highs[2];
        Vector.ippsMinMax_16s(shorts.data(), n, &lows[0], &highs[0]);
        Vector.ippsMin_16s(shorts.data(), n, &lows[1]);
        Vector.ippsMax_16s(shorts.data(), n, &highs[1]);
        for (int i : {0, 1}) EXPECT_TRUE(lows[i] == std::ranges::min(shorts) && highs[i] == std::ranges::max(shorts));
    }
}

TEST(VectorSignal, TheLargestMagnitudeSeesANaNAnywhere) {
    for (const int n : Lengths) {
        auto values = Random(n, -1, 1);
        // Comparisons with a NaN are false, so a running maximum can lose one depending on where
        // it stands. For a length of 1 the three places coincide.
        for (const int at : {0, n / 2, n - 1}) {
            auto spoilt = values;
            spoilt[at] = NAN;
            float largest = 0;
            EXPECT_EQ(Vector.ippsMaxAbs_32f(spoilt.data(), n, &largest), vsOK);
            EXPECT_TRUE(std::isnan(largest)) << n << " " << at;
        }
    }
}

template <class T>
void CheckInterleaving(auto interleave, auto deinterleave) {
    constexpr int Frames = 37;
    for (const int channels : {1, 2, 3}) {
        const auto frames = Random<T>(Frames * channels, -1000, 1000);
        std::vector<T> planes(frames.size()), again(frames.size());
        std::vector<T*> pointers;
        for (int c = 0; c < channels; ++c) pointers.push_back(&planes[c * Frames]);
        deinterleave(frames.data(), channels, Frames, pointers.data());
        // Sample i belongs to channel i % channels of frame i / channels: with 3 channels, sample
        // 7 is channel 1 of frame 2.
        for (int i = 0; i < Frames * channels; ++i) ASSERT_EQ(pointers[i % channels][i / channels], frames[i]);
        interleave(pointers.data(), channels, Frames, again.data());
        EXPECT_EQ(again, frames);
    }
}

TEST(VectorSignal, LayoutEntries) {
    CheckInterleaving<int16_t>(Vector.ippsInterleave_16s, Vector.ippsDeinterleave_16s);
    CheckInterleaving<float>(Vector.ippsInterleave_32f, Vector.ippsDeinterleave_32f);

    // The square of 1e30 does not fit a float, yet its magnitude must come out whole. The power
    // spectrum below is therefore taken of the first two values only.
    std::vector<float> re{3, 5, 1e30f}, im{4, 12, 0}, out(3);
    TComplex32 z[3];
    Vector.ippsRealToCplx_32f(re.data(), im.data(), z, 3);
    Vector.ippsMagnitude_32fc(z, out.data(), 3);
    EXPECT_EQ(out, (std::vector<float>{5, 13, 1e30f}));
    Vector.ippsPowerSpectr_32fc(z, out.data(), 2);
    EXPECT_TRUE(out[0] == 25 && out[1] == 169);
    Vector.ippsFlip_32fc_I(z, 3);
    Vector.ippsCplxToReal_32fc(z, re.data(), im.data(), 3);
    Vector.ippsFlip_32f_I(re.data(), 2);
    EXPECT_EQ(re, (std::vector<float>{5, 1e30f, 3}));
    EXPECT_EQ(im, (std::vector<float>{0, 12, 4}));

    auto shorts = Random<uint16_t>(101, 0, 65535);
    const std::vector<uint16_t> reversed(shorts.rbegin(), shorts.rend());
    Vector.ippsFlip_16u_I(shorts.data(), 101);
    EXPECT_EQ(shorts, reversed);
}

TEST(VectorSignal, ConvolutionMatchesTheDefinition) {
    for (const auto& [n, m] : {std::pair{1, 1}, {3, 700}, {1300, 61}, {600, 600}}) {
        const auto a = Random(n, -1, 1), b = Random(m, -1, 1, 2);
        std::vector<float> out(n + m - 1);
        std::vector<double> expected(out.size());
        Vector.ippsConv_32f(a.data(), n, b.data(), m, out.data());
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < m; ++j) expected[i + j] += double(a[i]) * b[j];
        for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[i], 1e-5);
    }
}

TEST(VectorSignal, Generators) {
    constexpr int Count = 100001;
    std::vector<float> v(Count);
    // Checks whatever v holds at the time of the call. The loop starts at 1 because it needs the
    // previous value; neighbours / squares is the correlation between adjacent values, near 0 for
    // independent draws.
    const auto expectMoments = [&](double mean, double deviation) {
        double sum = 0, squares = 0, neighbours = 0;
        for (int i = 1; i < Count; ++i) {
            sum += v[i];
            squares += (v[i] - mean) * (v[i] - mean);
            neighbours += (v[i] - mean) * (v[i - 1] - mean);
        }
        EXPECT_NEAR(sum / Count, mean, 0.03);
        EXPECT_NEAR(std::sqrt(squares / Count), deviation, 0.03);
        EXPECT_NEAR(neighbours / squares, 0, 0.02);
    };
    uint32_t seed = 0;
    Vector.ippsRandUniform_Direct_32f(v.data(), Count, -1, 3, &seed);
    expectMoments(1, 4 / std::sqrt(12));
    // A changed seed shows that the generator's state is written back; the Gaussian call goes on
    // from it.
    EXPECT_TRUE(std::ranges::min(v) >= -1 && std::ranges::max(v) <= 3 && seed != 0);
    Vector.ippsRandGauss_Direct_32f(v.data(), Count, 1, 2, &seed);
    expectMoments(1, 2);

    Vector.ippsVectorSlope_32f(v.data(), Count, 1, 0.1f);
    EXPECT_FLOAT_EQ(v.back(), 10001);

    std::vector<float> window(9, 2);
    // The window is multiplied into the data, hence the factor 2 below. At the centre, i = 4, both
    // Bessel terms are I0(6) and the result is 2; at the ends the argument is 0 and the result is
    // 2 / I0(6), about 0.03.
    Vector.ippsWinKaiser_32f_I(window.data(), 9, 1.5f);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(window[i],
                    2 * std::cyl_bessel_i(0, 1.5 * std::sqrt(16 - (i - 4) * (i - 4))) / std::cyl_bessel_i(0, 6.0),
                    1e-6);
}

TEST(VectorSignal, BadArgumentsAreRefused) {
    float value = 1;
    EXPECT_EQ(Vector.ippsMulC_32f_I(2, &value, 0), vsBadSize);
    EXPECT_EQ(Vector.ippsZero_32f(&value, -1), vsBadSize);
    EXPECT_EQ(Vector.ippsAdd_32f_I(nullptr, &value, 1), vsNullPointer);
    EXPECT_EQ(value, 1);
}

} // namespace
} // namespace kestrin
