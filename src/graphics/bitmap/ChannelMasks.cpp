/*
 * Converts colours between 8-bit channels and packed fields of other widths, and picks the widths
 * for a bitmap.
 */
#include "graphics/bitmap/ChannelMasks.h"

#include <bit>

namespace kestrin {
namespace {

uint32_t Narrow(uint8_t value, int bits) {
    // Keeps the top bits: 255 in 5 bits is 255 * 32 / 256 = 31.
    return uint32_t((uint64_t{value} << bits) >> 8);
}

uint8_t Widen(uint32_t field, int bits) {
    auto value = uint32_t((uint64_t{field} << 8) >> bits);
    // Copies the top bits downwards: 31 of 5 bits starts as 248, and 248 | 248 >> 5 is 255. A
    // width of 0 must skip the loop, since doubling it gets nowhere.
    for (int filled = bits; filled > 0 && filled < 8; filled *= 2) value |= value >> filled;
    return uint8_t(value);
}

} // namespace

bool TDIBChannelMasks::Fits(int bitCount) const {
    // The default 8-8-8 needs 24 bits, so a 16-bit store without masks of its own falls back to
    // 5-5-5.
    return RedBits > 0 && GreenBits > 0 && BlueBits > 0 && RedBits + GreenBits + BlueBits <= bitCount;
}

uint32_t TDIBChannelMasks::PackRGB(TRGBBytes color) const {
    return Narrow(color.red, RedBits) << (GreenBits + BlueBits) | Narrow(color.green, GreenBits) << BlueBits |
           Narrow(color.blue, BlueBits);
}

TRGBBytes TDIBChannelMasks::UnpackRGB(uint32_t pixel) const {
    return {Widen((pixel & RedMask()) >> (GreenBits + BlueBits), RedBits),
            Widen((pixel & GreenMask()) >> BlueBits, GreenBits), Widen(pixel & BlueMask(), BlueBits)};
}

int CountMaskBits(uint32_t mask) {
    // 0x07E0 shifts down to 0x3F and gives 6. Zero is handled apart, because shifting by 32 is
    // undefined.
    return mask ? std::countr_one(mask >> std::countr_zero(mask)) : 0;
}

TDIBChannelMasks ChannelMasksFromBitFields(uint32_t red, uint32_t green, uint32_t blue) {
    return InitChannelMasks(CountMaskBits(red), CountMaskBits(green), CountMaskBits(blue));
}

TDIBChannelMasks MasksOfSystemBitmap(TSystemBitmapKind kind, int bitCount, uint32_t red, uint32_t green,
                                     uint32_t blue) {
    if (kind == TSystemBitmapKind::DeviceDependent)
        return bitCount == 16 ? InitChannelMasks(5, 5, 5) : TDIBChannelMasks{};
    return bitCount > 8 && bitCount < 24 ? ChannelMasksFromBitFields(red, green, blue) : TDIBChannelMasks{};
}

TDIBChannelMasks ChannelMasksForDepth(int bitCount, TDIBChannelMasks wanted) {
    if (bitCount != 16) return {};
    return wanted.Fits(16) ? wanted : InitChannelMasks(5, 5, 5);
}

} // namespace kestrin
