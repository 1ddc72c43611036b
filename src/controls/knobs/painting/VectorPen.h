#pragma once

#include "graphics/bitmap/DIB.h"
#include "graphics/paths/Gradients.h"

#include <initializer_list>

namespace kestrin {

inline constexpr TABGR OpaqueWhite{0xFFFFFFFF};
inline constexpr TABGR DropShadowColor{0x48000000};

constexpr TABGR Black(int alpha) {
    return TABGR().WithAlpha(alpha);
}

/// The colour with an amount added to red, green and blue.
inline TABGR Shaded(TABGR color, float amount) {
    return ColorAddValue(color, Round(amount));
}

/// Sets the colours of a gradient whose geometry has just been given.
class [[nodiscard]] TGradientColors {
public:
    TGradientColors(TDIB& bitmap, TPaint paint) : FBitmap(bitmap), FPaint(paint) {}

    /// Between two shades of one colour.
    void Ramp(TABGR color, float from, float to, float curve = 0, TGradientShape shape = gsPlain) const {
        FBitmap.SetRendererAlphaRamp(color, from, to, curve, shape, FPaint);
    }
    void Fade(TABGR from, TABGR to, float curve = 0, TGradientShape shape = gsPlain) const {
        FBitmap.SetRendererGradient(from, to, curve, shape, FPaint);
    }
    void Fade3(TABGR from, TABGR middle, TABGR to, float firstCurve = 0, float secondCurve = 0,
               TGradientShape shape = gsPlain) const {
        FBitmap.SetRendererGradient3(from, middle, to, GradientSize / 2, firstCurve, secondCurve, shape, FPaint);
    }

private:
    TDIB& FBitmap;
    TPaint FPaint;
};

/// The path renderer and the bitmap's primitives under one convention: points are pixel edges, colours are `TABGR`.
///
///     pen.Vertical(top, bottom).Ramp(color, 24, -24);
///     pen.Box({left, top, right, bottom});
class TVectorPen {
public:
    explicit TVectorPen(TDIB& bitmap);

    TDIB& Bitmap;
    TPathRenderer& Path;

    TGradientColors Linear(TPointF from, TPointF to, TPaint paint = ptFill) const;
    TGradientColors Vertical(float from, float to, TPaint paint = ptFill) const {
        return Linear({0, from}, {0, to}, paint);
    }
    TGradientColors Radial(TPointF centre, float radius, float aspect = 1) const;

    /// Starts a new path.
    void Start(TPointF p) const;
    void LineTo(TPointF p) const { Path.LineTo(p.X, p.Y); }
    void QuadTo(TPointF control, TPointF p) const { Path.QuadTo(control.X, control.Y, p.X, p.Y); }
    void ArcTo(float radius, bool large, bool clockwise, TPointF p) const {
        Path.ArcTo(radius, radius, 0, large, clockwise, p.X, p.Y);
    }
    /// Makes the path a closed polygon.
    void Polygon(std::initializer_list<TPointF> corners) const;
    /// Makes the path an ellipse, anticlockwise.
    void Ellipse(TPointF centre, float radiusX, float radiusY) const;
    void Circle(TPointF centre, float radius) const { Ellipse(centre, radius, radius); }

    /// These fill with the fill paint, or make that a colour first.
    void Fill() const { Path.Render(rmFill); }
    void Fill(TABGR color) const;
    void Stroke(TABGR color, float width) const;
    /// An empty rectangle draws nothing.
    void Box(const TRectF& r, TBlendMode mode = bmNormal) const;
    void Box(const TRectF& r, TABGR color) const;
    /// A line with square caps in the line paint.
    void Bar(TPointF from, TPointF to, float width) const;

    // The bitmap's primitives, whose edges fade over the last pixel inside a radius.

    void Ring(TPointF centre, float innerRadius, float radius, TABGR color, float opacity = 1) const;
    void Disc(TPointF centre, float radius, TABGR color, float opacity = 1) const {
        Ring(centre, 0, radius, color, opacity);
    }
    void Line(TPointF from, TPointF to, float halfWidth, TABGR color, TLineShortening ends = {},
              float opacity = 1) const;
    void Arc(TPointF centre, float innerRadius, float radius, TABGR color, float opacity,
             const TArcPattern& pattern) const;
    /// Clear but for the rim.
    void SoftRim(TPointF centre, float radius, TABGR color, float opacity) const;
    void Glow(TPointF centre, float radius, TABGR color) const;
};

} // namespace kestrin
