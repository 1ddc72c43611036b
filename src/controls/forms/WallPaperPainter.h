#pragma once

#include "forms/controls/WinControl.h"
#include "graphics/bitmap/DIBmp.h"

namespace kestrin {

/// Stretches a bitmap over an area by repeating its middle between fixed edges.
struct TWallPaperPainter {
    TWinControl* Control = nullptr; ///< Gives its colour when there is no bitmap.
    TDIBmp* Bmp = nullptr;          ///< Not owned.
    TRect Border;                   ///< The widths of the four edges, which are drawn once.
    TPoint Offset;                  ///< Minus the part of the bitmap that lies under the window's border.

    bool HasBitmap() const { return Bmp && !Bmp->Empty(); }

    /// `opacity` is that of the plain fill.
    void PaintToDIB(TDIB& target, int width, int height, int opacity) const;
    void PaintToDC(HDC dc, int width, int height) const;

    /// Serves WM_NCPAINT: the bitmap's edges, or without one `frameCount` black frames and a bevel of `bevelColor`.
    void PaintNCBorder(HRGN updateRegion, int frameCount, TColor bevelColor) const;
};

} // namespace kestrin
