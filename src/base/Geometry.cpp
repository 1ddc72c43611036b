/*
 * Rounds, scales, measures, combines and snaps rectangles. Snapping tests the edges of a probe,
 * which stays put, but shifts a separate moving rectangle. Each successful snap shortens the reach
 * on its axis, so a later edge wins only by being closer. The same steps serve both axes, by
 * pointers to the sides or by transposing.
 */
#include "base/Geometry.h"

#include "base/Numbers.h"

namespace kestrin {
namespace {

/// Moves `moving` sideways so that its `edge` lies on `line`, if the probe's same edge is within `reach` of that.
bool SnapEdge(TRect& moving, const TRect& probe, int TRect::*edge, int line, int& reach) {
    const int distance = std::abs(probe.*edge - line);
    // Strictly less: with a reach of 10, a distance of 7 snaps and leaves a reach of 7, while a
    // distance of 10 does nothing.
    if (distance >= reach) return false;
    moving = edge == &TRect::Left || edge == &TRect::Right ? moving.Moved(line - moving.*edge, 0)
                                                           : moving.Moved(0, line - moving.*edge);
    reach = distance;
    return true;
}

// Names the two opposite sides on one axis. `Reach` refers to the caller's variable, so what one
// snap uses up is seen by those that follow.
struct TAxis {
    int TRect::*Near;
    int TRect::*Far;
    int& Reach;
};

/// Puts the rectangles next to each other along one axis and, if that worked, lines up their edges along the other.
void Dock(TRect& moving, const TRect& probe, const TRect& target, TAxis along, TAxis across) {
    const bool after = SnapEdge(moving, probe, along.Near, target.*along.Far, along.Reach);
    // Tried even when the first one snapped. It then takes over only if its edge is nearer.
    const bool before = SnapEdge(moving, probe, along.Far, target.*along.Near, along.Reach);
    if (!after && !before) return;
    SnapEdge(moving, probe, across.Near, target.*across.Near, across.Reach);
    SnapEdge(moving, probe, across.Far, target.*across.Far, across.Reach);
}

// For rectangles of equal top and bottom that share a left or right side, gives the strip by which
// one is wider. 0 to 10 and 0 to 15 give 10 to 15. Equal rectangles give an empty strip and true;
// on false `strip` is untouched.
bool VerticalStripBetween(TRect& strip, const TRect& a, const TRect& b) {
    if (a.Top != b.Top || a.Bottom != b.Bottom) return false;
    if (a.Left == b.Left)
        strip = {std::min(a.Right, b.Right), a.Top, std::max(a.Right, b.Right), a.Bottom};
    else if (a.Right == b.Right)
        strip = {std::min(a.Left, b.Left), a.Top, std::max(a.Left, b.Left), a.Bottom};
    else
        return false;
    return true;
}

} // namespace

TRect Rounded(const TRectD& r) {
    return {Round(r.Left), Round(r.Top), Round(r.Right), Round(r.Bottom)};
}

void ScaleRect(TRect& r, int multiplier, int divisor) {
    // Each side is scaled by itself, so rectangles that share an edge still share it afterwards.
    for (int* side : {&r.Left, &r.Top, &r.Right, &r.Bottom})
        *side = SaturateToInt(MulDiv64(*side, multiplier, divisor));
}

float PointToRectDistance(int x, int y, const TRect& r) {
    // Worked in double, so far-apart coordinates cannot overflow. Inside or on an edge both parts
    // are 0; from (13, 14) to a rectangle of 0 to 10 both ways they are 3 and 4, which gives 5.
    const double dx = std::max({double(r.Left) - x, double(x) - r.Right, 0.0});
    const double dy = std::max({double(r.Top) - y, double(y) - r.Bottom, 0.0});
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

bool UnionAdjacentRects(TRect& result, const TRect& a, const TRect& b) {
    if (VerticalStripBetween(result, a, b)) return true;
    // Swapping the axes lets the same test find a horizontal strip, which is then swapped back.
    if (VerticalStripBetween(result, a.Transposed(), b.Transposed())) {
        TransposeRect(result);
        return true;
    }
    // Otherwise the result is the smallest rectangle around both.
    result = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
              std::max(a.Bottom, b.Bottom)};
    return false;
}

// `dx` and `dy` come in as the reach on each axis and go out as the distances of the last snaps,
// so a caller can pass them on to further targets and let the nearest win.
void SnapRectToRect(TRect& moving, const TRect& probe, const TRect& target, int& dx, int& dy) {
    if (!probe.Intersects(target.Inflated(dx, dy))) return;
    const TAxis horizontal{&TRect::Left, &TRect::Right, dx};
    const TAxis vertical{&TRect::Top, &TRect::Bottom, dy};
    Dock(moving, probe, target, horizontal, vertical);
    Dock(moving, probe, target, vertical, horizontal);
}

} // namespace kestrin
