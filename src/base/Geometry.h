#pragma once

#include <algorithm>

namespace kestrin {

struct TPoint {
    int X = 0;
    int Y = 0;

    friend constexpr TPoint operator+(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr TPoint operator-(TPoint a, TPoint b) { return {a.X - b.X, a.Y - b.Y}; }
    constexpr TPoint operator-() const { return {-X, -Y}; }
    bool operator==(const TPoint&) const = default;
};

struct TPointF {
    float X = 0;
    float Y = 0;

    friend constexpr TPointF operator+(TPointF a, TPointF b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr TPointF operator-(TPointF a, TPointF b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr TPointF operator*(TPointF a, float factor) { return {a.X * factor, a.Y * factor}; }
    bool operator==(const TPointF&) const = default;
};

struct TPointD {
    double X = 0;
    double Y = 0;

    bool operator==(const TPointD&) const = default;
};

struct TSize {
    int Width = 0;
    int Height = 0;

    bool operator==(const TSize&) const = default;
};

/// A rectangle whose right and bottom edges lie just outside it.
template <class T, class TCorner>
struct TRectOf {
    T Left = 0;
    T Top = 0;
    T Right = 0;
    T Bottom = 0;

    static constexpr TRectOf Bounds(T left, T top, T width, T height) {
        return {left, top, left + width, top + height};
    }

    constexpr T Width() const { return Right - Left; }
    constexpr T Height() const { return Bottom - Top; }
    constexpr TCorner TopLeft() const { return {Left, Top}; }
    constexpr TCorner BottomRight() const { return {Right, Bottom}; }
    constexpr TCorner Center() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }

    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(TCorner p) const { return Left <= p.X && p.X < Right && Top <= p.Y && p.Y < Bottom; }
    constexpr bool Encloses(const TRectOf& r) const {
        return Left <= r.Left && Top <= r.Top && r.Right <= Right && r.Bottom <= Bottom;
    }
    constexpr bool Intersects(const TRectOf& r) const {
        return Left < r.Right && r.Left < Right && Top < r.Bottom && r.Top < Bottom;
    }

    [[nodiscard]] constexpr TRectOf Moved(T dx, T dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    [[nodiscard]] constexpr TRectOf Moved(TCorner by) const { return Moved(by.X, by.Y); }
    [[nodiscard]] constexpr TRectOf Inflated(T dx, T dy) const {
        return {Left - dx, Top - dy, Right + dx, Bottom + dy};
    }
    [[nodiscard]] constexpr TRectOf Inflated(T d) const { return Inflated(d, d); }
    [[nodiscard]] constexpr TRectOf Transposed() const { return {Top, Left, Bottom, Right}; }

    /// The part inside `bounds`; of no size when there is none.
    [[nodiscard]] constexpr TRectOf Clipped(const TRectOf& bounds) const {
        const TRectOf r{std::max(Left, bounds.Left), std::max(Top, bounds.Top), std::min(Right, bounds.Right),
                        std::min(Bottom, bounds.Bottom)};
        return r.IsEmpty() ? TRectOf{r.Left, r.Top, r.Left, r.Top} : r;
    }

    /// The smallest rectangle around both; an empty one does not count.
    [[nodiscard]] constexpr TRectOf United(const TRectOf& r) const {
        if (IsEmpty()) return r;
        if (r.IsEmpty()) return *this;
        return {std::min(Left, r.Left), std::min(Top, r.Top), std::max(Right, r.Right), std::max(Bottom, r.Bottom)};
    }

    bool operator==(const TRectOf&) const = default;
};

using TRect = TRectOf<int, TPoint>;
using TRectF = TRectOf<float, TPointF>;
using TRectD = TRectOf<double, TPointD>;

constexpr TPointF ToPointF(TPoint p) {
    return {static_cast<float>(p.X), static_cast<float>(p.Y)};
}
constexpr TRectF ToRectF(const TRect& r) {
    return {static_cast<float>(r.Left), static_cast<float>(r.Top), static_cast<float>(r.Right),
            static_cast<float>(r.Bottom)};
}
template <class T, class TCorner>
constexpr TRectD ToRectD(const TRectOf<T, TCorner>& r) {
    return {static_cast<double>(r.Left), static_cast<double>(r.Top), static_cast<double>(r.Right),
            static_cast<double>(r.Bottom)};
}

/// Each edge to the nearest pixel.
TRect Rounded(const TRectD& r);
inline TRect Rounded(const TRectF& r) {
    return Rounded(ToRectD(r));
}

// The same operations as plain functions, most of them in place.

constexpr bool RectsIntersect(const TRect& a, const TRect& b) {
    return a.Intersects(b);
}
constexpr bool RectContainsPoint(const TRect& r, TPoint p) {
    return r.Contains(p);
}
constexpr bool RectIsEmpty(const TRect& r) {
    return r.IsEmpty();
}
constexpr void ClipRectTo(TRect& r, const TRect& bounds) {
    r = r.Clipped(bounds);
}
constexpr void OffsetRectXY(TRect& r, int dx, int dy) {
    r = r.Moved(dx, dy);
}
constexpr void InflateRectXY(TRect& r, int dx, int dy) {
    r = r.Inflated(dx, dy);
}
constexpr void InflateRectAll(TRect& r, int d) {
    r = r.Inflated(d);
}
constexpr void TransposeRect(TRect& r) {
    r = r.Transposed();
}
constexpr void ZeroRect(TRect& r) {
    r = {};
}
constexpr void SetRectBounds(TRect& r, int left, int top, int right, int bottom) {
    r = {left, top, right, bottom};
}
constexpr void ZeroPoint(TPoint& p) {
    p = {};
}
constexpr void SetPointXY(TPoint& p, int x, int y) {
    p = {x, y};
}

/// Each side times `multiplier`, divided by `divisor`, truncated.
void ScaleRect(TRect& r, int multiplier, int divisor);

/// The distance to the nearest point of the rectangle, all of whose edges count as inside.
float PointToRectDistance(int x, int y, const TRect& r);

/// What changes between two rectangles. When they share three edges that is the strip covered by only one of them,
/// and the answer is true; otherwise it is their bounding rectangle.
bool UnionAdjacentRects(TRect& result, const TRect& a, const TRect& b);

/// Docks `moving` against `target` where an edge of `probe`, its place before any snapping, is nearer than `dx` or
/// `dy`. Those shrink to the distance of each snap, so over several targets the nearest edge wins.
void SnapRectToRect(TRect& moving, const TRect& probe, const TRect& target, int& dx, int& dy);

} // namespace kestrin
