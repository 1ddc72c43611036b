/*
 * Blends, scales, composites and fills rows of pixels with SSE2. The public functions mostly
 * supply a kernel for four pixels, which ForPixels runs along a row and ForRows repeats for each
 * row. Kernels widen bytes to 16-bit words, either by unpacking or by splitting even and odd
 * bytes, and count on their products fitting. FillRow32 is a shared pointer that starts at the SSE
 * fill; DIBmpGFXInit may move it to the vector library, whose table must be filled by then, and
 * DIBmpGFXDone moves it back.
 */
#include "graphics/drawing/PixelRows.h"

#include "base/Processor.h"
#include "base/VectorTable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <emmintrin.h>

namespace kestrin {
namespace {

__m128i Load(const void* from) {
    return _mm_loadu_si128(static_cast<const __m128i_u*>(from));
}

void Store(void* to, __m128i pixels) {
    _mm_storeu_si128(static_cast<__m128i_u*>(to), pixels);
}

/// Four pixels with 16 bits for every byte.
struct TWide {
    // `low` holds the first two pixels and `high` the last two, the order in which
    // _mm_packus_epi16 joins them again.
    __m128i low, high;

    explicit TWide(__m128i pixels)
        : low(_mm_unpacklo_epi8(pixels, _mm_setzero_si128())), high(_mm_unpackhi_epi8(pixels, _mm_setzero_si128())) {}
};

/// dst = kernel(src, dst), four pixels at a time. The last few go through the same kernel, so they cannot differ.
template <class TKernel>
void ForPixels(const uint8_t* src, uint8_t* dst, int count, TKernel kernel) {
    // Both blocks are loaded before the store, so working in place is fine, but a `dst` that
    // starts a little after `src` would overwrite pixels not yet read.
    for (; count >= 4; count -= 4, src += 16, dst += 16) Store(dst, kernel(Load(src), Load(dst)));
    if (count <= 0) return;
    // The rest of a row, 3 pixels out of 7 for example, goes through zeroed buffers, so that
    // nothing beyond its end is read or written.
    uint32_t from[4] = {}, to[4] = {};
    for (int i = 0; i < count; ++i) {
        std::memcpy(from + i, src + 4 * i, 4);
        std::memcpy(to + i, dst + 4 * i, 4);
    }
    Store(to, kernel(Load(from), Load(to)));
    for (int i = 0; i < count; ++i) std::memcpy(dst + 4 * i, to + i, 4);
}

template <class TKernel>
void ForRows(const uint8_t* src, uint8_t* dst, int width, int height, ptrdiff_t srcStep, ptrdiff_t dstStep,
             TKernel kernel) {
    for (int y = 0; y < height; ++y) ForPixels(src + y * srcStep, dst + y * dstStep, width, kernel);
}

/// The even and the odd bytes each get a register, which spares the unpacking: words * factor / 256 for both.
__m128i ScaleHalves(__m128i even, __m128i odd, __m128i factor) {
    // Each word times its factor must stay within 16 bits. For 200 * 128 = 0x6400, an even byte is
    // shifted down to 0x64, while an odd one already has its result in the high byte, where it
    // belongs, and only needs the mask.
    const __m128i highBytes = _mm_set1_epi16(short(0xFF00));
    return _mm_or_si128(_mm_srli_epi16(_mm_mullo_epi16(even, factor), 8),
                        _mm_and_si128(_mm_mullo_epi16(odd, factor), highBytes));
}

__m128i EvenBytes(__m128i pixels) {
    return _mm_and_si128(pixels, _mm_set1_epi16(0xFF));
}

__m128i OddBytes(__m128i pixels) {
    return _mm_srli_epi16(pixels, 8);
}

__m128i Over(__m128i src, __m128i dst) {
    const __m128i one = _mm_set1_epi16(1);
    // This is 255 minus the source alpha, copied below into both words of the pixel so that it
    // meets all four bytes.
    const __m128i clear = _mm_srli_epi32(_mm_xor_si128(src, _mm_set1_epi8(-1)), 24);
    const __m128i factor = _mm_or_si128(clear, _mm_slli_epi32(clear, 16));
    // Adding 1 makes a clear source leave the pixel exact: (255 + 1) * 255 >> 8 = 255, and 101 *
    // 255 >> 8 = 100. An opaque source gives a factor of 0. The saturating sum catches colours
    // larger than their alpha.
    return _mm_adds_epu8(src,
                         ScaleHalves(_mm_add_epi16(EvenBytes(dst), one), _mm_add_epi16(OddBytes(dst), one), factor));
}

__m128i Repeat(TChannelWords words) {
    return _mm_set1_epi64x(std::bit_cast<int64_t>(words));
}

// The limit of 256 keeps a byte times the opacity at 65280 or less, within an unsigned word.
__m128i OpacityWords(int opacity) {
    return _mm_set1_epi16(short(std::clamp(opacity, 0, 256)));
}

} // namespace

void CompositeRows(const uint8_t* src, uint8_t* dst, int width, int height, ptrdiff_t srcStep, ptrdiff_t dstStep) {
    ForRows(src, dst, width, height, srcStep, dstStep, [](__m128i s, __m128i d) { return Over(s, d); });
}

void CompositeRowsOpacity(const uint8_t* src, uint8_t* dst, int width, int height, ptrdiff_t srcStep, ptrdiff_t dstStep,
                          int opacity) {
    ForRows(src, dst, width, height, srcStep, dstStep, [factor = OpacityWords(opacity)](__m128i s, __m128i d) {
        // Alpha is scaled along with the colours, so the source stays premultiplied and Over lets
        // more of the destination through.
        return Over(ScaleHalves(EvenBytes(s), OddBytes(s), factor), d);
    });
}

void CrossFadeRows(const uint8_t* src, uint8_t* dst, int width, int height, ptrdiff_t srcStep, ptrdiff_t dstStep,
                   int opacity) {
    // The two weights add up to 256, so the sum in `mix` cannot pass 65280. For 200 over 100 at an
    // opacity of 64 it is 12800 + 19200 = 32000, which gives 125.
    const __m128i in = OpacityWords(opacity), out = _mm_sub_epi16(OpacityWords(256), in);
    const auto mix = [=](__m128i s, __m128i d) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, in), _mm_mullo_epi16(d, out)), 8);
    };
    ForRows(src, dst, width, height, srcStep, dstStep, [=](__m128i s, __m128i d) {
        return _mm_or_si128(mix(EvenBytes(s), EvenBytes(d)), _mm_slli_epi16(mix(OddBytes(s), OddBytes(d)), 8));
    });
}

void ScaleRowBytes(const uint8_t* src, uint8_t* dst, int count, int factor) {
    const __m128i factors = _mm_set1_epi16(short(std::clamp(factor, 0, 0xFFFF)));
    const auto scale = [=](__m128i bytes) {
        // With the byte in the upper half, the high word of the product is byte * factor / 256:
        // 200 at a factor of 384 gives 300, and the next step takes off the excess of 45. That
        // limit is needed because packing reads words as signed and would turn 32768 and above
        // into 0.
        const __m128i product = _mm_mulhi_epu16(_mm_slli_epi16(bytes, 8), factors);
        return _mm_sub_epi16(product, _mm_subs_epu16(product, _mm_set1_epi16(255))); // the unsigned minimum
    };
    ForPixels(src, dst, count, [=](__m128i s, __m128i) {
        const TWide wide(s);
        return _mm_packus_epi16(scale(wide.low), scale(wide.high));
    });
}

// The caller must keep byte * multiplier + addend within 65535, or the word wraps round. The
// addend is therefore given in 256ths.
void BlendRow32(const uint8_t* src, uint8_t* dst, int count, TChannelWords addend, TChannelWords multiplier) {
    const auto blend = [add = Repeat(addend), times = Repeat(multiplier)](__m128i bytes) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(bytes, times), add), 8);
    };
    ForPixels(src, dst, count, [=](__m128i s, __m128i) {
        const TWide wide(s);
        return _mm_packus_epi16(blend(wide.low), blend(wide.high));
    });
}

void BlendRow24(const uint8_t* src, uint8_t* dst, int count, TChannelWords addend, TChannelWords multiplier) {
    for (int x = 0; x < count; ++x)
        for (int c = 0; c < 3; ++c) *dst++ = uint8_t(std::min((*src++ * multiplier[c] >> 8) + addend[c], 255));
}

// Writes blocks of 16 pixels in four stores, then up to 15 single ones; a count of 0 writes
// nothing.
void FillRowSSE(uint8_t* dst, uint32_t value, int count) {
    const __m128i pixels = _mm_set1_epi32(int(value));
    for (; count >= 16; count -= 16)
        for (int i = 0; i < 4; ++i, dst += 16) Store(dst, pixels);
    for (; count > 0; --count, dst += 4) std::memcpy(dst, &value, 4);
}

void FillRowVector(uint8_t* dst, uint32_t value, int count) {
    // Caller memory may start anywhere, and the library takes whole integers.
    if (reinterpret_cast<uintptr_t>(dst) % alignof(int32_t)) return FillRowSSE(dst, value, count);
    IPPFunctions.ippsSet_32s(int32_t(value), reinterpret_cast<int32_t*>(dst), count);
}

// Usable before DIBmpGFXInit, because it starts at the version that needs no library.
void (*FillRow32)(uint8_t*, uint32_t, int) = FillRowSSE;

void FillColumn32(uint8_t* dst, uint32_t value, int count, ptrdiff_t rowStep) {
    for (int y = 0; y < count; ++y) std::memcpy(dst + y * rowStep, &value, 4);
}

// The first entry lands on the first pixel of the row, so the caller must turn the pattern to suit
// the starting column.
void FillPattern4(const TPixelPattern& pattern, uint8_t* dst, int count) {
    ForPixels(dst, dst, count, [pixels = Load(pattern.data())](__m128i, __m128i) { return pixels; });
}

void AddPattern4(const uint8_t* src, uint8_t* dst, int count, const TPixelPattern& pattern) {
    ForPixels(src, dst, count,
              [pixels = Load(pattern.data())](__m128i s, __m128i) { return _mm_adds_epu8(s, pixels); });
}

void SubPattern4(const uint8_t* src, uint8_t* dst, int count, const TPixelPattern& pattern) {
    ForPixels(src, dst, count,
              [pixels = Load(pattern.data())](__m128i s, __m128i) { return _mm_subs_epu8(s, pixels); });
}

void AddGreyRow(const uint8_t* src, uint8_t* dst, int count, const int32_t* values) {
    for (int x = 0; x < count; ++x) {
        const __m128i grey = _mm_set1_epi8(char(std::clamp(values[x], 0, 255)));
        // Loads and stores exactly four bytes, so the last pixel does not reach past the row.
        _mm_storeu_si32(dst + 4 * x, _mm_adds_epu8(_mm_loadu_si32(src + 4 * x), grey));
    }
}

void DIBmpGFXInit() {
    // The table entry may be null, and FillRowVector calls it without a test, so it is checked
    // here.
    FillRow32 = ProcessorFeatures().AVX && IPPFunctions.ippsSet_32s ? FillRowVector : FillRowSSE;
}

void DIBmpGFXDone() {
    FillRow32 = FillRowSSE;
}

} // namespace kestrin
