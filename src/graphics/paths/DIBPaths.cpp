// The bitmap's bridge to its path renderer.
#include "graphics/bitmap/DIB.h"
#include "graphics/paths/VectorRenderer.h"

namespace kestrin {

void TDIB::CreateRenderer() {
    FRenderer = &CreateVectorRenderer(this);
    AttachRenderer();
    // The clip and the origin may have been set before there was a renderer, so both are passed on
    // now that one is attached.
    SetClipRect(FClipRect);
    SyncRendererOrigin();
}

TPathRenderer& TDIB::GetRenderer() {
    if (!FRenderer) CreateRenderer();
    // Done at every call, not just the first, so it precedes whatever the caller does with the
    // renderer.
    Flush();
    return *FRenderer;
}

void TDIB::RendererScaleAround(double x, double y, double sx, double sy, double dx, double dy) {
    TPathRenderer& renderer = GetRenderer();
    // The renderer does not know the bitmap's origin, so it is added here. With x 10, origin 5, sx
    // 2 and dx 3 the pivot is 15, and a point at 20 goes to 5, 10 and then 28: dx is not scaled.
    const TPointD pivot{x + FOrigin.X, y + FOrigin.Y};
    renderer.Translate(-pivot.X, -pivot.Y);
    renderer.Scale(sx, sy);
    renderer.Translate(pivot.X + dx, pivot.Y + dy);
}

void TDIB::RendererRotateAround(double x, double y, double angle, double dx, double dy) {
    TPathRenderer& renderer = GetRenderer();
    const TPointD pivot{x + FOrigin.X, y + FOrigin.Y};
    renderer.Translate(-pivot.X, -pivot.Y);
    renderer.Rotate(angle);
    renderer.Translate(pivot.X + dx, pivot.Y + dy);
}

void TDIB::SetRendererGradient(TABGR from, TABGR to, float curve, TGradientShape shape, TPaint paint) {
    BuildGradientTable(GetRenderer().GradientTable(paint), from, to, curve, shape);
}

void TDIB::SetRendererGradient3(TABGR from, TABGR middle, TABGR to, int split, float firstCurve, float secondCurve,
                                TGradientShape shape, TPaint paint) {
    const std::span<TGradientEntry> table = GetRenderer().GradientTable(paint);
    // At either limit one part is empty and the other fills the table. A split of 64 puts `middle`
    // in entries 63 and 64.
    split = Clamp(split, 0, GradientSize);
    BuildGradientTable(table.first(split), from, middle, firstCurve, shape);
    BuildGradientTable(table.subspan(split), middle, to, secondCurve, shape);
}

void TDIB::SetRendererAlphaRamp(TABGR color, float fromShade, float toShade, float curve, TGradientShape shape,
                                TPaint paint) {
    // The shades change red, green and blue, while alpha stays: a red of 100 with shades -20 and
    // 30 runs from 80 to 130.
    BuildGradientTable(GetRenderer().GradientTable(paint), {color, fromShade}, {color, toShade}, curve, shape);
}

void TDIB::SetRendererAlphaRampSplit(TABGR color, float fromShade, float toShade, int split, float curve,
                                     TPaint paint) {
    const std::span<TGradientEntry> table = GetRenderer().GradientTable(paint);
    // One less than the size, so that the entry copied below exists. The ramp must be built before
    // its first entry is spread over the part in front.
    split = Clamp(split, 0, GradientSize - 1);
    BuildGradientTable(table.subspan(split), {color, fromShade}, {color, toShade}, curve, gsExponential);
    std::ranges::fill(table.first(split), table[split]);
}

void TDIB::PathCircleWithRing(double x, double y, double radius, double width) {
    TPathRenderer& renderer = GetRenderer();
    // The ring reaches a little under the disc, which is painted over it, so no gap shows at the
    // seam. A tiny radius leaves a hole of 0.
    const double hole = std::max(radius - SeamOverlap, 0.0);
    renderer.BeginPath();
    renderer.AddEllipse(x, y, radius + width, radius + width, pdReversed);
    // Wound against the outer ellipse, so that it cuts a hole instead of adding to the fill.
    renderer.AddEllipse(x, y, hole, hole, pdClockwise);
    renderer.Render(rmFillWithLinePaint);

    renderer.BeginPath();
    renderer.AddEllipse(x, y, radius, radius, pdReversed);
    renderer.Render(rmFill);
}

} // namespace kestrin
