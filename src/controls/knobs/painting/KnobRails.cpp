// What lies round a knob's gear: pause marks, gauges and rulers.

#include "controls/knobs/painting/KnobLayout.h"

namespace kestrin {
namespace {

/// Angles this close count as the same.
constexpr float AngleTolerance = 1e-4f;

/// Makes the path an arc.
void TraceArc(const TKnobPainting& knob, TArcAngles arc, float radius) {
    // Angles grow counterclockwise, so an arc whose From is larger runs clockwise. The two flags
    // given to ArcTo choose the longer way round and that direction: from 225 to -45 degrees is a
    // clockwise arc of 270.
    knob.Pen.Start(knob.At(arc.From, radius));
    knob.Pen.ArcTo(radius, std::abs(arc.From - arc.To) > HalfCircle, arc.From > arc.To, knob.At(arc.To, radius));
}

void TraceSector(const TKnobPainting& knob, TArcAngles arc, float radius) {
    // An arc whose ends coincide can't describe a full turn, so that case becomes a circle,
    // without a seam to the centre.
    if (std::abs(arc.From - arc.To) >= FullCircle - AngleTolerance) return knob.Pen.Circle(knob.Centre, radius);
    TraceArc(knob, arc, radius);
    knob.Pen.LineTo(knob.Centre);
    knob.Pen.Path.ClosePath();
}

TArcAngles WholeTravel(const TKnobPainting& knob) {
    return {knob.Style.StartAngle, knob.Style.AngleOf(1)};
}

void PaintPauseMark(const TKnobPainting& knob, float angle, TABGR color) {
    const TVectorPen& pen = knob.Pen;
    const float start = knob.PauseMarkStart(), size = knob.PauseMarkSize();
    switch (knob.Style.PauseStepStyle) {
    // The centre is half a size out, so the mark begins at the start radius and not around it.
    case VWPS_Dot: pen.Disc(knob.At(angle, start + size / 2), size / 2 + 0.5f, color); break;
    case VWPS_Arc:
        TraceArc(knob, {angle - 0.05f, angle + 0.05f}, start + size / 2);
        pen.Stroke(color, size);
        break;
    case VWPS_Arrow:
        TraceArc(knob, {angle - 0.1f, angle + 0.1f}, start);
        pen.LineTo(knob.At(angle, start + size));
        pen.Fill(color);
        break;
    case VWPS_Ruler: {
        // Undoes the sum in PauseMarkSize, which added two line widths to the half width. Both
        // places have to change together.
        const float halfWidth = size - 2 * knob.LineWidth, cap = halfWidth - 0.5f;
        pen.Line(knob.At(angle, start + cap), knob.At(angle, start + size - cap), halfWidth, color);
        break;
    }
    default: break;
    }
}

void PaintGaugeBed(const TKnobPainting& knob, float radius) {
    const TVectorPen& pen = knob.Pen;
    const TABGR rail = ToABGR(knob.Scene.RailColor), outline = knob.Scene.DarkRailColor();
    const float gap = knob.Style.Gap(), thin = knob.Scene.Metrics.ThinLineWidthF();
    const bool flat = knob.Style.RailStyle == VWR_FlatGauge;
    // This path has to last until the fill at the end; the outline between is a primitive or a
    // stroke of the same path.
    TraceSector(knob, WholeTravel(knob), radius);
    if (gap <= FullCircle / 10) {
        // With no gap only a thin ring is needed. With a gap of up to a tenth of a circle the
        // outline colour fills a whole disc, and the sector then covers all of it but the rim and
        // the gap.
        pen.Ring(knob.Centre, gap == 0 ? radius - RingOverlap : 0, radius + thin + 0.5f, outline);
    } else {
        pen.Path.SetLineColor(outline);
        pen.Path.SetLineWidthEx(thin, thin + PathOverlap);
        pen.Path.Render(rmStroke);
    }
    if (flat) return pen.Fill(rail);
    pen.Radial(knob.Below(radius), 2 * radius, 1.5f).Ramp(rail, 0, -12, 0, gsEased);
    pen.Fill();
}

void PaintGauge(const TKnobPainting& knob) {
    const TKnobScene& scene = knob.Scene;
    const float radius = knob.Radius - scene.Metrics.ThinLineWidthF();
    PaintGaugeBed(knob, radius);
    // The ghost lies between the bed and the value, so the value's sector covers it where they
    // overlap. A flat gauge without a gap does not ask the handler.
    if (scene.OnGhostVectorCircle && !(knob.Style.RailStyle == VWR_FlatGauge && knob.Style.Gap() == 0)) {
        TColor color;
        TArcAngles ghost{};
        float pointer = knob.Angle;
        scene.OnGhostVectorCircle(scene.Sender, color, ghost.From, ghost.To, pointer);
        TraceSector(knob, ghost, radius);
        // Setting this bit keeps the alpha at 32 or more, so a colour that arrives with alpha 0
        // still shows faintly.
        knob.Pen.Fill(ToABGR(color, color.A() | 0x20));
    }
    // The half width counts only for an endless knob without a gap, where it makes a slice of 27
    // degrees round the pointer.
    TraceSector(knob, GetArcAngles(knob.Style, scene.Options, scene.SmoothPos, 3 * HalfCircle / 40), radius);
    knob.Pen.Fill(knob.FillColor.WithAlpha(scene.Dimmed() ? 0x60 : 0xFF));
}

void PaintLineRail(const TKnobPainting& knob) {
    const float width = knob.RailLineWidth();
    const TABGR color = knob.Scene.DarkRailColor();
    if (knob.Style.Gap() == 0) return knob.Pen.Ring(knob.Centre, knob.Radius - width + 0.5f, knob.Radius + 0.5f, color);
    // The stroke spreads to both sides of its path, so the arc runs half a width inside the radius
    // and its outer edge meets the edge of the knob.
    TraceArc(knob, WholeTravel(knob), knob.Radius - width / 2);
    knob.Pen.Stroke(color, width);
}

/// Which angles of a ruler take the fill colour.
class TRulerHighlight {
public:
    explicit TRulerHighlight(const TKnobPainting& knob) {
        const TKnobScene& scene = knob.Scene;
        if (scene.VectorOptions.Has(vwFillRuler)) {
            // A half width of 0 leaves an endless knob with just the angle of its value. The ends
            // are sorted below because a centred arc may run either way.
            const TArcAngles arc = GetArcAngles(knob.Style, scene.Options, scene.ValuePos, 0);
            FLow = std::min(arc.From, arc.To);
            FHigh = std::max(arc.From, arc.To);
        } else if (knob.Style.PauseStepStyle == VWPS_InRuler && scene.StuckOnPause()) {
            FLow = FHigh = knob.Style.AngleOf(scene.ValuePos);
        }
    }

    bool Covers(float angle) const { return FLow - AngleTolerance <= angle && angle <= FHigh + AngleTolerance; }

private:
    // The range starts out reversed, so without a highlight Covers is false for every angle.
    float FLow = 1;
    float FHigh = 0;
};

/// Where ticks start, and how far they reach from there: outward when positive.
struct TTickLengths {
    float Base, Big, Small;

    // A level scales the length, so with a base of 50 and a length of -10 a level of 0.5 ends at
    // 45.
    float TipOf(const TRulerStep& step) const { return Base + std::abs(step.Level) * (step.IsBig() ? Big : Small); }
};

/// Makes the path the stretch between two ticks, from the base to their tips, and `clearance` pixels short of both.
void TraceBand(const TKnobPainting& knob, TArcAngles arc, float base, float fromTip, float toTip, float clearance) {
    constexpr float AnglePerSegment = 0.08f;
    // Expects From to be the larger angle, as it is for ticks in rising order. An arc of 0.3
    // radians gets 4 segments; equal or reversed ends get none and leave the path empty.
    const int segments = CeilToInt((arc.From - arc.To) / AnglePerSegment);
    const auto along = [&](int i, float fromRadius, float toRadius) {
        const float t = float(i) / float(segments);
        // Pixels are turned into angles at each radius, so the gap beside a tick stays equally
        // wide along its length: 2 pixels are 0.05 radians at radius 40 and 0.04 at 50. Where the
        // clearance uses up the stretch, its far end is held at the near one so that the sides
        // don't cross.
        const float from = arc.From - clearance / fromRadius, to = arc.To + clearance / toRadius;
        return knob.At(std::lerp(from, std::min(from, to), t), std::lerp(fromRadius, toRadius, t));
    };
    knob.Pen.Path.BeginPath();
    // Both the tips and the base serve as divisors above, so they have to be positive.
    if (segments < 1 || std::min({base, fromTip, toTip}) <= 0) return;
    knob.Pen.Start(along(0, fromTip, toTip));
    for (int i = 1; i <= segments; ++i) knob.Pen.LineTo(along(i, fromTip, toTip));
    for (int i = segments; i >= 0; --i) knob.Pen.LineTo(along(i, base, base));
}

/// Ticks reach into the gaps between teeth.
float CloserToTeeth(const TKnobPainting& knob, float radius) {
    const bool hasTeeth = knob.Style.GearStyle == VWG_Smooth || knob.Style.GearStyle == VWG_Cog;
    // With a room of 40 and a dent size of 0.2, the ticks start 3 pixels nearer the centre.
    return hasTeeth ? radius - knob.RulerGearRoom() * knob.Style.DentSize / 2 + 1 : radius;
}

TTickLengths MeasureTicks(const TKnobPainting& knob, float halfWidth) {
    // Asks for the ruler's room directly, because GearRoom is worked out differently for
    // VWR_RulerInDravik.
    const float gear = knob.RulerGearRoom(), outer = knob.Radius - halfWidth + 0.5f;
    const float inner = CloserToTeeth(knob, std::min(outer, halfWidth + gear + 1.5f * knob.LineWidth - 0.5f));
    const auto smallTip = [&](float share) {
        // A share of 1 ends at the inner radius and a share of 0 one tick's width inside the
        // outer. With outer 50, inner 38 and a half width of 1, a share of 0.5 gives 43.
        return std::max(inner, outer + share * (inner - outer + 2 * halfWidth) - 2 * halfWidth);
    };
    switch (knob.Style.RailStyle) {
    case VWR_RulerOut:
    case VWR_InterFill: return {inner, outer - inner, smallTip(0.4f) - inner};
    case VWR_RulerInDravik: return {outer, inner - outer + 2, smallTip(0.5f) - outer};
    case VWR_RulerIn:
        // Big ticks run on beneath the gear, which is painted later. They go deeper under a glass
        // cap, for which the gear has a hole.
        return {outer, gear / 3 * (knob.Style.CapStyle == VWC_GearGlass ? 1 : 2) - outer, smallTip(0.5f) - outer};
    default: return {outer, inner - outer, smallTip(0.5f) - outer};
    }
}

void PaintTicks(const TKnobPainting& knob) {
    const TKnobStyle& style = knob.Style;
    const std::span<const TRulerStep> ruler = knob.Scene.Ruler;
    const float halfWidth = 0.75f * knob.Scene.Metrics.HalfLineWidthF() + 0.5f;
    const TTickLengths ticks = MeasureTicks(knob, halfWidth);
    const TRulerHighlight highlight(knob);
    const TABGR dark = knob.Scene.DarkRailColor();
    // On a full circle the first and last ticks fall on the same angle, and drawing both would
    // double the antialiased edges. The size is tested first, so an empty ruler is never asked for
    // its ends.
    const bool endsMeet = style.Gap() == 0 && ruler.size() > 1 && ruler.back().Pos - ruler.front().Pos >= 1;
    for (const TRulerStep& step : ruler.first(ruler.size() - endsMeet)) {
        const float angle = style.AngleOf(step.Pos);
        knob.Pen.Line(knob.At(angle, ticks.TipOf(step)), knob.At(angle, ticks.Base), halfWidth,
                      highlight.Covers(angle) ? knob.FillColor : dark);
    }
    if (style.RailStyle != VWR_InterFillIn && style.RailStyle != VWR_InterFill) return;

    const auto edgeAt = [&](const TRulerStep& step) {
        // Uses the small length for big ticks too, so that the tint keeps to the height of the
        // small ones.
        return ticks.Base + std::abs(step.Level) * ticks.Small + halfWidth / 3;
    };
    // Goes over the whole ruler, including a last tick that was not drawn, or a full circle would
    // lack its final stretch.
    for (size_t i = 1; i < ruler.size(); ++i) {
        TraceBand(knob, {style.AngleOf(ruler[i - 1].Pos), style.AngleOf(ruler[i].Pos)}, ticks.Base - halfWidth / 3,
                  edgeAt(ruler[i - 1]), edgeAt(ruler[i]), halfWidth + knob.LineWidth * 2 / 3);
        knob.Pen.Fill(dark.WithAlpha(0x38));
    }
}

void PaintSolidRuler(const TKnobPainting& knob) {
    const std::span<const TRulerStep> ruler = knob.Scene.Ruler;
    const float inner = CloserToTeeth(knob, std::min(knob.Radius, knob.GearRoom + 2.5f * knob.LineWidth));
    const float depth = knob.Radius - inner;
    // In the first style big ticks have no length, so the band narrows to nothing there and is
    // deepest at small ticks of level 1. In the other it is deepest at the big ones.
    const TTickLengths ticks = knob.Style.RailStyle == VWR_SolidRulerIn
                                   ? TTickLengths{inner, 0, depth}
                                   : TTickLengths{inner, depth, std::max(depth * 2 / 3, 0.0f)};
    const TRulerHighlight highlight(knob);
    for (size_t i = 1; i < ruler.size(); ++i) {
        const TArcAngles arc{knob.Style.AngleOf(ruler[i - 1].Pos), knob.Style.AngleOf(ruler[i].Pos)};
        TraceBand(knob, arc, inner, ticks.TipOf(ruler[i - 1]), ticks.TipOf(ruler[i]), knob.LineWidth * 2 / 3);
        // A stretch changes colour as a whole, and only once both of its ticks are covered; a
        // value between them leaves it dark.
        knob.Pen.Fill(highlight.Covers(arc.From) && highlight.Covers(arc.To) ? knob.FillColor
                                                                             : knob.Scene.DarkRailColor());
    }
}

void PaintSkirt(const TKnobPainting& knob) {
    const float radius = knob.Radius - knob.Scene.Metrics.ThinLineWidthF();
    // Lit from its lower edge: the gradient is centred there and reaches the top of the radius.
    knob.Pen.Radial(knob.Below(radius), 2 * radius, 1.5f).Ramp(ToABGR(knob.Scene.RailRingColor), 60, 0, 0, gsEased);
    knob.Pen.Circle(knob.Centre, 0.9f * radius);
    knob.Pen.Fill();
}

} // namespace

void PaintPauseMarks(const TKnobPainting& knob) {
    for (const float pause : knob.Scene.Pauses)
        PaintPauseMark(knob, knob.Style.AngleOf(pause), knob.Scene.PauseColor(pause, knob.FillColor));
}

void PaintRail(const TKnobPainting& knob) {
    switch (knob.Style.RailStyle) {
    case VWR_None: break;
    case VWR_Gauge:
    case VWR_FlatGauge: PaintGauge(knob); break;
    case VWR_Line: PaintLineRail(knob); break;
    case VWR_SolidRulerIn:
    case VWR_SolidRulerOut: PaintSolidRuler(knob); break;
    case VWR_RulerInDravik:
        PaintTicks(knob);
        // The skirt must follow the ticks, because its disc covers whatever they draw within nine
        // tenths of its radius.
        PaintSkirt(knob);
        break;
    default: PaintTicks(knob);
    }
}

} // namespace kestrin
