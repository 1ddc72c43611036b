/*
 * Records a path as a list of verbs and a separate list of points, then turns it into polygons.
 * Move and Line own one point each, Curve three and Close none, so the two lists must grow
 * together; `Flatten` replays them in step. Quadratics, arcs, ellipses and rounded corners are all
 * stored as cubic curves. `FStart` and `FCurrent` track the figure being drawn, and
 * `ContinueFigure` makes sure that it starts with a move. `Contains` tests a point against
 * flattened figures.
 */
#include "sarvok/paths/Path.h"

#include "base/Numbers.h"

#include <algorithm>
#include <numbers>

namespace kestrin::paths {
namespace {

/// How far along its tangents a quarter circle's control points lie.
constexpr double QuarterCircleHandle = (std::numbers::sqrt2 - 1) * 4 / 3;
constexpr double MostCurveSteps = 512;

/// Points closer than this are one: a line between them has no direction worth offsetting along.
bool Coincide(TVector a, TVector b) {
    constexpr double Nearness = 1.0 / 4096;
    return std::fabs(a.X - b.X) < Nearness && std::fabs(a.Y - b.Y) < Nearness;
}

void AddDistinct(TPolygons& polygons, TVector point) {
    const auto figure = polygons.Pending();
    if (figure.empty() || !Coincide(figure.back(), point)) polygons.Add(point);
}

void FlattenCurve(TVector p0, TVector p1, TVector p2, TVector p3, double tolerance, TPolygons& polygons) {
    const TVector bendAtStart = p0 - p1 * 2 + p2, bendAtEnd = p1 - p2 * 2 + p3;
    const double bend = std::sqrt(std::max(Dot(bendAtStart, bendAtStart), Dot(bendAtEnd, bendAtEnd)));
    // A chord over a step of 1 / n sags at most 6 * bend / (8 * n * n), which gives the 0.75. Bend
    // 4 and tolerance 0.25 give sqrt(12) = 3.46, so 4 steps.
    const double wanted = std::ceil(std::sqrt(0.75 * bend / tolerance));
    // NaN fails the test and takes 3 steps; infinity, as from a zero tolerance, is cut to 512
    // before the cast, which could not represent it.
    const int steps = wanted >= 3 ? static_cast<int>(std::min(wanted, MostCurveSteps)) : 3;

    const double step = 1.0 / steps;
    const TVector linear = (p1 - p0) * 3, square = bendAtStart * 3, cube = bendAtEnd - bendAtStart;
    for (int i = 1; i < steps; ++i) {
        const double t = i * step;
        const TVector onCurve = p0 + (linear + (square + cube * t) * t) * t;
        // Chords between points on the curve all cut inside it, which shrinks small discs visibly. Moved outward by
        // two thirds of the chords' sag, they enclose the curve's own area.
        const TVector acceleration = square * 2 + cube * (6 * t);
        // The sag is acceleration * step * step / 8, and two thirds of it make the 12.
        // Acceleration points to the inside of the bend, hence the minus.
        AddDistinct(polygons, onCurve - acceleration * (step * step / 12));
    }
    AddDistinct(polygons, p3);
}

} // namespace

void TPath::Clear() {
    FVerbs.clear();
    FPoints.clear();
    FStart = FCurrent = {};
}

void TPath::MoveTo(TVector point) {
    FPoints.push_back(point);
    FVerbs.push_back(TVerb::Move);
    FStart = FCurrent = point;
}

// An empty path starts at `first`, and after a close the next figure starts where the closed one
// did. Otherwise nothing happens, so a second call has no effect.
void TPath::ContinueFigure(TVector first) {
    if (FVerbs.empty())
        MoveTo(first);
    else if (FVerbs.back() == TVerb::Close)
        MoveTo(FStart);
}

void TPath::LineTo(TVector point) {
    ContinueFigure(point);
    FPoints.push_back(point);
    FVerbs.push_back(TVerb::Line);
    FCurrent = point;
}

void TPath::QuadTo(TVector control, TVector end) {
    ContinueFigure(control);
    // Raises the quadratic to a cubic: from (0, 0) over (3, 3) to (6, 0) the controls become (2,
    // 2) and (4, 2).
    CurveTo(FCurrent + (control - FCurrent) * (2.0 / 3), end + (control - end) * (2.0 / 3), end);
}

void TPath::CurveTo(TVector control1, TVector control2, TVector end) {
    ContinueFigure(control1);
    FPoints.insert(FPoints.end(), {control1, control2, end});
    FVerbs.push_back(TVerb::Curve);
    FCurrent = end;
}

void TPath::ArcTo(TVector radii, double angle, bool largeArc, bool sweep, TVector end) {
    ContinueFigure(end);
    if (FCurrent == end) return;
    if (radii.X == 0 || radii.Y == 0) return LineTo(end);

    // In the space where the ellipse is the unit circle, the centre lies on the chord's perpendicular bisector.
    TTransform ellipse = TTransform::Scaling(std::fabs(radii.X), std::fabs(radii.Y));
    if (angle != 0) ellipse = ellipse.Then(TTransform::Rotation(angle));
    TVector halfChord = ellipse.Inverse().ApplyToDirection((end - FCurrent) * 0.5);
    double halfLength = Length(halfChord);
    if (!(halfLength > 0)) return LineTo(end);
    // The radii are too small to span the chord, so they grow until it is a diameter: radius 5 and
    // chord 20 give 2 and thus radius 10. Setting `halfLength` to exactly 1 keeps the root and the
    // arcsine in their domain.
    if (halfLength > 1) {
        ellipse = TTransform::Scaling(halfLength, halfLength).Then(ellipse);
        halfChord = halfChord * (1 / halfLength);
        halfLength = 1;
    }
    // The centre is sqrt(1 - h * h) from the chord's middle; dividing by h makes up for the length
    // of `halfChord`, which the next step turns by 90 degrees.
    const double rise = std::sqrt(1 - halfLength * halfLength) / halfLength * (largeArc == sweep ? -1 : 1);
    const TVector center = TVector{-halfChord.Y, halfChord.X} * rise;
    ellipse.Origin = (FCurrent + end) * 0.5 + ellipse.ApplyToDirection(center);

    const double smallAngle = 2 * std::asin(halfLength);
    FollowCircle(ellipse, (halfChord + center) * -1, (largeArc ? 2 * Pi - smallAngle : smallAngle) * (sweep ? 1 : -1));
    // Replaces the computed end, which carries rounding, so that the next segment starts exactly
    // at `end`.
    FPoints.back() = FCurrent = end;
}

void TPath::Close() {
    if (FVerbs.empty() || FVerbs.back() == TVerb::Close) return;
    FVerbs.push_back(TVerb::Close);
    FCurrent = FStart;
}

// `from` lies on the unit circle and must map to the current point. Four pieces suffice as the
// callers keep the sweep within a full turn; 2 radians, for example, take two pieces.
void TPath::FollowCircle(const TTransform& ellipse, TVector from, double sweep) {
    int pieces = 1;
    while (pieces < 4 && std::fabs(sweep) > pieces * Pi / 2) ++pieces;
    const TTransform turn = TTransform::Rotation(sweep / pieces);
    const double handle = 4.0 / 3 * std::tan(sweep / pieces / 4);
    for (int i = 0; i < pieces; ++i) {
        const TVector to = turn.Apply(from);
        CurveTo(ellipse.Apply(from + TVector{-from.Y, from.X} * handle),
                ellipse.Apply(to - TVector{-to.Y, to.X} * handle), ellipse.Apply(to));
        from = to;
    }
}

void TPath::TurnCorner(TVector corner, TVector end) {
    // Radius 0 ends here, leaving a plain corner. The figure must already be open, as `FCurrent`
    // is read before `CurveTo`.
    if (FCurrent == end) return;
    CurveTo(FCurrent + (corner - FCurrent) * QuarterCircleHandle, end + (corner - end) * QuarterCircleHandle, end);
}

void TPath::AddArc(TVector center, TVector radii, double start, double sweep) {
    const TTransform ellipse{{radii.X, 0}, {0, radii.Y}, center};
    const TVector from{std::cos(start), std::sin(start)};
    MoveTo(ellipse.Apply(from));
    FollowCircle(ellipse, from, std::clamp(sweep, -2 * Pi, 2 * Pi));
}

void TPath::AddEllipse(TVector center, TVector radii, bool reversed) {
    // Reversing runs the same outline the other way, so inside an unreversed ellipse it cuts a
    // hole under the winding rule of `Contains`.
    const TVector right{std::fabs(radii.X), 0}, down{0, std::fabs(radii.Y) * (reversed ? -1 : 1)};
    MoveTo(center + right);
    TurnCorner(center + right + down, center + down);
    TurnCorner(center - right + down, center - right);
    TurnCorner(center - right - down, center - down);
    TurnCorner(center + right - down, center + right);
    Close();
}

void TPath::AddRoundedRect(TVector corner1, TVector corner2, double radius) {
    const auto [left, right] = std::minmax(corner1.X, corner2.X);
    const auto [top, bottom] = std::minmax(corner1.Y, corner2.Y);
    // A rectangle of 100 by 20 limits a radius of 30 to 10; its vertical sides then shrink to
    // nothing and `AddDistinct` merges their ends.
    const double r = std::min({std::fabs(radius), (right - left) / 2, (bottom - top) / 2});
    MoveTo({left, top + r});
    TurnCorner({left, top}, {left + r, top});
    LineTo({right - r, top});
    TurnCorner({right, top}, {right, top + r});
    LineTo({right, bottom - r});
    TurnCorner({right, bottom}, {right - r, bottom});
    LineTo({left + r, bottom});
    TurnCorner({left, bottom}, {left, bottom - r});
    Close();
}

void TPath::Flatten(double tolerance, TPolygons& polygons) const {
    polygons.Clear();
    const TVector* next = FPoints.data();
    bool inked = false; // A figure that is only a move draws no dot.
    const auto endFigure = [&](bool closed) {
        const auto figure = polygons.Pending();
        if (!inked)
            polygons.DropPending();
        else if (closed && figure.size() > 1 && Coincide(figure.front(), figure.back()))
            polygons.DropLastPoint();
        polygons.EndFigure(closed);
        inked = false;
    };

    for (const TVerb verb : FVerbs) {
        switch (verb) {
        case TVerb::Move:
            endFigure(false);
            polygons.Add(*next++);
            break;
        case TVerb::Line:
            AddDistinct(polygons, *next++);
            inked = true;
            break;
        case TVerb::Curve:
            // `next[-1]` is where the previous verb ended. It is right even after a close, because
            // `ContinueFigure` then records a fresh move.
            FlattenCurve(next[-1], next[0], next[1], next[2], tolerance, polygons);
            next += 3;
            inked = true;
            break;
        case TVerb::Close: endFigure(true); break;
        }
    }
    endFigure(false);
}

bool Contains(const TPolygons& polygons, TVector point) {
    int winding = 0;
    for (std::size_t i = 0; i < polygons.FigureCount(); ++i) {
        // Starting from the last point adds the closing edge, so open figures count as closed.
        TVector from = polygons.Figure(i).back();
        for (const TVector to : polygons.Figure(i)) {
            const double side = Cross(to - from, point - from);
            // Half-open ranges in Y count a vertex shared by two edges once. Only crossings on one
            // side of the point pass the test on `side`, and figures running opposite ways cancel
            // out.
            if (from.Y <= point.Y && point.Y < to.Y && side > 0) ++winding;
            if (to.Y <= point.Y && point.Y < from.Y && side < 0) --winding;
            from = to;
        }
    }
    return winding != 0;
}

} // namespace kestrin::paths
