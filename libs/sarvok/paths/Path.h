#pragma once

#include "sarvok/paths/Plane.h"

namespace kestrin::paths {

/// Figures of lines and cubic curves. Every other segment is stored as one of these.
class TPath {
public:
    void Clear();

    TVector CurrentPoint() const { return FCurrent; }

    void MoveTo(TVector point);
    void LineTo(TVector point);
    void QuadTo(TVector control, TVector end);
    void CurveTo(TVector control1, TVector control2, TVector end);
    /// An elliptical arc given by its end point, as in SVG.
    void ArcTo(TVector radii, double angle, bool largeArc, bool sweep, TVector end);
    void Close();

    /// Starts a figure with the part of an upright ellipse from the angle `start` to `start + sweep`.
    void AddArc(TVector center, TVector radii, double start, double sweep);
    void AddEllipse(TVector center, TVector radii, bool reversed);
    void AddRoundedRect(TVector corner1, TVector corner2, double radius);

    /// Replaces `polygons` by lines that stay within `tolerance` of the path. No line is of zero length.
    void Flatten(double tolerance, TPolygons& polygons) const;

private:
    enum class TVerb : unsigned char { Move, Line, Curve, Close };

    /// Gives a segment a figure to belong to; `first` is where one starts on an empty path.
    void ContinueFigure(TVector first);
    /// Follows the unit circle, seen through `ellipse`, from the direction `from` on by the angle `sweep`.
    void FollowCircle(const TTransform& ellipse, TVector from, double sweep);
    /// A quarter ellipse from the current point to `end`, tangent to the lines through `corner`.
    void TurnCorner(TVector corner, TVector end);

    std::vector<TVerb> FVerbs;
    std::vector<TVector> FPoints;
    TVector FStart;
    TVector FCurrent;
};

/// Whether a fill of the polygons covers the point. Left and top edges belong to the inside.
bool Contains(const TPolygons& polygons, TVector point);

} // namespace kestrin::paths
