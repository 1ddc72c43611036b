#pragma once

#include "graphics/bitmap/DIBSharedImage.h"

namespace kestrin {

struct TPNGPicture {
    TDIBStore Image;             ///< in heap memory
    uint32_t PixelsPerMetre = 0; ///< 0 when the file does not say
};

/// Reads any PNG file. 8-bit RGBA gives 32 bits with straight alpha; every other kind gives 24 bits and loses its
/// transparency. Throws EInvalidGraphic.
TPNGPicture DecodePNG(std::span<const uint8_t> bytes);

/// Writes 8-bit RGB, without alpha. `rows` is the top row of the pixels; `compress` false only stores them.
std::vector<uint8_t> EncodePNG(const uint8_t* rows, int width, int height, ptrdiff_t stride, const TDIBFormat& format,
                               uint32_t pixelsPerMetre, bool compress);

} // namespace kestrin
