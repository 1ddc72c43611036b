// Points, transforms and polygons: what the stages of the renderer hand each other.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace kestrin::paths {

struct TVector {
    double X = 0;
    double Y = 0;

    TVector operator+(TVector other) const { return {X + other.X, Y + other.Y}; }
    TVector operator-(TVector other) const { return {X - other.X, Y - other.Y}; }
    TVector operator*(double factor) const { return {X * factor, Y * factor}; }
    bool operator==(const TVector&) const = default;
};

inline double Dot(TVector a, TVector b) {
    return a.X * b.X + a.Y * b.Y;
}

/// Positive when `b` lies clockwise of `a` on the screen.
inline double Cross(TVector a, TVector b) {
    return a.X * b.Y - a.Y * b.X;
}

inline double Length(TVector v) {
    return std::sqrt(Dot(v, v));
}

/// An affine transform: where the two axes and the origin go.
struct TTransform {
    TVector XAxis{1, 0};
    TVector YAxis{0, 1};
    TVector Origin;

    static TTransform Rotation(double angle) {
        const double cosine = std::cos(angle), sine = std::sin(angle);
        return {{cosine, sine}, {-sine, cosine}, {}};
    }
    static TTransform Scaling(double sx, double sy) { return {{sx, 0}, {0, sy}, {}}; }
    static TTransform Translation(TVector by) { return {{1, 0}, {0, 1}, by}; }

    TVector ApplyToDirection(TVector v) const { return XAxis * v.X + YAxis * v.Y; }
    TVector Apply(TVector point) const { return ApplyToDirection(point) + Origin; }

    /// This transform followed by `next`.
    TTransform Then(const TTransform& next) const {
        return {next.ApplyToDirection(XAxis), next.ApplyToDirection(YAxis), next.Apply(Origin)};
    }

    /// Not finite when the transform flattens the plane.
    TTransform Inverse() const {
        const double scale = 1 / Cross(XAxis, YAxis);
        TTransform inverse{{YAxis.Y * scale, -XAxis.Y * scale}, {-YAxis.X * scale, XAxis.X * scale}, {}};
        inverse.Origin = inverse.ApplyToDirection(Origin) * -1;
        return inverse;
    }

    /// About the most that a length grows.
    double Magnification() const { return std::sqrt(std::fmax(Dot(XAxis, XAxis), Dot(YAxis, YAxis))); }
};

/// Twice the area of a closed polygon; positive when it runs clockwise on the screen.
inline double DoubleArea(std::span<const TVector> polygon) {
    double sum = 0;
    for (std::size_t i = 2; i < polygon.size(); ++i) sum += Cross(polygon[i - 1] - polygon[0], polygon[i] - polygon[0]);
    return sum;
}

/// Figures made of straight lines. Clearing keeps the memory, so a warm renderer does not allocate.
class TPolygons {
public:
    void Clear() {
        FPoints.clear();
        FFigures.clear();
    }

    /// Adds a point to the figure under construction.
    void Add(TVector point) { FPoints.push_back(point); }
    /// The points of the figure under construction.
    std::span<TVector> Pending() { return std::span(FPoints).subspan(StartOf(FFigures.size())); }
    void DropLastPoint() { FPoints.pop_back(); }
    void DropPending() { FPoints.resize(StartOf(FFigures.size())); }
    /// Finishes the figure under construction, if it has a point.
    void EndFigure(bool closed = true) {
        if (!Pending().empty()) FFigures.push_back({FPoints.size(), closed});
    }

    std::size_t FigureCount() const { return FFigures.size(); }
    std::span<const TVector> Figure(std::size_t index) const {
        return std::span(FPoints).subspan(StartOf(index), FFigures[index].End - StartOf(index));
    }
    bool IsClosed(std::size_t index) const { return FFigures[index].Closed; }
    std::span<const TVector> Points() const { return FPoints; }

private:
    struct TFigure {
        std::size_t End;
        bool Closed;
    };

    std::size_t StartOf(std::size_t index) const { return index == 0 ? 0 : FFigures[index - 1].End; }

    std::vector<TVector> FPoints;
    std::vector<TFigure> FFigures;
};

/// The pixels Left <= x < Right, Top <= y < Bottom.
struct TPixelBox {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
};

} // namespace kestrin::paths
