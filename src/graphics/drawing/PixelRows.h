#pragma once

#include "graphics/drawing/DrawOptions.h"

#include <array>
#include <cstddef>
#include <cstdint>

/// The inner loops of the bitmap primitives. Pixels have four bytes (blue, green, red, alpha) unless a name says 24.
/// Rows need no alignment, a step is the distance in bytes between rows, and `src` may be the same row as `dst`.
/// Products round down and sums saturate.
namespace kestrin {

/// One 16-bit value for each byte of a pixel.
using TChannelWords = std::array<uint16_t, 4>;

/// Premultiplied "over": d = s + (d + 1) * (255 - source alpha) / 256.
void CompositeRows(const uint8_t* src, uint8_t* dst, int width, int height, ptrdiff_t srcStep, ptrdiff_t dstStep);
/// The same with the source first scaled by opacity / 256.
void CompositeRowsOpacity(const uint8_t* src, uint8_t* dst, int width, int height, ptrdiff_t srcStep, ptrdiff_t dstStep,
                          int opacity);
/// d = d + (s - d) * opacity / 256, whatever the alpha.
void CrossFadeRows(const uint8_t* src, uint8_t* dst, int width, int height, ptrdiff_t srcStep, ptrdiff_t dstStep,
                   int opacity);

/// Multiplies every byte by factor / 256.
void ScaleRowBytes(const uint8_t* src, uint8_t* dst, int count, int factor);
/// (byte * multiplier + addend) / 256, in 16 bits.
void BlendRow32(const uint8_t* src, uint8_t* dst, int count, TChannelWords addend, TChannelWords multiplier);
/// byte * multiplier / 256 + addend.
void BlendRow24(const uint8_t* src, uint8_t* dst, int count, TChannelWords addend, TChannelWords multiplier);

void FillRowSSE(uint8_t* dst, uint32_t value, int count);
/// Fills through the vector library.
void FillRowVector(uint8_t* dst, uint32_t value, int count);
/// Whichever of the two is faster on this processor, once DIBmpGFXInit has run.
extern void (*FillRow32)(uint8_t* dst, uint32_t value, int count);
void FillColumn32(uint8_t* dst, uint32_t value, int count, ptrdiff_t rowStep);

/// Writes, adds or subtracts a pattern that repeats every four pixels.
void FillPattern4(const TPixelPattern& pattern, uint8_t* dst, int count);
void AddPattern4(const uint8_t* src, uint8_t* dst, int count, const TPixelPattern& pattern);
void SubPattern4(const uint8_t* src, uint8_t* dst, int count, const TPixelPattern& pattern);

/// Adds each value, limited to 0..255, to all four bytes of its pixel.
void AddGreyRow(const uint8_t* src, uint8_t* dst, int count, const int32_t* values);

void DIBmpGFXInit();
/// Lets go of the vector library.
void DIBmpGFXDone();

} // namespace kestrin
