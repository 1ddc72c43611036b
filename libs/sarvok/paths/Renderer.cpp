// The renderer that the library hands out: the drawing state, and the way from a path to pixels.
#include "sarvok/SarvokPaths.h"
#include "sarvok/paths/Path.h"
#include "sarvok/paths/Rasterizer.h"
#include "sarvok/paths/SpanPainter.h"
#include "sarvok/paths/Stroker.h"

#include <algorithm>
#include <exception>

namespace kestrin::paths {
namespace {

using TKind = TPaintSource::TKind;

/// How far, in pixels, the chords of a curve may sag at a resolution of 1.
constexpr double BaseTolerance = 0.1;
// Flattening divides BaseTolerance by this, so curves sag by at most about 0.1 / 2 = 0.05 pixels
// until SetResolution is called.
constexpr double DefaultResolution = 2;

// Path calls only collect segments in FPath, in the caller's own coordinates. Draw flattens them
// to polygons, lets the stroker widen those where a line is wanted, and only Fill applies
// FTransform, so the transform in force at Render holds for the whole path. Paint, stroke, clip
// and transform persist from one drawing to the next.
class TRenderer final : public TPathRenderer {
public:
    TRenderer() {
        SetFillColor(TABGR{0xFFFFFFFF});
        SetLineColor(TABGR{0xFF000000});
    }

    // The instance must come from `new`, as in AggCreateInstance, and must not be touched after
    // this call.
    void Free() override { delete this; }

    void AttachBuffer(void* bits, int width, int height, int stride) override {
        FBuffer = {};
        // With null bits or an empty size the buffer keeps width and height 0. ClipBox, which must
        // run after this line because it reads those sizes, then yields an empty clip, and Draw
        // returns early.
        if (bits && width > 0 && height > 0) FBuffer = {static_cast<std::byte*>(bits), width, height, stride};
        ClipBox(0, 0, width, height);
    }
    void ClipBox(int x1, int y1, int x2, int y2) override {
        // Keeps the clip inside the buffer, which the painter relies on when it computes
        // addresses. On a buffer of 40 by 30, the box (-5, 0, 50, 50) becomes (0, 0, 40, 30). The
        // new box replaces the former one and is not intersected with it.
        FClip = {std::max(x1, 0), std::max(y1, 0), std::min(x2, FBuffer.Width), std::min(y2, FBuffer.Height)};
    }
    void SetResolution(double factor) override {
        // Zero, negative and NaN factors fail the comparison and leave the resolution as it was;
        // 100 becomes 16.
        if (factor > 0) FResolution = std::clamp(factor, 0.5, 16.0);
    }
    void SetMode(TBlendMode mode) override { FMode = mode; }

    void SetFillColor(TABGR color) override { SetColor(FFill, color); }
    void SetLineColor(TABGR color) override { SetColor(FLine, color); }
    void NoFill() override { FFill.Kind = TKind::None; }
    void NoLine() override { FLine.Kind = TKind::None; }
    TGradientTable& GradientTable(TPaint paint) override { return Source(paint).Table; }

    void SetLinearGradient(double x1, double y1, double x2, double y2, TPaint paint) override {
        const TVector axis{x2 - x1, y2 - y1};
        TPaintSource& source = Source(paint);
        source.Kind = TKind::Linear;
        // The transform takes (0, 0) to the start and (1, 0) to the end, so its inverse gives the
        // ramp position as x. From (10, 0) to (30, 0), the point (20, 5) goes to (0.5, 0.25),
        // halfway along the ramp.
        source.ToRamp = TTransform{axis, {-axis.Y, axis.X}, {x1, y1}}.Inverse();
        source.RampStart = 0;
    }
    void SetRadialGradient(double x, double y, double radius, double offset, double aspect, TPaint paint) override {
        TPaintSource& source = Source(paint);
        source.Kind = TKind::Radial;
        source.ToRamp = TTransform{{radius * aspect, 0}, {0, radius}, {x, y}}.Inverse();
        // The cap keeps 1 - RampStart above zero, because TSpanPainter divides by it. An offset of
        // 5 in a radius of 20 gives 0.25. Offset 0 is handled apart, since 0 / 0 would otherwise
        // end up at the cap.
        source.RampStart = offset == 0 ? 0 : std::fmin(std::fabs(offset / radius), 0.999);
    }

    void SetLineWidth(double width) override { SetStroke(false, 0, width); }
    void SetLineWidthEx(double outset, double thickness) override { SetStroke(true, outset, thickness); }
    void SetLineCap(TLineCap cap) override { FStroke.Cap = cap; }
    void SetJoinMode(TLineJoin join) override { FStroke.Join = join; }

    void ResetTransform() override { FTransform = {}; }
    // Each new step acts after the earlier ones. Scale(2, 2) followed by Translate(10, 0) takes x
    // = 3 to 16, while the opposite order takes it to 26.
    void Rotate(double angle) override { FTransform = FTransform.Then(TTransform::Rotation(angle)); }
    void Scale(double sx, double sy) override { FTransform = FTransform.Then(TTransform::Scaling(sx, sy)); }
    void Translate(double dx, double dy) override { FTransform = FTransform.Then(TTransform::Translation({dx, dy})); }

    void BeginPath() override { FPath.Clear(); }
    void MoveTo(double x, double y) override {
        Guarded([&] { FPath.MoveTo({x, y}); });
    }
    void LineTo(double x, double y) override {
        Guarded([&] { FPath.LineTo({x, y}); });
    }
    void HorLineTo(double x) override { LineTo(x, FPath.CurrentPoint().Y); }
    void VerLineTo(double y) override { LineTo(FPath.CurrentPoint().X, y); }
    void QuadTo(double cx, double cy, double x, double y) override {
        Guarded([&] { FPath.QuadTo({cx, cy}, {x, y}); });
    }
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override {
        Guarded([&] { FPath.CurveTo({x1, y1}, {x2, y2}, {x3, y3}); });
    }
    void ArcTo(double rx, double ry, double angle, bool largeArc, bool sweep, double x, double y) override {
        Guarded([&] { FPath.ArcTo({rx, ry}, angle, largeArc, sweep, {x, y}); });
    }
    void AddEllipse(double x, double y, double rx, double ry, TPathDirection direction) override {
        Guarded([&] { FPath.AddEllipse({x, y}, {rx, ry}, direction == pdReversed); });
    }
    void ClosePath() override {
        Guarded([&] { FPath.Close(); });
    }
    // The point is compared with the path before any transform. The answer stays false if memory
    // runs out, and FPolygons is overwritten.
    bool PathContains(double x, double y) override {
        bool inside = false;
        Guarded([&] {
            FPath.Flatten(BaseTolerance / FResolution, FPolygons);
            inside = Contains(FPolygons, {x, y});
        });
        return inside;
    }
    // The path survives rendering, so it can be drawn again in another mode until BeginPath clears
    // it.
    void Render(TRenderMode mode) override {
        Guarded([&] { Draw(FPath, mode); });
    }

    void Rectangle(double x1, double y1, double x2, double y2) override { RoundedRect(x1, y1, x2, y2, 0); }
    void RoundedRect(double x1, double y1, double x2, double y2, double radius) override {
        DrawShape(rmFillThenStroke, [&] { FShape.AddRoundedRect({x1, y1}, {x2, y2}, radius); });
    }
    void Ellipse(double x, double y, double rx, double ry) override {
        DrawShape(rmFillThenStroke, [&] { FShape.AddEllipse({x, y}, {rx, ry}, false); });
    }
    void Arc(double x, double y, double rx, double ry, double start, double sweep) override {
        DrawShape(rmStroke, [&] { FShape.AddArc({x, y}, {rx, ry}, start, sweep); });
    }
    void Line(double x1, double y1, double x2, double y2) override {
        DrawShape(rmStroke, [&] {
            FShape.MoveTo({x1, y1});
            FShape.LineTo({x2, y2});
        });
    }

private:
    /// Running out of memory costs the path, and must not cross into the caller's module.
    void Guarded(const auto& action) noexcept {
        try {
            action();
        } catch (const std::exception&) {
            // An interrupted call may have stored only part of a segment, so the path starts
            // afresh. This also happens when a shape from DrawShape fails. An exception not
            // derived from std::exception would end the program, because the function is noexcept.
            FPath.Clear();
        }
    }

    TPaintSource& Source(TPaint paint) { return paint == ptLine ? FLine : FFill; }

    static void SetColor(TPaintSource& source, TABGR color) {
        // The gradient's table and transform stay untouched, so entries filled earlier are still
        // there when a gradient is chosen again.
        source.Kind = TKind::Solid;
        source.Pixel = ToARGB(color).Value;
    }

    void SetStroke(bool isBand, double outset, double thickness) {
        FStroke.IsBand = isBand;
        FStroke.Outset = outset;
        FStroke.Thickness = thickness;
    }

    // Shapes are built in FShape so that a path the caller is still assembling in FPath is not
    // disturbed.
    void DrawShape(TRenderMode mode, const auto& build) {
        Guarded([&] {
            FShape.Clear();
            build();
            Draw(FShape, mode);
        });
    }

    void Draw(const TPath& path, TRenderMode mode) {
        // Flattening happens before the transform, so the tolerance is converted from pixels to
        // path units. At resolution 2 and a scale of 5 it is 0.1 / (2 * 5) = 0.01 units, or 0.05
        // pixels on the screen.
        const double tolerance = BaseTolerance / (FResolution * FTransform.Magnification());
        // A transform that shrinks everything to a point makes the tolerance infinite, and one
        // with infinite axes makes it zero; neither leaves anything sensible to flatten.
        if (FClip.IsEmpty() || !(tolerance > 0 && std::isfinite(tolerance))) return;
        path.Flatten(tolerance, FPolygons);

        // What is filled later lies on top, so the order of these lines carries the meaning of the
        // modes. FPolygons must still hold the path after stroking, because rmStrokeThenFill fills
        // it last.
        if (mode == rmFill || mode == rmFillThenStroke) Fill(FPolygons, FFill);
        if (mode == rmFillWithLinePaint) Fill(FPolygons, FLine);
        if ((mode == rmStroke || mode == rmFillThenStroke || mode == rmStrokeThenFill) && FLine.Kind != TKind::None)
            Fill(FStroker.Stroke(FPolygons, FStroke, tolerance), FLine);
        if (mode == rmStrokeThenFill) Fill(FPolygons, FFill);
    }

    void Fill(const TPolygons& polygons, const TPaintSource& paint) {
        if (paint.Kind == TKind::None) return;
        // The painter gets the same transform as the rasterizer, so gradients move and scale with
        // the path.
        TSpanPainter painter(FBuffer, paint, FTransform, FMode);
        FRasterizer.Fill(polygons, FTransform, FClip, painter);
    }

    TPixelBuffer FBuffer;
    TPixelBox FClip;
    double FResolution = DefaultResolution;
    TBlendMode FMode = bmNormal;
    TPaintSource FLine;
    TPaintSource FFill;
    TStrokeStyle FStroke;
    TTransform FTransform;
    TPath FPath;

    TPath FShape;
    // Scratch space that Draw and PathContains overwrite; nothing in it outlasts a call.
    TPolygons FPolygons;
    TStroker FStroker;
    TRasterizer FRasterizer;
};

} // namespace
} // namespace kestrin::paths

kestrin::TPathRenderer* AggCreateInstance(void* /*owner*/) {
    // The constructor throws when FreeType cannot start or memory is short, and the caller then
    // receives null.
    try {
        return new kestrin::paths::TRenderer;
    } catch (const std::exception&) {
        return nullptr;
    }
}
