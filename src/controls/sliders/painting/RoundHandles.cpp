// Slider handles that look like small knobs.

#include "controls/sliders/painting/SliderPainting.h"

namespace kestrin {
namespace {

// Both arcs pass below the centre, one out and one back, and enclose a crescent. The outer one is
// deeper by the shadow's length, the inner one follows the rim, so nothing is painted under the
// knob's upper half. A radius no larger than the line leaves no room for either.
void PaintCrescentShadow(const TSliderPainting& slider, TPointF centre, float radius, float innerRadius) {
    const float across = radius - slider.LineWidth;
    if (across <= 0) return;
    slider.Pen.Start({centre.X - across, centre.Y});
    slider.Pen.Path.ArcTo(across, radius + slider.Shadow, 0, false, false, centre.X + across, centre.Y);
    slider.Pen.Path.ArcTo(across, innerRadius, 0, false, true, centre.X - across, centre.Y);
    slider.Pen.Fill(DropShadowColor);
}

void PaintKnobBody(const TSliderPainting& slider, TPointF centre, float radius, float ringWidth) {
    const TVectorPen& pen = slider.Pen;
    const TABGR color = slider.HandleColor;
    const TPointF top{centre.X, centre.Y - radius};
    // With a radius of 15, a line of 1 and a ring of 1.4 the rim is 13.3 and the body 12.6. Body
    // and ring together then reach 14, one line inside the radius, where the dark outer ring
    // shows.
    const float rim = radius - ringWidth / 2 - slider.LineWidth, body = std::max(rim - ringWidth / 2, 0.0f);
    PaintCrescentShadow(slider, centre, radius, rim);
    pen.Ring(centre, rim, radius + 0.5f, ShadeColorAgainst(color, slider.Scene.DarkRailColor(), 80, 60));

    const bool soft = slider.Style.HandleStyle == VSH_SoftBumpKnob;
    // Both gradients must be set before the circle is painted: the radial one is for the face, the
    // one marked `ptLine` for the ring.
    pen.Radial(top, 2 * radius).Ramp(color, soft ? 24 : 20, soft ? -28 : -32, soft ? 0.05f : 0);
    pen.Linear(top, centre, ptLine).Ramp(color, soft ? 60 : 56, soft ? -8 : -12);
    pen.Bitmap.PathCircleWithRing(centre.X, centre.Y, body, ringWidth);
    if (soft) return;

    // The two patterns answer the highlight differently: chrome changes the gap between its two
    // reflections, while other knobs turn theirs, by a quarter turn at an `FX` of 1.
    const TArcPattern narrowing{.Segments = 2, .Options = {aoSquared, aoFadeCentre}, .Gap = -0.2f * slider.FX};
    const TArcPattern turning{
        .Segments = 2, .Options = {aoEased, aoFadeCentre}, .StartAngle = slider.FX * float(Pi / 2)};
    const TPixelOpScope adding(pen.Bitmap, pxAdd);
    pen.Arc(centre, 0, body + ringWidth + 0.5f, OpaqueWhite, 0.25f + 0.05f * slider.FX,
            slider.Style.HandleStyle == VSH_ChromeKnob ? narrowing : turning);
}

void PaintOutlineBody(const TSliderPainting& slider) {
    const TRectF& r = slider.Handle;
    const int size = slider.Scene.Metrics.Scale(2);
    slider.Pen.Bitmap.FrameRoundRect({Round(r.Left), Round(r.Top), Round(r.Right), Round(r.Bottom)}, size, size,
                                     ToARGB(slider.Style.HandleColor), FullOpacity);
}

void PaintPointerAcross(const TSliderPainting& slider, float middle, float reach) {
    const float left = middle - reach, right = middle + reach, thin = slider.Thin;
    // Shares are of the full width, not of the reach: with a reach of 12, a share of 0.1 takes 2.4
    // pixels off one end.
    const auto inset = [&](float share) { return 2 * reach * share; };
    switch (slider.Style.PointerStyle) {
    case VSP_CarvedLine: slider.CarvedLine(left + inset(0.1f), right - inset(0.1f)); break;
    case VSP_FullCarvedLine: slider.CarvedLine(left, right); break;
    case VSP_CarvedLine2: slider.EmbossedLine(left + inset(0.1f), right - inset(0.1f)); break;
    case VSP_Band:
    case VSP_FullBand: slider.Band(left + inset(0.12f), right - inset(0.12f), thin, 0xA0, 0x30, 0); break;
    case VSP_SideDots:
        slider.CarvedLine(left, left + inset(0.15f));
        slider.CarvedLine(right - inset(0.15f), right);
        break;
    case VSP_ColorLine:
        slider.ColorLineBed(left + inset(0.1f), right - inset(0.1f));
        slider.ColorLine(left + inset(0.1f) + thin / 2, right - inset(0.1f) - thin / 2);
        break;
    case VSP_ColorDots:
        for (const float x : {left + inset(0.15f), right - inset(0.15f)})
            slider.Pen.Disc({x, slider.LineTop() + thin / 2}, 1.5f * thin + 0.5f, slider.FillColor);
        break;
    default: break;
    }
}

} // namespace

void PaintRoundHandle(const TSliderPainting& slider) {
    const bool horizontal = slider.Geometry.Horizontal;
    const TPointF centre = slider.Handle.Center();
    const float size = slider.Handle.Width(), ringWidth = std::max(0.8f * slider.LineWidth, 1.4f);
    // A size of 40 at full highlight gives 20 - 2 = 18. A horizontal slider with thin lines of odd
    // width loses another half pixel; with even ones `HalfPixel` cancels it.
    const float radius = size / 2 - slider.FX * float(Round(size * 0.05f)) - (horizontal ? 0.5f - slider.HalfPixel : 0);
    if (slider.Style.HandleStyle == VSH_SimpleEqKnob)
        PaintOutlineBody(slider);
    else
        PaintKnobBody(slider, centre, radius, ringWidth);

    const float reach = radius - ringWidth;
    // A horizontal slider shows just the coloured line, upright and 1.2 times the reach tall;
    // other pointer styles leave its knob plain.
    if (!horizontal)
        PaintPointerAcross(slider, centre.X, reach);
    else if (slider.Style.PointerStyle == VSP_ColorLine)
        slider.Pen.Box(TRectF::Bounds(slider.LineLeft(), centre.Y - 0.6f * reach, slider.Thin, 1.2f * reach),
                       slider.FillColor);
}

} // namespace kestrin
