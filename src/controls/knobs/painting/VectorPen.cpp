#include "controls/knobs/painting/VectorPen.h"

namespace kestrin {
namespace {

/// The primitives count from the middle of a pixel.
TPointF ToPixelCentres(TPointF p) {
    return p - TPointF{0.5f, 0.5f};
}

} // namespace

TVectorPen::TVectorPen(TDIB& bitmap) : Bitmap(bitmap), Path(bitmap.GetRenderer()) {
    Path.SetLineCap(lcRound);
    Path.SetJoinMode(ljRound);
}

TGradientColors TVectorPen::Linear(TPointF from, TPointF to, TPaint paint) const {
    Path.SetLinearGradient(from.X, from.Y, to.X, to.Y, paint);
    return {Bitmap, paint};
}

TGradientColors TVectorPen::Radial(TPointF centre, float radius, float aspect) const {
    Path.SetRadialGradient(centre.X, centre.Y, radius, 0, aspect, ptFill);
    return {Bitmap, ptFill};
}

void TVectorPen::Start(TPointF p) const {
    Path.BeginPath();
    Path.MoveTo(p.X, p.Y);
}

void TVectorPen::Polygon(std::initializer_list<TPointF> corners) const {
    Start(*corners.begin());
    for (const TPointF corner : std::span(corners).subspan(1)) LineTo(corner);
    Path.ClosePath();
}

void TVectorPen::Ellipse(TPointF centre, float radiusX, float radiusY) const {
    Path.BeginPath();
    if (radiusX > 0 && radiusY > 0) Path.AddEllipse(centre.X, centre.Y, radiusX, radiusY, pdReversed);
}

void TVectorPen::Fill(TABGR color) const {
    Path.SetFillColor(color);
    Fill();
}

void TVectorPen::Stroke(TABGR color, float width) const {
    Path.SetLineColor(color);
    Path.SetLineWidth(width);
    Path.Render(rmStroke);
}

void TVectorPen::Box(const TRectF& r, TBlendMode mode) const {
    if (r.IsEmpty()) return;
    Polygon({r.TopLeft(), {r.Right, r.Top}, r.BottomRight(), {r.Left, r.Bottom}});
    Path.SetMode(mode);
    Fill();
    Path.SetMode(bmNormal);
}

void TVectorPen::Box(const TRectF& r, TABGR color) const {
    Path.SetFillColor(color);
    Box(r);
}

void TVectorPen::Bar(TPointF from, TPointF to, float width) const {
    Path.SetLineWidth(width);
    Path.SetLineCap(lcSquare);
    Path.Line(from.X, from.Y, to.X, to.Y);
    Path.SetLineCap(lcRound);
}

void TVectorPen::Ring(TPointF centre, float innerRadius, float radius, TABGR color, float opacity) const {
    const auto [x, y] = ToPixelCentres(centre);
    Bitmap.FillAACircle(x, y, innerRadius, radius, ToARGB(color), opacity);
}

void TVectorPen::Line(TPointF from, TPointF to, float halfWidth, TABGR color, TLineShortening ends,
                      float opacity) const {
    from = ToPixelCentres(from);
    to = ToPixelCentres(to);
    Bitmap.DrawAALine(from.X, from.Y, to.X, to.Y, halfWidth, ToARGB(color), ends, opacity);
}

void TVectorPen::Arc(TPointF centre, float innerRadius, float radius, TABGR color, float opacity,
                     const TArcPattern& pattern) const {
    const auto [x, y] = ToPixelCentres(centre);
    Bitmap.DrawAAArc(x, y, innerRadius, radius, ToARGB(color), opacity, pattern);
}

void TVectorPen::SoftRim(TPointF centre, float radius, TABGR color, float opacity) const {
    const auto [x, y] = ToPixelCentres(centre);
    Bitmap.DrawSoftCircle(x, y, 0, radius, ToARGB(color), opacity, true);
}

void TVectorPen::Glow(TPointF centre, float radius, TABGR color) const {
    const auto [x, y] = ToPixelCentres(centre);
    const TPixelOpScope adding(Bitmap, pxAdd);
    Bitmap.DrawGlowCircle(x, y, 0, radius, ToARGB(color), 0.5f, 16);
}

} // namespace kestrin
