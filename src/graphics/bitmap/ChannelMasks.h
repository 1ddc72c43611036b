#pragma once

#include <cstdint>

namespace kestrin {

struct TRGBBytes {
    uint8_t red, green, blue;
    bool operator==(const TRGBBytes&) const = default;
};

/// How a 16- or 32-bit pixel packs its colour: always red over green over blue, down to bit 0.
struct TDIBChannelMasks {
    int RedBits = 8, GreenBits = 8, BlueBits = 8;

    uint32_t RedMask() const { return Ones(RedBits) << (GreenBits + BlueBits); }
    uint32_t GreenMask() const { return Ones(GreenBits) << BlueBits; }
    uint32_t BlueMask() const { return Ones(BlueBits); }

    /// Whether every channel has a bit and all three fit a pixel of that depth.
    bool Fits(int bitCount) const;

    uint32_t PackRGB(TRGBBytes color) const;
    /// Widens each channel by repeating its bits, so that the largest value becomes 255.
    TRGBBytes UnpackRGB(uint32_t pixel) const;

    bool operator==(const TDIBChannelMasks&) const = default;

private:
    static uint32_t Ones(int bits) { return uint32_t((uint64_t{1} << bits) - 1); }
};

constexpr TDIBChannelMasks InitChannelMasks(int redBits, int greenBits, int blueBits) {
    return {redBits, greenBits, blueBits};
}

/// The length of the run of ones that starts at the mask's lowest set bit.
int CountMaskBits(uint32_t mask);

/// Takes the widths of three bit-field masks; their positions play no part.
TDIBChannelMasks ChannelMasksFromBitFields(uint32_t red, uint32_t green, uint32_t blue);

enum class TSystemBitmapKind { DeviceDependent, Section };

/// The masks that a system bitmap brings when it is taken over: 5-5-5 for a device-dependent one of 16 bits, those
/// of its bit fields for a section of 9 to 23 bits, 8-8-8 for the rest.
TDIBChannelMasks MasksOfSystemBitmap(TSystemBitmapKind kind, int bitCount, uint32_t red, uint32_t green, uint32_t blue);

/// The masks that a store of this depth has: `wanted` for 16 bits if they fit, else 5-5-5; 8-8-8 for other depths.
TDIBChannelMasks ChannelMasksForDepth(int bitCount, TDIBChannelMasks wanted);

} // namespace kestrin
