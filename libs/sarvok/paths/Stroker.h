#pragma once

#include "sarvok/SarvokPaths.h"
#include "sarvok/paths/Plane.h"

namespace kestrin::paths {

struct TStrokeStyle {
    /// A band along the enclosed area instead of a line centred on the path.
    bool IsBand = false;
    /// How far a band's outer edge lies outside the path.
    double Outset = 0;
    /// Negative in a band that takes all of the inside.
    double Thickness = 1;
    TLineJoin Join = ljRound;
    TLineCap Cap = lcRound;
};

/// Turns polygons into the outline of their stroke, to be filled by the non-zero rule.
///
/// A border is mostly thicker than the radius of the corners that it follows. A plain parallel curve ties a loop in
/// each such corner, which shows as a speck, so the edges of a band are cleaned of the lines that the offset swallows.
class TStroker {
public:
    /// The outline is valid until the next call.
    const TPolygons& Stroke(const TPolygons& path, const TStrokeStyle& style, double tolerance);

private:
    /// One line of a figure. Of its parallel, the stretch `From`..`To` (measured from `Start`) is in use.
    struct TEdge {
        TVector Start;
        TVector Direction;
        double Length;
        double From;
        double To;
        std::size_t Previous;
        std::size_t Next;
        bool Swallowed;

        /// Points out of a clockwise figure.
        TVector Normal() const { return {Direction.Y, -Direction.X}; }
        TVector End() const { return Start + Direction * Length; }
        TVector ParallelAt(double along, double distance) const {
            return Start + Direction * along + Normal() * distance;
        }
    };

    void LoadEdges(std::span<const TVector> figure, bool closed, bool backward);

    void StrokeCentred(const TPolygons& path, double halfWidth);
    void AddSide(bool closed, double halfWidth);
    void AddCap(const TEdge& last, double halfWidth);
    void AddDot(TVector center, double halfWidth);

    void AddParallel(std::span<const TVector> figure, double distance, bool reversed);
    void TrimCorner(std::size_t index, double distance);
    std::size_t RemoveSwallowedEdges(double distance);

    void AddOuterJoin(const TEdge& in, const TEdge& out, double distance);
    void AddRounding(TVector center, TVector from, double angle);

    TStrokeStyle FStyle;
    double FTolerance = 1;
    std::vector<TEdge> FEdges;
    std::vector<std::size_t> FSuspects;
    TPolygons FOutline;
};

} // namespace kestrin::paths
