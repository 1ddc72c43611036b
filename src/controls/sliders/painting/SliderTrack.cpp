// What lies under a slider's handle: rail, fill, pause marks and ruler. All of it is laid out in the slider's frame.

#include "controls/sliders/painting/SliderPainting.h"

namespace kestrin {
namespace {

/// A bar along the travel whose ends bulge by half of `cap`.
void FillCappedBar(const TSliderPainting& slider, const TRectF& r, float cap, TABGR color) {
    // Without this test a bar of no height would still show its two bulges as a thin lens.
    if (r.Width() <= 0 || r.Height() == 0) return;
    const TVectorPen& pen = slider.Pen;
    pen.Start(r.TopLeft());
    // In the middle a quadratic curve gets halfway to its control point, so a cap of 4 bulges by
    // 2.
    pen.QuadTo({r.Center().X, r.Top - cap}, {r.Right, r.Top});
    pen.LineTo(r.BottomRight());
    pen.QuadTo({r.Center().X, r.Bottom + cap}, {r.Left, r.Bottom});
    pen.Fill(color);
}

void FillRounded(const TSliderPainting& slider, const TRectF& r, float radius, TABGR color) {
    slider.Pen.Path.NoLine();
    slider.Pen.Path.SetFillColor(color);
    slider.Pen.Path.RoundedRect(r.Left, r.Top, r.Right, r.Bottom, radius);
}

/// The rail itself, with the fill on it.
void PaintChannel(TSliderPainting& slider, float cap, TABGR color) {
    const TSliderScene& scene = slider.Scene;
    FillCappedBar(slider, slider.Rail, cap, color);
    if (!scene.VectorOptions.Has(vwFillRail)) return;
    TRectF fill{slider.Rail.Left, slider.Fill.From, slider.Rail.Right, slider.Fill.To};
    TColor fillColor = ToColor(slider.FillColor);
    // The handler is asked in the line style alone. It gets the bar cut to whole numbers, so 10.7
    // to 50.2 arrives as 10 to 50. Afterwards the fill colour and the rectangle's top and bottom
    // are taken over; its left and right and the pressed colour are not.
    if (slider.Style.RailStyle == VSR_Line && scene.OnAdjustFilling) {
        TRect rect{Trunc(fill.Left), Trunc(fill.Top), Trunc(fill.Right), Trunc(fill.Bottom)};
        TColor pressedColor = slider.Style.FillPressedColor;
        scene.OnAdjustFilling(scene.Sender, fillColor, pressedColor, rect);
        fill.Top = float(rect.Top);
        fill.Bottom = float(rect.Bottom);
    }
    FillCappedBar(slider, fill, cap, ToABGR(fillColor));
    // An empty fill leaves `RailFill` as it was before.
    if (!fill.IsEmpty()) slider.RailFill = {fill, cap};
}

void PaintRail(TSliderPainting& slider) {
    const TSliderGeometry& geometry = slider.Geometry;
    const TABGR base = ToABGR(slider.Scene.RailColor), body = slider.Scene.DarkRailColor();
    const float line = slider.LineWidth, half = slider.Rail.Width() / 2, outline = line * slider.Style.RailOutline;
    const TRectF outer = slider.Rail.Inflated(outline);
    // The outer bar goes first and the channel then covers its middle, which leaves a rim as wide
    // as `outline` in the outer colour. The other order would hide the rail.
    const auto gauge = [&](TABGR outerColor, int innerShade) {
        FillCappedBar(slider, outer, line, outerColor);
        PaintChannel(slider, line, ColorAddLuma(base, innerShade));
    };
    switch (slider.Style.RailStyle) {
    case VSR_None: break;
    // The cap is four line widths, held down to half the rail's width on a narrow rail: with a
    // line of 1 and a rail 6 wide it is 3, not 4.
    case VSR_Line: PaintChannel(slider, std::min(4 * line, float(Round(half))), body); break;
    case VSR_Gauge:
        // The body is longer than the rail at both ends by 15% of the handle's height, or by half
        // the rail's width if that is more: a handle 40 high and a rail 8 wide give 6. The radius
        // is half the body's width, so its ends are semicircles.
        FillRounded(slider, outer.Inflated(0, std::max(float(Round(0.15f * slider.Handle.Height())), half)),
                    half + outline, body);
        PaintChannel(slider, line, ColorAddLuma(base, -32));
        break;
    case VSR_AltGauge: gauge(body, -32); break;
    case VSR_GaugeDarkCenter: gauge(body, -255); break;
    case VSR_GaugeDarkCenterAlt: gauge(ColorAddLuma(body, -160), -170); break;
    case VSR_Carved:
        // This body covers the whole frame, and the channel takes its shade from the body's colour
        // instead of the rail's.
        FillRounded(slider, {0, 0, geometry.Across, geometry.Along}, float(Round(geometry.Across * 0.15f)), body);
        PaintChannel(slider, 2 * line, ColorAddLuma(body, 120));
        break;
    }
}

/// A rectangle given by two x that may be in either order.
void FillMark(const TSliderPainting& slider, float x1, float x2, float middle, float thickness, TABGR color,
              int opacity) {
    const TRectF rect{std::min(x1, x2), middle - thickness / 2, std::max(x1, x2), middle + thickness / 2};
    // Paths are turned by the renderer, which `PaintTrack` rotates for a horizontal slider. This
    // rectangle gets its turn from `ToControl` instead, so callers pass it in the slider's frame
    // like everything else.
    slider.Pen.Bitmap.FillRectFrac(slider.Geometry.ToControl(rect), ToARGB(color), opacity);
}

/// The middle of a thin line at a position.
float MarkPlace(const TSliderPainting& slider, float position) {
    // Pause marks and ticks both get their place here, so the two line up when they share a
    // position.
    return slider.Geometry.PlaceOf(position, slider.Scene.VectorOptions.Has(vwSnapRuler)) + 0.5f - slider.HalfPixel;
}

/// A mark beside the ruler's area, whose edge is at `edge`; `outward` is -1 on the left and 1 on the right.
void PaintPauseMark(const TSliderPainting& slider, float edge, float outward, float y, TABGR color) {
    const TDispMetrics& metrics = slider.Scene.Metrics;
    const auto pixels = [&](float size) { return float(metrics.Scale(size)); };
    // With an edge at 20, a distance of 3 is 17 on the left and 23 on the right, so one set of
    // distances serves both sides.
    const auto x = [&](float distance) { return edge + outward * distance; };
    switch (slider.Style.PauseStepStyle) {
    case VSPS_Dot:
        slider.Pen.Disc(slider.Geometry.ToControl(TPointF{x(pixels(1) + pixels(3) / 2), y}), pixels(3) / 2 + 0.5f,
                        color);
        break;
    case VSPS_Bar: FillMark(slider, x(pixels(1)), x(2 * pixels(1)), y, metrics.ScaleF(5), color, FullOpacity); break;
    case VSPS_Ruler:
        FillMark(slider, x(pixels(1)), x(pixels(1) + pixels(2)), y, slider.Thin, color, FullOpacity);
        break;
    case VSPS_HorseShoe: {
        // Half the line lies outside the radius, so a line width is taken off first: at 5 pixels
        // and a line of 1 the radius is 2, the other one 3, and the stroke still spans 5 pixels.
        const float radius = (pixels(5) - slider.LineWidth) / 2;
        slider.Pen.Path.SetLineColor(color);
        slider.Pen.Path.SetLineWidth(slider.LineWidth);
        slider.Pen.Path.Arc(x(pixels(3) - pixels(5) / 2), y, radius, 1.5 * radius, -outward * Pi / 2, Pi);
        break;
    }
    default: break;
    }
}

void PaintPauseMarks(const TSliderPainting& slider) {
    for (const float pause : slider.Scene.Pauses) {
        const float y = MarkPlace(slider, pause);
        const TABGR color = slider.Scene.PauseColor(pause, slider.FillColor);
        // A pan of 0 passes both tests and gives marks on both sides; a positive one leaves the
        // left side and a negative one the right.
        if (slider.Style.RulerPan >= 0) PaintPauseMark(slider, slider.Geometry.RulerAreaLeft, -1, y, color);
        if (slider.Style.RulerPan <= 0) PaintPauseMark(slider, slider.Geometry.RulerAreaRight, 1, y, color);
    }
}

struct TRulerLook {
    float SmallLength;
    int SmallOpacity;
    bool Inward;
    bool FillsBetween;
};

// `RulerStyle` is the index into this table, so the rows must keep the order of the enum, and a
// new style needs its row here.
constexpr TRulerLook RulerLooks[] = {
    {},                                    // VSRU_None
    {1, 96, false, false},                 // VSRU_Transparent
    {1 / 2.0f, FullOpacity, true, false},  // VSRU_RulerIn
    {2 / 3.0f, FullOpacity, false, false}, // VSRU_RulerOut
    {1 / 2.0f, FullOpacity, true, true},   // VSRU_InterFillIn
    {2 / 3.0f, FullOpacity, false, true},  // VSRU_InterFill
};

// Without `vwFillRuler` one position at most is lit, the pause that the value is stuck on, and it
// must equal the value exactly. With it, the ticks within the fill are lit.
bool IsTickLit(const TSliderPainting& slider, float position) {
    constexpr float Tolerance = 1e-3f;
    const TSliderScene& scene = slider.Scene;
    if (!scene.VectorOptions.Has(vwFillRuler))
        return slider.Style.PauseStepStyle == VSPS_InRuler && scene.StuckOnPause() && position == scene.ValuePos;
    const TFillSpan span = slider.Geometry.FillSpan(scene.ValuePos, scene.Options, false);
    const float place = slider.Geometry.PlaceOf(position);
    // The slack keeps a tick lit that rounding has put a hair before the start of the fill.
    return span.From - Tolerance <= place && place <= span.To;
}

/// A faint wedge between two ticks, given by their tips, that keeps a line's width clear of both.
void FillBetweenTicks(const TSliderPainting& slider, float base, TPointF lower, TPointF upper) {
    // The wedge needs `lower` to have the greater Y. When the ticks are too close to leave any
    // height between the clearances, nothing is drawn.
    const float clearance = slider.Thin / 2 + slider.LineWidth;
    const float top = upper.Y + clearance, bottom = lower.Y - clearance;
    if (bottom <= top) return;
    // Cuts the wedge along the straight line between the tips. With `Thin` and the line both 1,
    // tips at Y 10 and 20 leave 11.5 to 18.5; the divisor is 7 + 3 = 10, the full distance, and
    // each corner moves by 1.5 / 10 of the difference in X.
    const float slant = (lower.X - upper.X) / (bottom - top + 3 * slider.LineWidth) * 1.5f * slider.LineWidth;
    slider.Pen.Polygon({{upper.X + slant, top}, {base, top}, {base, bottom}, {lower.X - slant, bottom}});
    slider.Pen.Fill(slider.Scene.DarkRailColor().WithAlpha(0x38));
}

/// The ticks on one side, which have the room from `inner`, next to the rail, to `outer`.
void PaintRulerSide(const TSliderPainting& slider, float inner, float outer) {
    const TRulerLook& look = RulerLooks[slider.Style.RulerStyle];
    // `room` has a sign, so the same sums serve both sides. On the left with `inner` 20 and
    // `outer` 4, outward ticks start at 20 with room -16, and inward ones start at 4 with room 16.
    const float base = look.Inward ? outer : inner, room = look.Inward ? inner - outer : outer - inner;
    std::optional<TPointF> previous;
    for (const TRulerStep& step : slider.Scene.Ruler) {
        const float y = MarkPlace(slider, step.Pos), length = std::abs(step.Level) * room;
        const TPointF smallTip{base + length * look.SmallLength, y};
        FillMark(slider, base, step.IsBig() ? base + length : smallTip.X, y, slider.Thin,
                 IsTickLit(slider, step.Pos) ? slider.FillColor : slider.Scene.DarkRailColor(),
                 step.IsBig() ? FullOpacity : look.SmallOpacity);
        // The wedge follows the small tips even beside a big tick, so its slanted edge does not
        // jump out there.
        if (look.FillsBetween && previous) FillBetweenTicks(slider, base, *previous, smallTip);
        previous = smallTip;
    }
}

void PaintRuler(const TSliderPainting& slider) {
    const float inset = slider.Style.RailStyle == VSR_Carved ? 3 * slider.LineWidth : 0;
    const float left = slider.Geometry.RulerAreaLeft + inset, right = slider.Geometry.RulerAreaRight - inset;
    const TRectF rail = slider.Rail.Inflated(slider.LineWidth * slider.Style.RulerGap, 0);
    // A side without room is left out; there the sign of `room` would turn round and the ticks
    // would run across the rail.
    if (left < rail.Left) PaintRulerSide(slider, rail.Left, left);
    if (right > rail.Right) PaintRulerSide(slider, rail.Right, right);
}

} // namespace

void PaintTrack(TSliderPainting& slider) {
    const float length = slider.Geometry.Along;
    // Everything is laid out as if the slider stood upright, and a horizontal one is painted by
    // turning the renderer a quarter.
    if (slider.Geometry.Horizontal) slider.Pen.Bitmap.RendererRotateAround(0, length, Pi / 2, 0, -length);
    // Puts the renderer back on every way out, an exception included, so that later painting is
    // not turned as well.
    const TFinally upright([&] { slider.Pen.Bitmap.SyncRendererOrigin(); });
    // The rail comes first because the carved body fills the whole frame and would cover marks and
    // ticks painted before it.
    PaintRail(slider);
    if (!slider.Scene.FineMode) PaintPauseMarks(slider);
    if (slider.Style.RulerStyle != VSRU_None) PaintRuler(slider);
}

} // namespace kestrin
