/*
 * Pixel arithmetic on 8-bit interleaved images: a constant per channel is added, subtracted or
 * multiplied in, two images are blended by weight, or colours are multiplied by their own alpha.
 * The row loops sit in lambdas that are handed to Checked together with the size and the pointers,
 * so no pixel is touched before that call. The entries for constants and blends only fix the
 * channel count and the operation of a shared template or function. Nothing is kept between calls.
 */
#include "sarvok/image/Image.h"

#include <array>
#include <cstring>
#include <emmintrin.h>
#include <functional>

namespace kestrin {
using namespace image;
namespace {

/// Every byte has only 256 possible results, so any operation and scale is one table for each channel.
template <int Channels, class TOperation>
TVectorStatus ApplyByTable(const uint8_t* value, uint8_t* pixels, int step, TImageSize size, int scale,
                           TOperation operation) {
    const auto work = [=] {
        // Limiting the scale changes no result: the largest product, 65025, already rounds to 0 at
        // 24, and at -16 any positive result saturates. The value is clamped before the
        // conversion, which rounds halves to even by default: 5 * 3 at scale 1 is 7.5 and gives 8,
        // 5 * 1 is 2.5 and gives 2.
        const double factor = std::ldexp(1.0, -std::clamp(scale, -16, 24));
        uint8_t results[Channels][256];
        for (int c = 0; c < Channels; ++c)
            for (int byte = 0; byte < 256; ++byte)
                results[c][byte] =
                    uint8_t(_mm_cvtsd_si32(_mm_set_sd(std::clamp(operation(byte, value[c]) * factor, 0.0, 255.0))));
        for (int y = 0; y < size.height; ++y) {
            uint8_t* pixel = Row(pixels, step, y);
            for (int x = 0; x < size.width; ++x, pixel += Channels)
                for (int c = 0; c < Channels; ++c) pixel[c] = results[c][pixel[c]];
        }
    };
    return Checked(size, work, value, pixels);
}

template <int Channels, bool Subtract>
TVectorStatus AddConstant(const uint8_t* value, uint8_t* pixels, int step, TImageSize size, int scale) {
    using TOperation = std::conditional_t<Subtract, std::minus<int>, std::plus<int>>;
    // Unscaled sums need no rounding, so saturating byte instructions give the same results as the
    // table.
    if (scale != 0) return ApplyByTable<Channels>(value, pixels, step, size, scale, TOperation{});
    const auto work = [=] {
        constexpr size_t Period = 48; // a whole number of pixels and of vectors
        uint8_t pattern[Period + 16]; // with room for a vector that starts near the end of a period
        for (size_t i = 0; i < std::size(pattern); ++i) pattern[i] = value[i % Channels];
        const auto apply = [](__m128i before, __m128i term) {
            return Subtract ? _mm_subs_epu8(before, term) : _mm_adds_epu8(before, term);
        };
        const size_t bytes = size_t{Channels} * size.width;
        for (int y = 0; y < size.height; ++y) {
            uint8_t* row = Row(pixels, step, y);
            size_t i = 0;
            for (; i + 16 <= bytes; i += 16) {
                auto* block = reinterpret_cast<__m128i_u*>(row + i);
                // Because the period is a multiple of the channel count, the pattern stays in step
                // with the pixels at any offset. With three channels, byte 16 is channel 1 of
                // pixel 5, and pattern[16] is value[1].
                const __m128i term = _mm_loadu_si128(reinterpret_cast<const __m128i_u*>(pattern + i % Period));
                _mm_storeu_si128(block, apply(_mm_loadu_si128(block), term));
            }
            // Narrow areas, such as the columns of black keys, end mostly here: a half and a quarter vector.
            if (i + 8 <= bytes) {
                const __m128i term = _mm_loadl_epi64(reinterpret_cast<const __m128i_u*>(pattern + i % Period));
                const __m128i before = _mm_loadl_epi64(reinterpret_cast<const __m128i_u*>(row + i));
                _mm_storel_epi64(reinterpret_cast<__m128i_u*>(row + i), apply(before, term));
                i += 8;
            }
            // The partial steps write only their own 8 or 4 bytes, so nothing beyond the row
            // changes. Ten pixels of three channels are 30 bytes: 16 + 8 + 4, then two single
            // ones. Four-channel rows never reach the last loop.
            if (i + 4 <= bytes) {
                int32_t term, before;
                std::memcpy(&term, pattern + i % Period, 4);
                std::memcpy(&before, row + i, 4);
                const int32_t after = _mm_cvtsi128_si32(apply(_mm_cvtsi32_si128(before), _mm_cvtsi32_si128(term)));
                std::memcpy(row + i, &after, 4);
                i += 4;
            }
            for (; i < bytes; ++i) row[i] = uint8_t(std::clamp(TOperation{}(row[i], pattern[i % Period]), 0, 255));
        }
    };
    return Checked(size, work, value, pixels);
}

/// The shares of the two sources in the result, where 1 is 2^15.
std::array<uint32_t, 2> CompositeWeights(TCompositeKind kind, uint8_t firstAlpha, uint8_t secondAlpha) {
    const double a = firstAlpha / 255.0, b = secondAlpha / 255.0;
    const double shares[][2] = {{1, 1 - a}, {b, 0}, {1 - b, 0}, {b, 1 - a}, {1 - b, 1 - a}, {1, 1}};
    // The premultiplied kinds must follow the plain ones in the same order, since the remainder
    // picks the row for both. Their pixels already carry alpha, so only the plain kinds multiply
    // it in below.
    const double* share = shares[kind % ckOverPremul];
    const bool premultiplied = kind >= ckOverPremul;
    return {uint32_t(share[0] * (premultiplied ? 1 : a) * 32768 + 0.5),
            uint32_t(share[1] * (premultiplied ? 1 : b) * 32768 + 0.5)};
}

TVectorStatus Composite(const uint8_t* first, int firstStep, uint8_t firstAlpha, const uint8_t* second, int secondStep,
                        uint8_t secondAlpha, uint8_t* dst, int dstStep, TImageSize size, TCompositeKind kind,
                        size_t channels) {
    // Must come first, as the kind indexes the table of shares unchecked.
    if (kind < ckOver || kind > ckPlusPremul) return vsBadArgument;
    const auto work = [=] {
        const auto [firstWeight, secondWeight] = CompositeWeights(kind, firstAlpha, secondAlpha);
        const size_t bytes = channels * size.width;
        for (int y = 0; y < size.height; ++y) {
            const uint8_t *a = Row(first, firstStep, y), *b = Row(second, secondStep, y);
            uint8_t* to = Row(dst, dstStep, y);
            // Alpha bytes are weighted like the colours. For ckOver with alphas 128 and 255 the
            // weights are 16448 and 16320, so 200 and 100 give 150. Weights may add up to 2, hence
            // the limit of 255; even then the sum fits 32 bits.
            for (size_t i = 0; i < bytes; ++i)
                to[i] = uint8_t(std::min((a[i] * firstWeight + b[i] * secondWeight + 16384) >> 15, 255u));
        }
    };
    return Checked(size, work, first, second, dst);
}

} // namespace

// Rounds to nearest: colour 200 with alpha 128 becomes 100. Alpha is the last byte and is left as
// it is, so a second call would darken the colours again.
TVectorStatus ippiAlphaPremul_8u_AC4IR(uint8_t* pixels, int step, TImageSize size) {
    const auto work = [=] {
        for (int y = 0; y < size.height; ++y) {
            uint8_t* pixel = Row(pixels, step, y);
            for (int x = 0; x < size.width; ++x, pixel += 4)
                for (int c = 0; c < 3; ++c) pixel[c] = uint8_t((pixel[c] * pixel[3] + 127) / 255);
        }
    };
    return Checked(size, work, pixels);
}

TVectorStatus ippiAddC_8u_C3IRSfs(const uint8_t* value, uint8_t* pixels, int step, TImageSize size, int scale) {
    return AddConstant<3, false>(value, pixels, step, size, scale);
}

// The fourth channel is treated like the others; at scale 0, a zero in value[3] leaves it
// unchanged.
TVectorStatus ippiAddC_8u_C4IRSfs(const uint8_t* value, uint8_t* pixels, int step, TImageSize size, int scale) {
    return AddConstant<4, false>(value, pixels, step, size, scale);
}

// Pixel minus constant, stopping at 0: 10 - 30 gives 0.
TVectorStatus ippiSubC_8u_C3IRSfs(const uint8_t* value, uint8_t* pixels, int step, TImageSize size, int scale) {
    return AddConstant<3, true>(value, pixels, step, size, scale);
}

TVectorStatus ippiSubC_8u_C4IRSfs(const uint8_t* value, uint8_t* pixels, int step, TImageSize size, int scale) {
    return AddConstant<4, true>(value, pixels, step, size, scale);
}

// Goes through the table even at scale 0, where products above 255 saturate.
TVectorStatus ippiMulC_8u_C3IRSfs(const uint8_t* value, uint8_t* pixels, int step, TImageSize size, int scale) {
    return ApplyByTable<3>(value, pixels, step, size, scale, std::multiplies<int>{});
}

TVectorStatus ippiAlphaCompC_8u_C3R(const uint8_t* first, int firstStep, uint8_t firstAlpha, const uint8_t* second,
                                    int secondStep, uint8_t secondAlpha, uint8_t* dst, int dstStep, TImageSize size,
                                    TCompositeKind kind) {
    return Composite(first, firstStep, firstAlpha, second, secondStep, secondAlpha, dst, dstStep, size, kind, 3);
}

TVectorStatus ippiAlphaCompC_8u_C4R(const uint8_t* first, int firstStep, uint8_t firstAlpha, const uint8_t* second,
                                    int secondStep, uint8_t secondAlpha, uint8_t* dst, int dstStep, TImageSize size,
                                    TCompositeKind kind) {
    return Composite(first, firstStep, firstAlpha, second, secondStep, secondAlpha, dst, dstStep, size, kind, 4);
}

} // namespace kestrin
