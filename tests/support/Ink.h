// Measures what has been drawn on a bitmap.
#pragma once

#include "graphics/bitmap/DIB.h"

namespace kestrin {

/// The box around all pixels that are not `paper`.
inline TRect InkBounds(const TDIB& bitmap, TARGB paper = {}) {
    TRect ink;
    const TRect all = bitmap.StoreRect();
    for (int y = all.Top; y < all.Bottom; ++y)
        for (int x = all.Left; x < all.Right; ++x)
            if (bitmap.GetPixel(x, y) != paper) ink = ink.United(TRect::Bounds(x, y, 1, 1));
    return ink;
}

/// The sum of the alphas, in whole pixels.
inline double InkArea(const TDIB& bitmap) {
    double sum = 0;
    const TRect all = bitmap.StoreRect();
    for (int y = all.Top; y < all.Bottom; ++y)
        for (int x = all.Left; x < all.Right; ++x) sum += bitmap.GetPixel(x, y).A();
    return sum / 255;
}

/// How many pixels differ between two bitmaps of one size.
inline int CountDifferences(const TDIB& a, const TDIB& b) {
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) count += a.GetPixel(x, y) != b.GetPixel(x, y);
    return count;
}

} // namespace kestrin
