/*
 * Turns an envelope into pixels: the constructor lays out the points once, then each segment is
 * walked column by column. Every column passes through DrawColumn, which adds fills and faint
 * areas to the context's shared Areas and, unless the ghost is thin, keeps the line in FLine until
 * DrawLine. That delay lets the edited curve's line lie over its whole fill. A painter serves for
 * one drawing only, as FLine and FFirstColumn are not reset afterwards and a ghost changes
 * FHalfWidth.
 */
#include "editor/display/CurvePainter.h"

#include "editor/display/FlagPainter.h"
#include "envelope/Curves.h"

namespace kestrin {

namespace {

/// A span takes this many columns to forget where its segment began, so drawing starts that far outside the clip.
constexpr int RunUp = 3;

/// An oscillating segment is sampled several times a column, so that it keeps its peaks.
int SamplesPerColumn(const TMEnvPoint& point, double width) {
    if (point.Kind != ckPulse && point.Kind != ckWave) return 1;
    // 4 steps over 58 columns give 29 * 4 / 58 = 2 samples a column; 40 steps over 10 columns
    // would give 116 and are capped at 77. The width must not be 0, which RenderEnvelopeCurve sees
    // to by branching off to RenderJump first.
    return Clamp(Round(29 * GetStepCount(point) / width), 1, 77);
}

/// The least and the most that a segment has moved in the column around `u`.
std::pair<double, double> ShapeRange(const TMEnvPoint& point, double u, double width, int samples) {
    // The samples are centred on `u`: four of them lie 3/8 and 1/8 of a column to either side, and
    // a single one falls on `u` itself. The clamp keeps those near the ends inside the segment.
    double low = SegmentShape(point, Clamp(u - (samples - 1) / (2 * width * samples), 0, 1)), high = low;
    for (int i = 1; i < samples; ++i) {
        const double shape = SegmentShape(point, Clamp(u + (i - (samples - 1) / 2.0) / (width * samples), 0, 1));
        low = std::min(low, shape);
        high = std::max(high, shape);
    }
    return {low, high};
}

} // namespace

// Context and envelope are held by reference and must outlive the painter. FHalfWidth is computed
// from FScale, so FScale has to stay declared before it. A thickness of 2 at scale 1.5 gives (3 -
// 1) / 2 = 1.
TCurvePainter::TCurvePainter(const TPaintContext& context, const TCustomMEnvelope& envelope)
    : FContext(context), FEnvelope(envelope), FPointer(context.Editor.Pointer),
      FPlaces(LayOutPoints(context.Editor, envelope)), FScale(context.Viewport().DisplayScale),
      FDefaultY(float(context.Viewport().LevelToPixel(context.Style.DefaultLevel))),
      FHalfWidth((context.Style.CurveThickness * FScale - 1) / 2) {}

void TCurvePainter::DrawEnvelope() {
    if (FPlaces.empty()) return;
    if (const auto* lfo = dynamic_cast<const TMLFO*>(&FEnvelope)) FWave.emplace(FContext, *lfo);

    DrawFlags(FContext, FEnvelope, FPlaces);
    for (int i = 1; i < FEnvelope.PointCount(); ++i) {
        const TARGB color = SegmentColor(i);
        const TARGB fill = ColorScaleRGB(color, FContext.Editor.Colors.FillStrength);
        // A disabled envelope gets an ink with no fill, so only its line is drawn.
        RenderEnvelopeCurve(i, {color, FEnvelope.Enabled() ? fill : TARGB()});
    }
    // Beyond the last point the wave carries on at that point's level to the edge of the clip.
    if (FWave) FWave->DrawLFOColumns(FContext.Clip().Right, FPlaces.back().Y);
    // The fill must be in the bitmap before the line is drawn, or it would cover the line.
    FContext.Areas.Flush();
    DrawLine();

    if (!FContext.Editor.Editable()) return;
    for (int i = 1; i < FEnvelope.PointCount(); ++i) DrawHandle(i);
    for (int i = 0; i < FEnvelope.PointCount(); ++i) DrawPoint(i);
}

TARGB TCurvePainter::SegmentColor(int index) const {
    // A stage held by the ADSR knob takes precedence over a dragged tension handle.
    const TEmphasis emphasis = InHeldStage(FEnvelope, index, FPointer.HeldWheel) ? emphasisHeldStage
                               : index == FPointer.Dragged(hkTension)            ? emphasisDragged
                                                                                 : emphasisNone;
    return FContext.Editor.Colors.SegmentColor(emphasis, FEnvelope.Enabled());
}

void TCurvePainter::DrawGhostEnvelope(TARGB color, bool thin) {
    FThinGhost = thin;
    // A half width of 1 becomes 0.25; anything up to 0.5 becomes 0.
    FHalfWidth = thin ? 0 : std::max(FHalfWidth / 2 - 0.25f, 0.0f);
    DrawFlags(FContext, FEnvelope, FPlaces);
    for (int i = 1; i < FEnvelope.PointCount(); ++i) RenderEnvelopeCurve(i, {color});
    DrawLine();
}

void TCurvePainter::RenderEnvelopeCurve(int index, TInk ink) {
    const TMEnvVisPoint &from = FPlaces[index - 1], &to = FPlaces[index];
    const double width = to.X - from.X, rise = to.Y - from.Y;
    // X holds whole numbers, so the exact comparison is reliable, and it keeps the divisions by
    // `width` below from dividing by zero.
    if (width == 0) return RenderJump(from.Pixel().X, float(from.Y), float(to.Y), ink);

    const TMEnvPoint& point = FEnvelope.Points()[index];
    const int samples = SamplesPerColumn(point, width);
    const int first = std::max(from.Pixel().X, FContext.Clip().Left - RunUp);
    const int last = std::min(to.Pixel().X, FContext.Clip().Right + RunUp);
    TAAColumnSpan span;
    span.AdvanceBy(float(from.Y), float(from.Y), 0, spRestart);

    // A level stretch of a thin ghost has the same area in every column, so one call covers the
    // run. A handler for OnAdjustColumn may colour columns differently, which rules this out.
    if (FThinGhost && rise == 0 && !FContext.Editor.Document.Events().OnAdjustColumn) {
        // Segments from 10 to 20 and from 20 to 30 share column 20: the first adds 11 columns, the
        // second starts at 21 and adds 10.
        const int start = std::exchange(FFirstColumn, false) ? first : first + 1;
        if (start <= last) FContext.Areas.Add(start, GhostArea(span), ink.Line, last - start + 1);
        return;
    }

    for (int x = first; x <= last; ++x) {
        // Each column reaches from the value at its left edge to that at its right.
        const bool arrived = x + 1 >= to.X || rise == 0;
        // From 10 to 20, column 10 is evaluated at u = 0.1, and columns 19 and 20 take the shape
        // as 1, so the curve meets the next point exactly whatever its kind.
        const auto [low, high] = arrived
                                     ? std::pair(1.0, 1.0)
                                     : ShapeRange(point, (x + 1 - from.X + EnvelopeEpsilon) / width, width, samples);
        // The pair is ordered by shape and not by position: where `rise` is negative, `a` is the
        // greater.
        const double a = from.Y + low * rise, b = from.Y + high * rise;
        if (FWave) FWave->DrawLFOColumns(x + 1, (a + b) / 2);
        span.AdvanceBy(float(a), float(b), FHalfWidth);
        DrawColumn(x, span, Adjusted(x, ink), x > first || FFirstColumn);
    }
    FFirstColumn = false;
}

void TCurvePainter::RenderJump(int x, float fromY, float toY, TInk ink) {
    if (x < FContext.Clip().Left - RunUp || x > FContext.Clip().Right + RunUp) return;
    // From here on the wave follows the level after the jump.
    if (FWave) FWave->DrawLFOColumns(x + 1, toY);
    TAAColumnSpan span;
    span.AdvanceBy(fromY, toY, 0, spRestart);
    DrawColumn(x, span, Adjusted(x, ink), FFirstColumn);
}

TCurvePainter::TInk TCurvePainter::Adjusted(int x, TInk ink) const {
    const TEditorDocument& document = FContext.Editor.Document;
    // `ink` is this call's own copy, so a handler's change holds for this column alone and does
    // not carry over to the next.
    if (const auto& adjust = document.Events().OnAdjustColumn)
        adjust(document.Sender(), FContext.Viewport().PixelToTime(x), ink.Line, ink.Fill);
    return ink;
}

void TCurvePainter::DrawColumn(int x, const TAAColumnSpan& span, TInk ink, bool isNew) {
    // The fill starts from the inner edges of the span, the greater of the two tops and the lesser
    // of the two bottoms, since the line covers the rest.
    if (isNew && ink.Fill.Value != 0)
        FillColumn(x, std::max(span.PrevLow, span.Low), std::min(span.PrevHigh, span.High), ink.Fill);

    if (!FThinGhost)
        FLine.push_back({x, {span.PrevLow, span.Low, span.PrevHigh, span.High}, ink.Line});
    else if (isNew)
        FContext.Areas.Add(x, GhostArea(span), ink.Line);
}

TSpanEdges TCurvePainter::GhostArea(const TAAColumnSpan& span) const {
    // With the default level at 100, a curve spanning 60 to 61 gives an area from 61 to 101, and
    // one spanning 130 to 131 gives 101 to 132.
    const auto top = [this](float y) { return std::min(y, FDefaultY) + 1; };
    const auto bottom = [this](float y) { return std::max(y, FDefaultY) + 1; };
    return {top(span.PrevLow), top(span.Low), bottom(span.PrevHigh), bottom(span.High)};
}

void TCurvePainter::DrawLine() {
    for (const auto& [x, edges, color] : FLine) {
        DrawAAVSpan(FContext.Buffer, x, edges.TopFrom, edges.TopTo, edges.BottomFrom, edges.BottomTo, color,
                    CurveCoverage, FullOpacity);
    }
}

/// From the curve, whose edges in this column are given, to the default level.
void TCurvePainter::FillColumn(int x, float top, float bottom, TARGB color) {
    const bool above = top <= FDefaultY;
    // The inner edges can lie on opposite sides of the default level where the curve crosses it;
    // there is then nothing between them to fill.
    if (!above && bottom < FDefaultY) return;
    // The half pixel tucks the fill under the line: with the default level at 100, a top of 40
    // fills 40.5 to 100, and a bottom of 130 fills 100 to 129.5.
    const float from = above ? std::min(top + 0.5f, FDefaultY) : FDefaultY;
    const float to = above ? FDefaultY : std::max(bottom - 0.5f, FDefaultY);
    FContext.Areas.Add(x, {from, from, to, to}, color);
}

void TCurvePainter::DrawHandle(int index) {
    const TMEnvVisPoint &from = FPlaces[index - 1], &to = FPlaces[index];
    if (!to.Handle) return;
    const auto [x, y] = *to.Handle;

    // It fades out before it would touch the points.
    const double room = std::max(std::hypot(x - from.X, y - from.Y), std::hypot(x - to.X, y - to.Y)) / FScale;
    const float opacity = float(std::min((room - 6) / 5, 1.0)) * to.Alpha;
    if (!(opacity > 0)) return;

    // While it is dragged it is a disc that grows with the tension.
    const bool dragged = index == FPointer.Dragged(hkTension);
    const float tension = std::min(std::abs(FEnvelope.Points()[index].Tension), 1.0f);
    const float radius = (dragged ? tension * 1.9f + 2.5f : 3.5f) * FScale + 0.5f;
    // At rest the inner radius is one scaled pixel less than the outer, which makes a ring; an
    // inner radius of 0 makes the disc.
    FContext.Buffer.FillAACircle(float(x), float(y), dragged ? 0 : radius - FScale, radius, SegmentColor(index),
                                 opacity);
}

void TCurvePainter::DrawPoint(int index) {
    const TMEnvVisPoint& place = FPlaces[index];
    if (!IsNearDisplay(FContext.Viewport(), place.X)) return;
    const TDisplayStyle& style = FContext.Style;
    TDIB& buffer = FContext.Buffer;
    const float x = float(place.X), y = float(place.Y);

    const bool dragged = index == FPointer.Dragged(hkPoint);
    // A point lights up when the segment on either side of it is held. For the last point, index +
    // 1 equals PointCount.
    const bool held =
        InHeldStage(FEnvelope, index, FPointer.HeldWheel) || InHeldStage(FEnvelope, index + 1, FPointer.HeldWheel);
    const TARGB color = FContext.Editor.Colors.PointColor(held      ? emphasisHeldStage
                                                          : dragged ? emphasisDragged
                                                                    : emphasisNone,
                                                          FEnvelope.Enabled());
    float opacity = place.Alpha;
    if (dragged && style.HotGlow > 0 && style.PointStyle != pointHollow) {
        const TClipScope clip(buffer, FContext.Viewport().DrawingArea());
        buffer.DrawSoftCircle(x, y, 7 * FScale, 12 * FScale, color, style.HotGlow, false);
        // A glowing point is shown in full even where crowding had faded it, which is why the
        // opacity is tested only after this block.
        opacity = 1;
    }
    if (opacity <= 0) return;

    // `extra` is in unscaled pixels: at scale 2 a resting point with 0.5 extra gets (2.65 + 0.5) *
    // 2 + 0.5 = 6.8.
    const auto radius = [&](float extra) { return ((dragged ? 3.55f : 2.65f) + extra) * FScale + 0.5f; };
    const auto disc = [&](float extra, TARGB paint, float share = 1) {
        buffer.FillAACircle(x, y, 0, radius(extra), paint, opacity * share);
    };
    switch (style.PointStyle) {
    case pointHollow:
        buffer.FillAACircle(x, y, radius(1.55f), radius(2.65f), color, opacity);
        return disc(1.55f, color, 0.3f);
    case pointDarkCentre: disc(0.6f, color); return disc(-0.55f, ColorScaleRGB(color, 48));
    case pointOutlined: disc(0.5f, ColorScaleRGB(color, 32)); return disc(-0.5f, color);
    }
}

} // namespace kestrin
