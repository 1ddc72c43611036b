// Arithmetic on premultiplied 32-bit pixels, shared by the path renderer and the font library.
#pragma once

#include <cstdint>

namespace kestrin {

inline constexpr std::uint32_t OpaqueAlpha = 0xFF000000;

/// Each channel times `weight` / 255, rounded.
constexpr std::uint32_t ScalePixel(std::uint32_t pixel, std::uint32_t weight) {
    constexpr std::uint32_t Lanes = 0x00FF00FF, Half = 0x00800080;
    const std::uint32_t even = (pixel & Lanes) * weight + Half, odd = (pixel >> 8 & Lanes) * weight + Half;
    return ((even + (even >> 8 & Lanes)) >> 8 & Lanes) | ((odd + (odd >> 8 & Lanes)) & ~Lanes);
}

/// `source` laid over `dest`.
constexpr std::uint32_t PixelOver(std::uint32_t source, std::uint32_t dest) {
    return source + ScalePixel(dest, 255 - (source >> 24));
}

} // namespace kestrin
