#include "sarvok/paths/Stroker.h"

#include <algorithm>

namespace kestrin::paths {
namespace {

constexpr double MiterLimit = 4;
constexpr double MostRoundingSteps = 256;
/// Below this sine two directions count as parallel, below this area a path as enclosing nothing.
constexpr double Tiny = 1e-9;

/// Whether the parallels at `distance` cross at a corner between these directions, instead of leaving a gap.
bool IsInnerCorner(TVector in, TVector out, double distance) {
    return Cross(in, out) * distance < 0;
}

/// How much of each parallel lies beyond their crossing at an inner corner.
double Overshoot(TVector in, TVector out, double distance) {
    return std::fabs(Cross(in, out) * distance) / std::max(1 + Dot(in, out), Tiny);
}

} // namespace

const TPolygons& TStroker::Stroke(const TPolygons& path, const TStrokeStyle& style, double tolerance) {
    FStyle = style;
    FTolerance = tolerance;
    FOutline.Clear();
    if (style.Thickness == 0) return FOutline;

    double area = 0;
    if (style.IsBand)
        for (std::size_t i = 0; i < path.FigureCount(); ++i) area += DoubleArea(path.Figure(i));
    if (!(std::fabs(area) > Tiny)) {
        if (style.Thickness > 0) StrokeCentred(path, style.Thickness / 2);
        return FOutline;
    }

    // The figures that enclose the most say which side is out; holes run the other way and so grow inward.
    const double outward = area > 0 ? 1 : -1;
    for (std::size_t i = 0; i < path.FigureCount(); ++i) {
        AddParallel(path.Figure(i), style.Outset * outward, false);
        if (style.Thickness > 0) AddParallel(path.Figure(i), (style.Outset - style.Thickness) * outward, true);
    }
    return FOutline;
}

void TStroker::LoadEdges(std::span<const TVector> figure, bool closed, bool backward) {
    FEdges.clear();
    const std::size_t count = figure.size();
    const auto point = [&](std::size_t i) { return figure[backward ? count - 1 - i : i]; };
    for (std::size_t i = 0; i < (closed ? count : count - 1); ++i) {
        const TVector line = point(i + 1 == count ? 0 : i + 1) - point(i);
        const double length = Length(line);
        const std::size_t index = FEdges.size();
        if (length > Tiny)
            FEdges.push_back({point(i), line * (1 / length), length, 0, length, index - 1, index + 1, false});
    }
    if (FEdges.empty()) return;
    FEdges.front().Previous = FEdges.size() - 1;
    FEdges.back().Next = 0;
}

// Lines centred on the path

void TStroker::StrokeCentred(const TPolygons& path, double halfWidth) {
    for (std::size_t i = 0; i < path.FigureCount(); ++i) {
        const auto figure = path.Figure(i);
        const bool closed = path.IsClosed(i) && figure.size() > 2;
        if (figure.size() == 1) AddDot(figure[0], halfWidth);
        for (const bool backward : {false, true}) {
            LoadEdges(figure, closed, backward);
            if (FEdges.empty()) break;
            AddSide(closed, halfWidth);
            if (closed)
                FOutline.EndFigure();
            else
                AddCap(FEdges.back(), halfWidth);
        }
        FOutline.EndFigure();
    }
}

void TStroker::AddSide(bool closed, double halfWidth) {
    if (!closed) FOutline.Add(FEdges.front().ParallelAt(0, halfWidth));
    for (std::size_t i = closed ? 0 : 1; i < FEdges.size(); ++i) {
        const TEdge& out = FEdges[i];
        const TEdge& in = FEdges[out.Previous];
        if (!IsInnerCorner(in.Direction, out.Direction, halfWidth)) {
            AddOuterJoin(in, out, halfWidth);
            continue;
        }
        const double overshoot = Overshoot(in.Direction, out.Direction, halfWidth);
        if (2 * overshoot <= std::min(in.Length, out.Length)) {
            FOutline.Add(out.ParallelAt(overshoot, halfWidth));
        } else {
            // The detour through the corner keeps each line's own rectangle whole, however short the line is.
            FOutline.Add(in.ParallelAt(in.Length, halfWidth));
            FOutline.Add(out.Start);
            FOutline.Add(out.ParallelAt(0, halfWidth));
        }
    }
    if (!closed) FOutline.Add(FEdges.back().ParallelAt(FEdges.back().Length, halfWidth));
}

void TStroker::AddCap(const TEdge& last, double halfWidth) {
    if (FStyle.Cap == lcRound) {
        AddRounding(last.End(), last.Normal() * halfWidth, Pi);
    } else if (FStyle.Cap == lcSquare) {
        FOutline.Add(last.ParallelAt(last.Length + halfWidth, halfWidth));
        FOutline.Add(last.ParallelAt(last.Length + halfWidth, -halfWidth));
    }
}

void TStroker::AddDot(TVector center, double halfWidth) {
    for (const double way : {1.0, -1.0}) {
        const TEdge edge{center, {way, 0}, 0, 0, 0, 0, 0, false};
        FOutline.Add(edge.ParallelAt(0, halfWidth));
        AddCap(edge, halfWidth);
    }
}

// The edges of a band

void TStroker::AddParallel(std::span<const TVector> figure, double distance, bool reversed) {
    LoadEdges(figure, true, false);
    if (FEdges.size() < 3 || RemoveSwallowedEdges(distance) < 2) return;

    for (std::size_t i = 0; i < FEdges.size(); ++i) {
        const TEdge& out = FEdges[i];
        if (out.Swallowed) continue;
        const TEdge& in = FEdges[out.Previous];
        const bool neighbours = (out.Previous + 1) % FEdges.size() == i;
        if (neighbours && !IsInnerCorner(in.Direction, out.Direction, distance)) {
            AddOuterJoin(in, out, distance);
            continue;
        }
        if (!neighbours) FOutline.Add(in.ParallelAt(in.To, distance));
        FOutline.Add(out.ParallelAt(out.From, distance));
    }

    // A figure that has shrunk past nothing comes out inside out.
    if (!(DoubleArea(FOutline.Pending()) * DoubleArea(figure) > 0)) return FOutline.DropPending();
    if (reversed) std::ranges::reverse(FOutline.Pending());
    FOutline.EndFigure();
}

/// Returns how many edges are left.
std::size_t TStroker::RemoveSwallowedEdges(double distance) {
    FSuspects.clear();
    for (std::size_t i = 0; i < FEdges.size(); ++i) {
        TEdge& out = FEdges[i];
        TEdge& in = FEdges[out.Previous];
        if (!IsInnerCorner(in.Direction, out.Direction, distance)) continue;
        out.From = Overshoot(in.Direction, out.Direction, distance);
        in.To = in.Length - out.From;
    }
    for (std::size_t i = 0; i < FEdges.size(); ++i)
        if (FEdges[i].To < FEdges[i].From) FSuspects.push_back(i);

    std::size_t left = FEdges.size();
    while (!FSuspects.empty() && left > 1) {
        TEdge& edge = FEdges[FSuspects.back()];
        FSuspects.pop_back();
        if (edge.Swallowed || edge.From <= edge.To) continue;
        edge.Swallowed = true;
        --left;
        FEdges[edge.Previous].Next = edge.Next;
        FEdges[edge.Next].Previous = edge.Previous;
        TrimCorner(edge.Next, distance);
        FSuspects.insert(FSuspects.end(), {edge.Previous, edge.Next});
    }
    return left;
}

/// Cuts the parallels of an edge and of its new predecessor back to their crossing.
void TStroker::TrimCorner(std::size_t index, double distance) {
    TEdge& out = FEdges[index];
    TEdge& in = FEdges[out.Previous];
    const double sine = Cross(in.Direction, out.Direction);
    if (std::fabs(sine) < Tiny || !IsInnerCorner(in.Direction, out.Direction, distance)) return;

    const TVector gap = out.ParallelAt(0, distance) - in.ParallelAt(0, distance);
    const double alongIn = Cross(gap, out.Direction) / sine, alongOut = Cross(gap, in.Direction) / sine;
    // Lines that would have to grow to meet are joined as they are: their crossing may lie anywhere.
    if (alongIn > in.To + FTolerance || alongOut < out.From - FTolerance) return;
    in.To = alongIn;
    out.From = alongOut;
}

// Joins

void TStroker::AddOuterJoin(const TEdge& in, const TEdge& out, double distance) {
    const TVector corner = out.Start, from = in.Normal() * distance, to = out.Normal() * distance;
    const double radius = std::fabs(distance), cosine = Dot(in.Direction, out.Direction);
    const double halfCosine = std::sqrt(std::max(0.0, (1 + cosine) / 2)); // The miter is radius / halfCosine long.

    const bool miterWillDo =
        FStyle.Join == ljRound ? radius * (1 - halfCosine) < FTolerance * halfCosine : halfCosine * MiterLimit >= 1;
    if (miterWillDo) return FOutline.Add(corner + (from + to) * (1 / (1 + cosine)));

    FOutline.Add(corner + from);
    if (FStyle.Join == ljRound) {
        AddRounding(corner, from, std::copysign(std::acos(std::clamp(cosine, -1.0, 1.0)), distance));
    } else if (FStyle.Join == ljMiter) {
        const double reach = radius * (MiterLimit - halfCosine) / std::sqrt(1 - halfCosine * halfCosine);
        FOutline.Add(corner + from + in.Direction * reach);
        FOutline.Add(corner + to - out.Direction * reach);
    }
    FOutline.Add(corner + to);
}

/// Adds the points between the two ends of a circular arc.
void TStroker::AddRounding(TVector center, TVector from, double angle) {
    const double wanted = std::ceil(std::fabs(angle) * std::sqrt(Length(from) / (8 * FTolerance)));
    const int steps = wanted >= 2 ? static_cast<int>(std::min(wanted, MostRoundingSteps)) : 2;
    const double step = angle / steps;
    const TTransform turn = TTransform::Rotation(step);
    from = from * (1 + step * step / 12); // As for curves: the chords straddle the arc.
    for (int i = 1; i < steps; ++i) {
        from = turn.ApplyToDirection(from);
        FOutline.Add(center + from);
    }
}

} // namespace kestrin::paths
