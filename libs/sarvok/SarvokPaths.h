// The vector library's path renderer: anti-aliased fills and strokes into 32-bit pixels.
#pragma once

#include "Export.h"
#include "base/Color.h"

#include <array>
#include <cstdint>

namespace kestrin {

/// The two paints of a renderer.
enum TPaint : std::int32_t {
    ptLine = 0,
    ptFill = 1,
};

/// What `TPathRenderer::Render` does with the path.
enum TRenderMode : std::int32_t {
    rmFill = 0,
    rmStroke = 1,
    rmFillThenStroke = 2,
    rmFillWithLinePaint = 3,
    rmStrokeThenFill = 5,
};

/// How a stroke turns a corner. A miter may be four half widths long.
enum TLineJoin : std::int32_t {
    ljMiter = 0,       ///< A longer miter is cut off at the limit.
    ljMiterRevert = 1, ///< A longer miter becomes a bevel.
    ljRound = 2,
};

/// How a stroke ends.
enum TLineCap : std::int32_t {
    lcButt = 0,
    lcSquare = 1,
    lcRound = 2,
};

/// How paint is combined with the pixels below it.
enum TBlendMode : std::int32_t {
    bmScreen = 15,
    bmOverlay = 16,
    bmHardLight = 21,
    bmNormal = 28,
    bmTranslucent = 129, ///< Announces a see-through fill; blends as `bmNormal` does.
};

/// The way round a closed figure. One that runs against the figure around it cuts a hole.
enum TPathDirection : std::int32_t {
    pdClockwise = 0,
    pdReversed = 1,
};

/// One colour of a gradient, not premultiplied. A channel is its byte value times `Unit`, and is limited to that range
/// only when it is painted.
struct TGradientEntry {
    static constexpr int Unit = 128;

    std::int16_t Blue = 0;
    std::int16_t Green = 0;
    std::int16_t Red = 0;
    std::int16_t Alpha = 0;

    bool operator==(const TGradientEntry&) const = default;
};
static_assert(sizeof(TGradientEntry) == 8);

inline constexpr int GradientSize = 256;
using TGradientTable = std::array<TGradientEntry, GradientSize>;

/// Draws paths into premultiplied 32-bit pixels (blue in the lowest byte), filling by the non-zero winding rule.
///
/// Coordinates name pixel edges: (0, 0) to (1, 1) is the first pixel. Y runs down, and angles are radians that turn
/// clockwise on the screen. The transform applies when something is drawn, to the path, the line width and the
/// gradients alike, and drawing leaves the path as it is: build it once and draw it as often as needed.
///
/// A new renderer fills white and strokes black, 1 wide, with round joins and caps. One thread may use it at a time.
/// No operation throws; a path with a coordinate that is not finite draws nothing.
class TPathRenderer {
public:
    /// Destroys the renderer.
    virtual void Free() = 0;

    // The target

    /// Directs drawing to `bits`, the top left pixel, and opens the clip box to the whole buffer. `stride` is in bytes
    /// and may be negative. With null nothing is drawn.
    virtual void AttachBuffer(void* bits, int width, int height, int stride) = 0;
    /// Limits drawing to the buffer pixels x1 <= x < x2, y1 <= y < y2. The transform does not move the box.
    virtual void ClipBox(int x1, int y1, int x2, int y2) = 0;
    /// Sets how finely curves are followed. It starts at 2; a dense display gets by with less.
    virtual void SetResolution(double factor) = 0;
    virtual void SetMode(TBlendMode mode) = 0;

    // The paints

    virtual void SetFillColor(TABGR color) = 0;
    virtual void SetLineColor(TABGR color) = 0;
    /// Switches the fill paint off until it is given a colour or a gradient.
    virtual void NoFill() = 0;
    /// Switches the line paint off until it is given a colour or a gradient.
    virtual void NoLine() = 0;
    /// The colours of a paint's gradient. The table is live: fill it before or after setting the geometry. Beyond its
    /// ends a gradient keeps the end colours.
    virtual TGradientTable& GradientTable(TPaint paint) = 0;
    /// Makes the paint a gradient from the first entry at (x1, y1) to the last at (x2, y2).
    virtual void SetLinearGradient(double x1, double y1, double x2, double y2, TPaint paint) = 0;
    /// Makes the paint a gradient from the first entry within `offset` of (x, y) to the last on the ellipse whose
    /// vertical radius is `radius` and whose width over height is `aspect`. Signs are ignored.
    virtual void SetRadialGradient(double x, double y, double radius, double offset, double aspect, TPaint paint) = 0;
    /// Makes the paint a gradient from the first entry at (x, y) to the last on the circle of `radius`.
    void SetCircularGradient(double x, double y, double radius, TPaint paint) {
        SetRadialGradient(x, y, radius, 0, 1, paint);
    }

    // The stroke

    /// Makes the stroke a line of `width` centred on the path.
    virtual void SetLineWidth(double width) = 0;
    /// Makes the stroke a border of the area that the path encloses: a band whose outer edge lies `outset` outside the
    /// path (inside, when negative) and which reaches `thickness` inward from there. A negative thickness takes all of
    /// the inside. A path that encloses nothing is drawn as a centred line of that thickness.
    virtual void SetLineWidthEx(double outset, double thickness) = 0;
    virtual void SetLineCap(TLineCap cap) = 0;
    virtual void SetJoinMode(TLineJoin join) = 0;

    // The transform. Each step acts after those already there.

    virtual void ResetTransform() = 0;
    virtual void Rotate(double angle) = 0;
    virtual void Scale(double sx, double sy) = 0;
    virtual void Translate(double dx, double dy) = 0;

    // The path

    /// Empties the path.
    virtual void BeginPath() = 0;
    /// Starts a new figure.
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void HorLineTo(double x) = 0;
    virtual void VerLineTo(double y) = 0;
    /// A quadratic curve with the control point (cx, cy).
    virtual void QuadTo(double cx, double cy, double x, double y) = 0;
    /// A cubic curve with the control points (x1, y1) and (x2, y2).
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    /// An arc to (x, y) as in SVG, on an ellipse turned by `angle`; `sweep` chooses the clockwise one.
    virtual void ArcTo(double rx, double ry, double angle, bool largeArc, bool sweep, double x, double y) = 0;
    /// Adds an ellipse as a closed figure.
    virtual void AddEllipse(double x, double y, double rx, double ry, TPathDirection direction = pdClockwise) = 0;
    virtual void ClosePath() = 0;
    /// Whether a fill would cover the point, which is given as the path is: before the transform.
    virtual bool PathContains(double x, double y) = 0;
    /// Draws the path.
    virtual void Render(TRenderMode mode) = 0;

    // Shapes drawn at once, filled and then stroked. They leave the path alone.

    virtual void Rectangle(double x1, double y1, double x2, double y2) = 0;
    virtual void RoundedRect(double x1, double y1, double x2, double y2, double radius) = 0;
    virtual void Ellipse(double x, double y, double rx, double ry) = 0;
    /// Strokes the part of an ellipse from the angle `start` to `start + sweep`.
    virtual void Arc(double x, double y, double rx, double ry, double start, double sweep) = 0;
    /// Strokes a line.
    virtual void Line(double x1, double y1, double x2, double y2) = 0;

protected:
    ~TPathRenderer() = default;
};

} // namespace kestrin

/// Makes a renderer; null when memory runs out. The renderer has no use for `owner`.
KESTRIN_EXPORT kestrin::TPathRenderer* AggCreateInstance(void* owner);
