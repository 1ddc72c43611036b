// Rounded rectangles on whole pixels, made of plain fills and quarter discs.

#include "graphics/bitmap/DIB.h"

namespace kestrin {
namespace {

// What ForCorners hands to its callback. Centre is a pixel outside Square, and IsTop picks between
// the two corner colours of a gradient.
struct TCornerSquare {
    TRect Square;
    TPointF Centre;
    bool IsTop, IsRound;
};

// Half the shorter side at most, so that squares of neighbouring corners cannot overlap: a 30 by 9
// rectangle cuts a radius of 20 to 4. A negative radius becomes 0.
int LimitRadius(const TRect& rect, int radius) {
    return std::max(std::min(radius, std::min(rect.Width(), rect.Height()) / 2), 0);
}

/// Calls `paint` for each corner, with the clip narrowed to its square.
template <class TPaint>
void ForCorners(TDIB& bitmap, const TRect& rect, int radius, TRoundCorners round, TPaint paint) {
    for (const TRoundCorner corner : {rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight}) {
        const bool top = corner == rcTopLeft || corner == rcTopRight,
                   left = corner == rcTopLeft || corner == rcBottomLeft;
        const TRect square = TRect::Bounds(left ? rect.Left : rect.Right - radius,
                                           top ? rect.Top : rect.Bottom - radius, radius, radius);
        // The centre is the pixel diagonally beyond the square's inner corner. With a radius of 4,
        // a left square on columns 0 to 3 has its centre at 4, and a right one on columns 16 to 19
        // has it at 15.
        const TPoint centre{left ? square.Right : square.Left - 1, top ? square.Bottom : square.Top - 1};
        if (const TClipScope clip{bitmap, square})
            paint(TCornerSquare{square, ToPointF(centre), top, round.Has(corner)});
    }
}

/// A width of 0 fills the disc.
void PaintArc(TDIB& bitmap, const TCornerSquare& corner, int width, TARGB color, int opacity) {
    // One more than the square is wide, since the centre lies a pixel outside it. For a square of
    // 4 the radius is 5, and the outermost pixel, 4 away from the centre, is still nine tenths
    // covered. A frame of width 2 then runs between the radii 3 and 5.
    const auto radius = float(corner.Square.Width() + 1);
    bitmap.FillAACircle(corner.Centre.X, corner.Centre.Y, width > 0 ? radius - float(width) : 0, radius, color,
                        float(opacity) / FullOpacity);
}

TARGB GradientColorAt(const TRect& rect, TARGB top, TARGB bottom, int row) {
    // Both end colours lie one step outside the rectangle: with a height of 9 the first row has a
    // share of 1/10 and the last 9/10.
    const float share = float(row - rect.Top + 1) / float(rect.Height() + 1);
    return FloatsToColor(ColorToFloats(top) + (ColorToFloats(bottom) - ColorToFloats(top)) * share);
}

} // namespace

void TDIB::FillRoundRect(const TRect& rect, int radius, TARGB color, int opacity, TRoundCorners corners) {
    radius = LimitRadius(rect, radius);
    const TRect inner = rect.Inflated(-radius);
    // The three bands and four corner squares do not overlap, because a pixel filled twice at
    // partial opacity would come out too strong. For 20 by 10 and a radius of 3, this band takes
    // rows 3 to 6 at full width.
    FillRect({rect.Left, inner.Top, rect.Right, inner.Bottom}, color, opacity);
    FillRect({inner.Left, rect.Top, inner.Right, inner.Top}, color, opacity);
    FillRect({inner.Left, inner.Bottom, inner.Right, rect.Bottom}, color, opacity);
    ForCorners(*this, rect, radius, corners, [&](const TCornerSquare& corner) {
        if (corner.IsRound)
            PaintArc(*this, corner, 0, color, opacity);
        else
            FillRect(corner.Square, color, opacity);
    });
}

void TDIB::FillRoundRectGradient(const TRect& rect, int radius, TARGB top, TARGB bottom, int opacity,
                                 TRoundCorners corners) {
    if (rect.IsEmpty()) return;
    radius = LimitRadius(rect, radius);
    const TRect inner = rect.Inflated(-radius);
    // A round corner gets one flat colour, the one the gradient has where the corner's square
    // ends.
    const TARGB upper = GradientColorAt(rect, top, bottom, inner.Top);
    const TARGB lower = GradientColorAt(rect, top, bottom, inner.Bottom);
    FillGradientV({inner.Left, rect.Top, inner.Right, rect.Bottom}, top, bottom, opacity, goInnerSteps);
    FillGradientV({rect.Left, inner.Top, rect.Right, inner.Bottom}, upper, lower, opacity, goInnerSteps);
    ForCorners(*this, rect, radius, corners, [&](const TCornerSquare& corner) {
        if (corner.IsRound)
            PaintArc(*this, corner, 0, corner.IsTop ? upper : lower, opacity);
        else
            FillGradientV(rect, top, bottom, opacity, goInnerSteps);
    });
}

void TDIB::FrameRoundRect(const TRect& rect, int radius, int width, TARGB color, int opacity, TRoundCorners corners) {
    // A rectangle one pixel thin has no inside to frame and is left alone.
    if (std::min(rect.Width(), rect.Height()) <= 1 || width <= 0) return;
    radius = LimitRadius(rect, radius);
    // Away from the corners' squares it is a plain frame, and so it is in those that are not round.
    const TRect inner = rect.Inflated(-radius);
    // FrameRect gets the whole rectangle and the clip picks the part, as framing the band itself
    // would also draw lines where it meets its neighbours.
    for (const TRect& band :
         {TRect{rect.Left, inner.Top, rect.Right, inner.Bottom}, TRect{inner.Left, rect.Top, inner.Right, inner.Top},
          TRect{inner.Left, inner.Bottom, inner.Right, rect.Bottom}})
        if (const TClipScope clip{*this, band}) FrameRect(rect, color, opacity, width);
    ForCorners(*this, rect, radius, corners, [&](const TCornerSquare& corner) {
        if (corner.IsRound)
            PaintArc(*this, corner, width, color, opacity);
        else
            FrameRect(rect, color, opacity, width);
    });
}

} // namespace kestrin
