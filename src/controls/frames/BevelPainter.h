#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "controls/frames/BorderStyles.h"

namespace kestrin {

/// One-pixel lines and frames on any surface, given as a function that fills a rectangle with a `TColor`.
template <class TFill>
class TBevelPainter {
public:
    explicit TBevelPainter(TFill fill) : FFill(fill) {}

    void Fill(const TRect& r, TColor color) const {
        if (!r.IsEmpty()) FFill(r, color);
    }
    void Pixel(TPoint p, TColor color) const { Fill(TRect::Bounds(p.X, p.Y, 1, 1), color); }

    void TopAndLeft(const TRect& r, TColor color) const {
        Fill(TRect{r.Left, r.Top, r.Right, r.Top + 1}.Clipped(r), color);
        Fill(TRect{r.Left, r.Top, r.Left + 1, r.Bottom}.Clipped(r), color);
    }
    void BottomAndRight(const TRect& r, TColor color) const {
        Fill(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}.Clipped(r), color);
        Fill(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}.Clipped(r), color);
    }
    void Bevel(const TRect& r, TColor topLeft, TColor bottomRight) const {
        TopAndLeft(r, topLeft);
        BottomAndRight(r, bottomRight);
    }
    void Frame(const TRect& r, TColor color) const { Bevel(r, color, color); }
    void FrameAndFill(const TRect& r, TColor frame, TColor fill) const {
        Frame(r, frame);
        Fill(r.Inflated(-1), fill);
    }

    /// Draws nothing on a single row.
    void GradientRows(const TRect& r, TColor bottom, TColor top) const {
        const int last = r.Height() - 1;
        for (int i = 0; last > 0 && i <= last; ++i)
            Fill({r.Left, r.Top + i, r.Right, r.Top + i + 1}, BlendColors(bottom, top, i * 256 / last));
    }

    void Border(TQuickBorderStyle style, const TRect& r, const TShadeColors& shades) const {
        if (r.IsEmpty()) return;
        if (style == bsRaised) {
            Bevel(r, shades.Light, shades.Dark);
            Pixel(r.TopLeft(), shades.Shade(1.75f));
        } else if (style == bsSingle || style == bsDouble) {
            Bevel(r, shades.Dark, shades.Light);
            Pixel({r.Right - 1, r.Bottom - 1}, shades.Shade(1.75f));
        } else if (style == bsFlatSingle || style == bsFlatDouble) {
            Frame(r, shades.Light);
        }
        if (style == bsBlack) Frame(r, clBlack);
        if (style == bsDouble || style == bsFlatDouble) Frame(r.Inflated(-1), clBlack);
    }

private:
    TFill FFill;
};

} // namespace kestrin
