#pragma once

#include "graphics/bitmap/DIBSharedImage.h"

namespace kestrin {

/// Decodes RLE8 or RLE4 data, by the depth of `image`, from its bottom row up. Whatever falls outside the image is
/// dropped, since encoders write the padding of a row too, and pixels that the data skips stay as they are.
void DecodeRunLengths(std::span<const uint8_t> runs, TDIBSharedImage& image);

} // namespace kestrin
