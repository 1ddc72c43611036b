#pragma once

#include "graphics/bitmap/DIBSharedImage.h"

/// Bitmap files, and DIB data: the same without the file header, as the clipboard and form data hold it.
namespace kestrin {

// The two readers take from the front of `bytes` and leave there what follows. They throw EInvalidGraphic.

/// The pixels are taken to follow the colour table, whatever offset the file header gives.
void SkipBMPFileHeader(std::span<const uint8_t>& bytes);
/// No bytes at all give an empty store. Run-length data is decoded.
TDIBStore DecodeDIBData(std::span<const uint8_t>& bytes, bool heapOnly);

std::vector<uint8_t> EncodeBMPFileHeader(const TDIBSharedImage& image);
/// Plain pixels, top row first; nothing for an empty store.
std::vector<uint8_t> EncodeDIBData(const TDIBSharedImage& image);

} // namespace kestrin
