#include "graphics/paths/RoundRect.h"

#include "graphics/bitmap/DIB.h"

namespace kestrin {
namespace {

/// How far from the corner the control points of a quarter circle lie, in radii.
constexpr double ArcHandle = 1 - (std::numbers::sqrt2 - 1) * 4 / 3;
constexpr double SamePoint = 1.0 / 65536;

/// How a shaped corner's two curves leave the straight line between its ends, in units of its softness.
struct TCornerFactors {
    float MiddleX, MiddleY; ///< The inner control points, back from the ends along the edges.
    float OutX, OutY;       ///< Away from the vertical and the horizontal edge.
    float EndX, EndY;       ///< The outer control points, back from the ends.
};

constexpr TCornerFactors ShapedCorners[] = {
    {1, 0.5f, 0, 0, 1, 0.5f}, // ckArrowOutH
    {0.5f, 1, 0, 0, 0.5f, 1}, // ckArrowOutV
    {0, 1, 0, -1, 0, 1},      // ckArrowInH
    {1, 0, -1, 0, 1, 0},      // ckArrowInV
    {0, 0, 1, -1, 0, 0},      // ckEarH
    {0, 0, -1, 1, 0, 0},      // ckEarV
    {1, 0.5f, 0, 0, 1, 0.5f}, // ckSkewH
    {0.5f, 1, 0, 0, 0.5f, 1}, // ckSkewV
    {1, 0, 0, 0, 1, 0},       // ckAltSkewH
    {0, 1, 0, 0, 0, 1},       // ckAltSkewV
    {1, 1, 0, 0, 1, 1},       // ckPadSoft
    {1, 1, 0, 0, 0, 0},       // ckPad
};

/// A corner's ends and control points: two make a line, four one curve, seven two.
struct TCornerPoints {
    std::array<TPointD, 7> Points;
    size_t Count;
};

/// From the vertical edge to the horizontal one, measured inward from the corner point.
TCornerPoints MeasureCorner(TCornerKind kind, double rx, double ry, double roundness) {
    const TPointD start{0, ry}, end{rx, 0};
    if (kind == ckCut || kind > ckPad) return {{start, end}, 2};
    if (kind == ckRound) return {{start, {0, ry * roundness * ArcHandle}, {rx * roundness * ArcHandle, 0}, end}, 4};

    const TCornerFactors& factors = ShapedCorners[kind - ckArrowOutH];
    const double softness = std::min(std::fabs(rx), std::fabs(ry)) * roundness;
    const TPointD a{-softness * factors.OutX, ry - softness * factors.MiddleY};
    const TPointD b{rx - softness * factors.MiddleX, -softness * factors.OutY};
    const TPointD middle{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
    return {{start, {a.X, ry - softness * factors.EndY}, a, middle, b, {rx - softness * factors.EndX, b.Y}, end}, 7};
}

/// Adds segments to a path, leaving out those that go nowhere.
class TPathPointTracker {
public:
    TPathPointTracker(TPathRenderer& renderer, TPointD start) : FRenderer(renderer), FLast(start) {
        renderer.MoveTo(start.X, start.Y);
    }

    void LineTo(TPointD end) {
        if (Advance(end)) FRenderer.LineTo(end.X, end.Y);
    }
    void CurveTo(TPointD a, TPointD b, TPointD end) {
        if (Advance(end)) FRenderer.CurveTo(a.X, a.Y, b.X, b.Y, end.X, end.Y);
    }

private:
    bool Advance(TPointD to) {
        if (std::fabs(to.X - FLast.X) <= SamePoint && std::fabs(to.Y - FLast.Y) <= SamePoint) return false;
        FLast = to;
        return true;
    }

    TPathRenderer& FRenderer;
    TPointD FLast;
};

} // namespace

void BuildRoundRectPath(TPathRenderer& renderer, const TRoundRectShape& shape) {
    renderer.BeginPath();
    TPathPointTracker path(renderer, {shape.Left, double{shape.Top} + shape.RadiusY[0]});
    for (size_t i = 0; i < 4; ++i) {
        const bool right = i == 1 || i == 2, bottom = i >= 2;
        TCornerPoints corner =
            MeasureCorner(shape.CornerKind[i], shape.RadiusX[i], shape.RadiusY[i], shape.Roundness[i]);
        const auto points = std::span(corner.Points).first(corner.Count);
        for (TPointD& p : points)
            p = {right ? shape.Right - p.X : shape.Left + p.X, bottom ? shape.Bottom - p.Y : shape.Top + p.Y};
        if (right != bottom) std::ranges::reverse(points);

        path.LineTo(points[0]);
        if (points.size() == 2) path.LineTo(points[1]);
        for (size_t end = 3; end < points.size(); end += 3) path.CurveTo(points[end - 2], points[end - 1], points[end]);
    }
    renderer.ClosePath();
}

void BuildRoundRectPath(TDIB& bitmap, const TRoundRectShape& shape) {
    BuildRoundRectPath(bitmap.GetRenderer(), shape);
}

} // namespace kestrin
