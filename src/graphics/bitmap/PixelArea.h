// What the bitmap's primitives share to stay inside the pixels.
#pragma once

#include "graphics/bitmap/DIB.h"

namespace kestrin {

/// A rectangle of a bitmap as the vector library and the row routines take it.
struct TPixelArea {
    uint8_t* Bits;
    int Step;
    TImageSize Size;

    TPixelArea(const TDIB& bitmap, const TRect& rect)
        : Bits(bitmap.PixelAddress(rect.Left, rect.Top)),
          Step(int(bitmap.Stride())), Size{rect.Width(), rect.Height()} {}

    uint8_t* Row(int y) const { return Bits + ptrdiff_t{Step} * y; }
};

inline bool IsTrueColor(const TDIB& bitmap) {
    return bitmap.BitCount() >= 24;
}

/// Like `TDIB::ClipRect`, for operations that ignore the clip.
inline bool LimitToPixels(const TDIB& bitmap, TRect& rect) {
    rect = rect.Clipped(bitmap.StoreRect());
    bitmap.Flush();
    return !rect.IsEmpty();
}

/// A transfer of the rectangle `Source` to the place (X, Y).
struct TBlit {
    int X, Y;
    TRect Source;

    TRect Target() const { return TRect::Bounds(X, Y, Source.Width(), Source.Height()); }

    /// These cut the transfer down, and answer whether any of it is left.
    bool LimitSource(const TRect& bounds);
    bool LimitTarget(const TRect& bounds);
    /// To the pixels that both bitmaps have.
    bool Limit(const TDIB& from, const TDIB& to);
    /// To the destination's clip as well.
    bool Clip(const TDIB& from, const TDIB& to) { return Limit(from, to) && LimitTarget(to.GetClipRect()); }
};

/// A colour's bytes in the order of a pixel's.
inline const uint8_t* BytesOf(const TARGB& color) {
    return reinterpret_cast<const uint8_t*>(&color.Value);
}

} // namespace kestrin
