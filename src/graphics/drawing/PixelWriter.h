#pragma once

#include "graphics/bitmap/DIB.h"

#include <cstring>
#include <emmintrin.h>

namespace kestrin {

/// Writes one colour into pixels of 24 or 32 bits through a bitmap's pixel operation.
class TPixelWriter {
public:
    TPixelWriter(const TDIB& bitmap, TARGB color)
        : FColor(color.Value), FOp(bitmap.PixelOp()), FHasAlpha(bitmap.BitCount() == 32),
          FChannelMask(0xFFu << 8 * (bitmap.Channel() & 3)) {}

    /// A weight above 256 counts as 256, and one below 1 writes nothing.
    void Blend(uint8_t* pixel, int weight) const {
        if (weight <= 0) return;
        if (FHasAlpha)
            Update<4>(pixel, weight);
        else
            Update<3>(pixel, weight);
    }

private:
    template <size_t Bytes>
    void Update(uint8_t* pixel, int weight) const {
        uint32_t value = 0;
        std::memcpy(&value, pixel, Bytes);
        value = Apply(value, std::min(weight, FullOpacity));
        std::memcpy(pixel, &value, Bytes);
    }

    uint32_t Apply(uint32_t pixel, uint32_t weight) const {
        if (FOp == pxBlend) return Mix(pixel, weight);
        if (FOp == pxChannel) return (pixel & ~FChannelMask) | (Mix(pixel, weight) & FChannelMask);
        const __m128i before = _mm_cvtsi32_si128(int(pixel)), term = _mm_cvtsi32_si128(int(Mix(0, weight)));
        return _mm_cvtsi128_si32(FOp == pxAdd ? _mm_adds_epu8(before, term) : _mm_subs_epu8(before, term));
    }

    /// Two bytes at a time, each with a byte of room above it.
    uint32_t Mix(uint32_t pixel, uint32_t weight) const {
        constexpr uint32_t Even = 0x00FF00FF;
        const auto lanes = [=](uint32_t from, uint32_t to) {
            return (from & Even) * (256 - weight) + (to & Even) * weight;
        };
        return (lanes(pixel, FColor) >> 8 & Even) | (lanes(pixel >> 8, FColor >> 8) & ~Even);
    }

    uint32_t FColor;
    TPixelOp FOp;
    bool FHasAlpha;
    uint32_t FChannelMask;
};

} // namespace kestrin
