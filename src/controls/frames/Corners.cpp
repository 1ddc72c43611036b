// The geometry of a frame's outline.
#include "controls/frames/BtnFrames.h"
#include "graphics/bitmap/DIB.h"

namespace kestrin {
namespace {

// The depths of arrows and slants, as shares of the frame's size across them.
constexpr double ArrowInDepth = 0.37091717720031736;
constexpr double ArrowOutDepth = 0.824260393778483;
// The slants take their share of the full height or width, the arrows above take theirs of half of
// it.
constexpr double SkewDepth = 0.6590990320875273;
constexpr double AltSkewDepth = 0.7121320427833697;

/// Keeps content that ends on half a pixel from being rounded outward.
constexpr double ContentBias = 1.0 / 65536;

// Half the sides of a frame, and the shorter of them. `Min` is computed from the other two, so it
// must stay declared after them.
struct THalves {
    double W, H, Min;

    explicit THalves(const TRectF& rect) : W(rect.Width() * 0.5), H(rect.Height() * 0.5), Min(std::min(W, H)) {}
};

// The shape of one corner. Styles that list only radii rely on the defaults for a plain round
// corner. A negative radius marks an end that is hollowed inward.
struct TCorner {
    double RadiusX = 0;
    double RadiusY = 0;
    TCornerKind Kind = ckRound;
    double Roundness = 1;
};

/// `width` and `height` are what inward corners have left of the frame so far.
TCorner MeasureCorner(TBtnCornerStyle style, const THalves& half, double width, double height,
                      const TDispMetrics& metrics) {
    const auto even = [](double radius, TCornerKind kind = ckRound, double roundness = 1) {
        return TCorner{radius, radius, kind, roundness};
    };
    // Lengths from `metrics` grow with the display, whereas those taken from `half` grow with the
    // frame.
    const double pad = half.Min - metrics.Scale(1), bulge = metrics.Scale(4), bean = metrics.ScaleF(11);
    // A drop's point is two thirds as deep as half the side across it, but never passes the
    // middle: halves of 50 and 12 give a `dropX` of 8.
    const double dropX = std::min(half.W, half.H * 2 / 3), dropY = std::min(half.H, half.W * 2 / 3);

    switch (style) {
    case BC_Rounded_Light: return even(metrics.ScaleFactor() / 3.0);
    case BC_Rounded_Medium: return even(metrics.ScaleFactor() * 3.5);
    case BC_Rounded_Full:
    // Half the shorter side as radius turns the short ends into half circles.
    case BC_Rounded_Full_MoreRoom: return even(half.Min);
    case BC_Rounded_Full_H: return even(half.H);
    case BC_Rounded_Full_V: return even(half.W);
    case BC_Rounded_Rel_Light: return even(half.Min * 0.0625);
    case BC_Balloon_Light: return even(half.Min / 3, ckRound, 0);
    case BC_Balloon_Medium: return even(half.Min * 2 / 3, ckRound, 0);
    case BC_Balloon_Full: return {half.W, half.H, ckRound, 0.5};
    case BC_CRT: return {half.W, half.H, ckRound, 0};
    case BC_Pad_Soft: return even(pad, ckPadSoft, 0.92);
    case BC_Pad_Light: return even(pad, ckPad, 0.92);
    case BC_Pad_Medium: return even(pad, ckPad, 0.84);
    case BC_Pad_Full: return even(pad, ckPad, 0.76);
    case BC_Pad_Cut: return even(half.Min * 0.4, ckPadSoft, 1 / 3.0);
    case BC_Bulge_H: return {bulge, half.Min, ckRound, 2 / 3.0};
    case BC_Bulge_V: return {half.Min, bulge, ckRound, 2 / 3.0};
    case BC_Drop_H: return {dropX, half.H};
    case BC_Drop_V: return {half.W, dropY};
    case BC_Bean: return {half.W, half.H, ckRound, 0.15};
    case BC_Bean_H: return {dropX, half.H, ckRound, 0.15};
    case BC_Bean_V: return {half.W, dropY, ckRound, 0.15};
    case BC_Bean_Alt_H: return {std::min(half.Min, bean), std::min(half.H, bean), ckRound, 0.15};
    case BC_Cushion_Light_H: return {std::min(half.W, half.H * 0.4), half.H, ckRound, 0};
    case BC_Cushion_Medium_H: return {std::min(half.W, half.H * 0.5), half.H, ckRound, 0.1};
    // The negative radius bends the end inward. `CalcCorners` moves the side in by the same
    // amount.
    case BC_Drop_In_H: return {-dropX, half.H};
    // Rounding comes before the 0.15 is added, so the depth is always that much short of a whole
    // pixel: a half height of 10 gives Round(-3.71) + 0.15 = -3.85.
    case BC_Arrow_In_H: return {Round(half.H * -ArrowInDepth) + 0.15, half.H, ckArrowInH, 0.45};
    case BC_Arrow_In_V: return {half.W, Round(half.W * -ArrowInDepth) + 0.15, ckArrowInV, 0.45};
    case BC_Arrow_Out_H: return {1.0 * Round(half.H * ArrowOutDepth), half.H, ckArrowOutH, 0.225};
    case BC_Arrow_Out_V: return {half.W, 1.0 * Round(half.W * ArrowOutDepth), ckArrowOutV, 0.225};
    // A slant runs along the whole side from a single corner, so it needs the full remaining
    // height, not half of it. A height of 20 gives a slant about 13.2 wide.
    case BC_Skew_H: return {height * SkewDepth, height, ckSkewH, 0.3};
    case BC_Skew_V: return {width, width * SkewDepth, ckSkewV, 0.3};
    case BC_AltSkew_H: return {height * AltSkewDepth, height, ckAltSkewH, 0.3};
    case BC_AltSkew_V: return {width, width * AltSkewDepth, ckAltSkewV, 0.3};
    case BC_SharpSkew_H: return {height * 0.5, height, ckCut};
    case BC_SharpSkew_V: return {width, width * 0.5, ckCut};
    // Any style not listed gets a square corner.
    default: return {0, 0, ckCut};
    }
}

/// How far a corner keeps the content from the two edges that meet in it.
TPointD ContentInset(TBtnCornerStyle style, const THalves& half) {
    switch (style) {
    case BC_Rounded_Full: return {half.Min * 0.25, half.Min * 0.25};
    case BC_Rounded_Full_MoreRoom: return {half.Min * 0.1, half.Min * 0.1};
    case BC_Rounded_Full_H:
    case BC_Arrow_Out_H: return {half.H * 0.25, 0};
    case BC_Rounded_Full_V:
    case BC_Arrow_Out_V: return {0, half.W / 3};
    case BC_Drop_H: return {half.Min / 6, 0};
    case BC_Drop_V: return {0, half.Min / 6};
    case BC_Drop_In_H: return {half.Min * 2 / 3, 0};
    // The same rounded depth as in `MeasureCorner`, without the 0.15, so that content begins at
    // whole pixels: 4 for a half height of 10.
    case BC_Arrow_In_H: return {1.0 * Round(half.H * ArrowInDepth), 0};
    case BC_Arrow_In_V: return {0, 1.0 * Round(half.W * ArrowInDepth)};
    case BC_Skew_H:
    case BC_AltSkew_H:
    case BC_SharpSkew_H: return {half.H * 0.6, 0};
    case BC_Skew_V:
    case BC_AltSkew_V:
    case BC_SharpSkew_V: return {0, half.W * 0.6};
    default: return {};
    }
}

/// How much of a corner's radius is too curved to count as edge.
float CurvedShare(TBtnCornerStyle style) {
    // The range test depends on the order of the enumeration: a style inserted between these two
    // would also count as having no curve.
    return style >= BC_Bean && style <= BC_Bean_Alt_H ? 0 : style == BC_Arrow_Out_H ? 0.85f : 1;
}

} // namespace

// Measures the corners one after the other. `half` always comes from the full rectangle, but the
// remaining width and height come from `shape`, whose sides hollow ends move in along the way. A
// slant therefore fits what earlier corners have left. `Metrics` must be set.
TRoundRectShape TBtnFrameShape::CalcCorners() const {
    TRoundRectShape shape{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    const THalves half(Rect);
    for (const TBtnCorner i : {bcTopLeft, bcTopRight, bcBottomRight, bcBottomLeft}) {
        const TBtnCornerStyle style = Corners[i];
        const TCorner corner = MeasureCorner(style, half, shape.Right - shape.Left, shape.Bottom - shape.Top, *Metrics);
        const float rx = shape.RadiusX[i] = static_cast<float>(corner.RadiusX);
        const float ry = shape.RadiusY[i] = static_cast<float>(corner.RadiusY);
        shape.Roundness[i] = static_cast<float>(corner.Roundness);
        shape.CornerKind[i] = corner.Kind;

        // The tips of a hollow end stay on the rectangle, so the edge between them moves in.
        if (style == BC_Drop_In_H || style == BC_Arrow_In_H) {
            // The radius is negative, so subtracting it moves the side inward: -3.85 turns a left
            // side at 0 into 3.85. Starting from `Rect` and keeping the extreme stops two hollow
            // corners on one side from adding up.
            if (i == bcTopLeft || i == bcBottomLeft)
                shape.Left = std::max(shape.Left, Rect.Left - rx);
            else
                shape.Right = std::min(shape.Right, Rect.Right + rx);
        } else if (style == BC_Arrow_In_V) {
            if (i == bcTopLeft || i == bcTopRight)
                shape.Top = std::max(shape.Top, Rect.Top - ry);
            else
                shape.Bottom = std::min(shape.Bottom, Rect.Bottom + ry);
        }
    }
    return shape;
}

void TBtnFrameShape::AddToPath(TDIB& bitmap) const {
    BuildRoundRectPath(bitmap, CalcCorners());
}

// Changes `Rect` in place, so a second call would shrink it again. The halves are taken first,
// because all four insets must refer to the original size.
void TBtnFrameShape::ShrinkToContent() {
    const THalves half(Rect);
    const auto inset = [&](TBtnCorner a, TBtnCorner b, double TPointD::*axis) {
        // A side has to clear both of its corners, so the larger inset counts.
        const double room = std::max(ContentInset(Corners[a], half).*axis, ContentInset(Corners[b], half).*axis);
        // A fully rounded frame of 100 by 20 has insets of 2.5. The bias puts its right side just
        // below 97.5, which rounds to 97 and not to 98.
        return static_cast<float>(room + ContentBias);
    };
    Rect.Left += inset(bcTopLeft, bcBottomLeft, &TPointD::X);
    Rect.Right -= inset(bcTopRight, bcBottomRight, &TPointD::X);
    Rect.Top += inset(bcTopLeft, bcTopRight, &TPointD::Y);
    Rect.Bottom -= inset(bcBottomRight, bcBottomLeft, &TPointD::Y);
}

// The span runs along the right edge if vertical, else along the bottom edge; the opposite edges
// are not considered. An outward arrow with a half height of 10 has a radius of 8, of which 8 *
// 0.85 = 6.8 is cut from its end.
TEdgeSpan TBtnFrameShape::GetInnerSpan(bool vertical) const {
    const TRoundRectShape shape = CalcCorners();
    const auto curved = [&](TBtnCorner i) {
        return (vertical ? shape.RadiusY : shape.RadiusX)[i] * CurvedShare(Corners[i]);
    };
    if (vertical) return {Rect.Top + curved(bcTopRight), Rect.Bottom - curved(bcBottomRight)};
    return {Rect.Left + curved(bcBottomLeft), Rect.Right - curved(bcBottomRight)};
}

bool TBtnFrameShape::ContainsPoint(TDIB& bitmap, int x, int y) const {
    // The renderer can only test a path it holds, so asking about a point changes the path of this
    // bitmap's renderer.
    AddToPath(bitmap);
    return bitmap.GetRenderer().PathContains(x, y);
}

} // namespace kestrin
