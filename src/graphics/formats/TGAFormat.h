#pragma once

#include "graphics/bitmap/DIBSharedImage.h"

namespace kestrin {

/// Reads an uncompressed true-colour TGA file into heap memory. The first row is taken as the bottom one, whatever the
/// descriptor says. Throws EInvalidGraphic.
TDIBStore DecodeTGA(std::span<const uint8_t> bytes);

} // namespace kestrin
