// Element-wise arithmetic, limits, and the products behind convolution.

#include "sarvok/signal/Loops.h"

#include <algorithm>
#include <functional>

using namespace kestrin::sarvok;

namespace {

// Replaces what lies below the level and passes the rest through. A NaN fails the comparison and
// so stays NaN, and a NaN level changes nothing.
template <class T>
TVectorStatus RaiseTo(T level, const T* source, T* target, int length) {
    return Map(
        target, length, [=](T x) { return x < level ? level : x; }, source);
}

// The mirror image of RaiseTo, with the same treatment of NaN.
template <class T>
TVectorStatus LowerTo(T level, const T* source, T* target, int length) {
    return Map(
        target, length, [=](T x) { return x > level ? level : x; }, source);
}

} // namespace

TVectorStatus ippsAdd_32f_I(const float* source, float* values, int length) {
    return Map(values, length, std::plus{}, values, source);
}

TVectorStatus ippsAddC_32f(const float* source, float constant, float* target, int length) {
    return Map(
        target, length, [=](float x) { return x + constant; }, source);
}

TVectorStatus ippsAddC_32f_I(float constant, float* values, int length) {
    return ippsAddC_32f(values, constant, values, length);
}

// The order of the inputs matters here: `values` is what `source` is taken from, so 5 in `values`
// and 3 in `source` leave 2.
TVectorStatus ippsSub_32f_I(const float* source, float* values, int length) {
    return Map(values, length, std::minus{}, values, source);
}

// The constant is what gets subtracted from: constant 1 and value 0.25 give 0.75.
TVectorStatus ippsSubCRev_32f(const float* source, float constant, float* target, int length) {
    return Map(
        target, length, [=](float x) { return constant - x; }, source);
}

TVectorStatus ippsSubCRev_32f_I(float constant, float* values, int length) {
    return ippsSubCRev_32f(values, constant, values, length);
}

TVectorStatus ippsMul_32f(const float* a, const float* b, float* target, int length) {
    return Map(target, length, std::multiplies{}, a, b);
}

TVectorStatus ippsMul_32f_I(const float* source, float* values, int length) {
    return ippsMul_32f(values, source, values, length);
}

TVectorStatus ippsMulC_32f(const float* source, float constant, float* target, int length) {
    return Map(
        target, length, [=](float x) { return x * constant; }, source);
}

TVectorStatus ippsMulC_32f_I(float constant, float* values, int length) {
    return ippsMulC_32f(values, constant, values, length);
}

// `values` is both the running sum and the target: 10 there, with 2 in `source` and constant 3,
// becomes 16.
TVectorStatus ippsAddProductC_32f(const float* source, float constant, float* values, int length) {
    return Map(
        values, length, [=](float sum, float x) { return sum + x * constant; }, values, source);
}

TVectorStatus ippsSqr_32f(const float* source, float* target, int length) {
    return Map(
        target, length, [](float x) { return x * x; }, source);
}

TVectorStatus ippsSqr_32f_I(float* values, int length) {
    return ippsSqr_32f(values, values, length);
}

TVectorStatus ippsAbs_32f(const float* source, float* target, int length) {
    return Map(
        target, length, [](float x) { return std::abs(x); }, source);
}

TVectorStatus ippsOrC_32u_I(uint32_t bits, uint32_t* values, int length) {
    return Map(
        values, length, [=](uint32_t x) { return x | bits; }, values);
}

// LT names the values that are replaced, those less than the level, so this sets a lower limit:
// level 0 turns -2 into 0 and leaves 3 alone.
TVectorStatus ippsThreshold_LT_32f_I(float* values, int length, float level) {
    return RaiseTo(level, values, values, length);
}

TVectorStatus ippsThreshold_LT_64f_I(double* values, int length, double level) {
    return RaiseTo(level, values, values, length);
}

TVectorStatus ippsThreshold_LT_32s_I(int32_t* values, int length, int32_t level) {
    return RaiseTo(level, values, values, length);
}

// GT likewise names the values replaced, which makes the level an upper limit.
TVectorStatus ippsThreshold_GT_32f(const float* source, float* target, int length, float level) {
    return LowerTo(level, source, target, length);
}

TVectorStatus ippsThreshold_GT_32f_I(float* values, int length, float level) {
    return LowerTo(level, values, values, length);
}

TVectorStatus ippsThreshold_GT_32s_I(int32_t* values, int length, int32_t level) {
    return LowerTo(level, values, values, length);
}

// Parts 3 and 4 give 25. The squares stay in float, so a part beyond about 1.8e19 overflows to
// infinity.
TVectorStatus ippsPowerSpectr_32fc(const TComplex32* source, float* target, int length) {
    return Map(
        target, length, [](const TComplex32& z) { return z.re * z.re + z.im * z.im; }, source);
}

TVectorStatus ippsMagnitude_32fc(const TComplex32* source, float* target, int length) {
    // In double, so that the squares neither overflow nor vanish.
    const auto magnitude = [](const TComplex32& z) {
        return float(std::sqrt(double(z.re) * z.re + double(z.im) * z.im));
    };
    return Map(target, length, magnitude, source);
}

namespace {

/// target = a * b, or a * conj(b), bin by bin of two packed spectra.
template <bool Conjugate>
TVectorStatus MulPacked(const float* a, const float* b, float* target, int length) {
    const auto loop = [=] {
        // The first bin is real and takes a single slot. The others follow as pairs: with length
        // 8, bins 1 to 3 fill slots 1 to 6.
        target[0] = a[0] * b[0];
        for (std::ptrdiff_t bin = 1; 2 * bin < length; ++bin) {
            const std::ptrdiff_t re = 2 * bin - 1, im = 2 * bin;
            const float bIm = Conjugate ? -b[im] : b[im];
            // Both parts are computed before either is stored, because `target` may be `a` itself
            // and the imaginary part still needs the old a[re]. With Conjugate, 1+2i and 3+4i give
            // 11+2i.
            const TComplex32 product{a[re] * b[re] - a[im] * bIm, a[re] * bIm + a[im] * b[re]};
            target[re] = product.re;
            target[im] = product.im;
        }
        // Only an even length has a real bin at the end, slot 7 of 8. With length 7 the last pair
        // already ends in slot 6.
        if (length % 2 == 0) target[length - 1] = a[length - 1] * b[length - 1];
    };
    return RunChecked(loop, length, a, b, target);
}

} // namespace

TVectorStatus ippsMulPack_32f(const float* a, const float* b, float* target, int length) {
    return MulPacked<false>(a, b, target, length);
}

// `source` is the conjugated factor. Exchanging the two would conjugate the result.
TVectorStatus ippsMulPackConj_32f_I(const float* source, float* values, int length) {
    return MulPacked<true>(values, source, values, length);
}

// Writes lengthA + lengthB - 1 values, so 3 and 2 inputs give 4. `target` must not overlap the
// inputs, as later stretches read them again after earlier ones have been written.
TVectorStatus ippsConv_32f(const float* a, int lengthA, const float* b, int lengthB, float* target) {
    const auto loop = [=] {
        // A stretch of the output stays in the cache, and in double, while all the taps are added to it.
        constexpr std::ptrdiff_t Stretch = 512;
        // Widened before adding, so that two long inputs cannot overflow an int.
        const std::ptrdiff_t total = std::ptrdiff_t{lengthA} + lengthB - 1;
        for (std::ptrdiff_t first = 0; first < total; first += Stretch) {
            const std::ptrdiff_t end = std::min(first + Stretch, total);
            const std::ptrdiff_t tapEnd = std::min<std::ptrdiff_t>(end, lengthB);
            double sums[Stretch] = {};
            // Skips the taps that cannot reach this stretch. With lengthA 100 and lengthB 1000,
            // the stretch 512..1023 starts at tap 413, whose last product lands on output 512. The
            // inner limits keep i - tap within 0..lengthA - 1.
            for (std::ptrdiff_t tap = std::max<std::ptrdiff_t>(first - lengthA + 1, 0); tap < tapEnd; ++tap)
                for (std::ptrdiff_t i = std::max(first, tap); i < std::min(end, tap + lengthA); ++i)
                    sums[i - first] += double(a[i - tap]) * b[tap];
            for (std::ptrdiff_t i = first; i < end; ++i) target[i] = float(sums[i - first]);
        }
    };
    // The lesser length stands for both, so an empty input on either side shows in it.
    return RunChecked(loop, std::min(lengthA, lengthB), a, b, target);
}
