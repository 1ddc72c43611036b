#pragma once

#include "graphics/bitmap/DIBSharedImage.h"

namespace kestrin {

/// Pixels that the system can draw into as well, selected into a device context of their own.
class TDIBSection {
public:
    virtual ~TDIBSection() = default;

    /// Replaces the pixels by zeros as `info` describes them; null when the system refuses.
    virtual uint8_t* Allocate(const TDIBInfo& info) = 0;
    virtual void Free() = 0;
    virtual void SetColorTable(const TDIBColorTable& colors) = 0;
    virtual void Flush() = 0;
    virtual HDC__* DC() const = 0;
};

// Each platform folder defines these two; both answer null off Windows.

std::unique_ptr<TDIBSection> NewDIBSection();
std::shared_ptr<HPALETTE__> AcquireSharedPalette(std::span<const uint32_t> colors);

} // namespace kestrin
