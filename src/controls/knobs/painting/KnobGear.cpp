// The toothed wheel between a knob's rail and its cap.

#include "controls/knobs/painting/KnobLayout.h"

namespace kestrin {
namespace {

/// One outline of the gear, as each of its layers needs it.
struct TGearContour {
    // Teeth are measured from this radius: the smooth wave swings to both sides of it, cogs rise
    // from it and dents are cut into it. It has to be positive, since TGearSectors divides by it.
    float Base;
    float Hole;
    float Widening; ///< In pixels along the base, shared between the two flanks of a tooth.
};

/// Equal sectors round the knob, the first of which is centred on the pointer.
struct TGearSectors {
    // Initialisation follows the order of declaration, so Count must stay ahead of Step and Step
    // ahead of Widening. With 32 sectors of 0.196 radians on a base of 40, a sector is 7.85 pixels
    // long and 2 pixels of widening become about 0.25 sectors.
    TGearSectors(const TKnobPainting& knob, const TGearContour& contour, int perTooth)
        : Count(perTooth * Clamp(knob.Style.DentCount, 1, 28)), Step(FullCircle / float(Count)),
          Widening(contour.Widening / (Step * contour.Base)), FPointer(knob.Angle) {}

    /// The angle of a point of a wave of two sectors, whose teeth are wider by `spread` on each side.
    float WaveAngle(int i, float spread) const { return Angle(float(i) + (i % 2 ? spread : -spread) - 0.5f); }
    float Angle(float sectors) const { return FPointer + sectors * Step; }

    int Count;
    float Step;
    float Widening; ///< In sectors.

private:
    float FPointer;
};

// Draws one quadratic curve per sector. Such a curve gets only about halfway to its control point,
// so a tooth shows about half of ToothHeight.
void TraceSmooth(const TKnobPainting& knob, const TGearContour& contour) {
    const TGearSectors sectors(knob, contour, 2);
    // A spread of 0.1 puts the first points at -0.6, 0.6, 1.4 and 2.6 sectors from the pointer:
    // teeth 1.2 wide, valleys 0.8.
    const float spread = (knob.Style.DentGap + sectors.Widening) / 4, tooth = knob.ToothHeight;
    const float valley = tooth * std::exp2(-knob.Style.DentGap) / 2;
    knob.Pen.Start(knob.At(sectors.WaveAngle(0, spread), contour.Base));
    for (int i = 1; i <= sectors.Count; ++i) {
        // Both curves beside the pointer reach further out.
        const float bulge = (i % 2 ? tooth : -valley) + (i <= 2 ? tooth * knob.Style.PointerDentSize : 0);
        knob.Pen.QuadTo(knob.At(sectors.Angle(float(i - 1)), contour.Base + bulge),
                        knob.At(sectors.WaveAngle(i, spread), contour.Base));
    }
}

bool TraceCog(const TKnobPainting& knob, const TGearContour& contour) {
    const float tooth = knob.ToothHeight, gap = knob.Style.DentGap, extra = tooth * knob.Style.PointerDentSize;
    // Without highlight the cogs have no height. Answering before the pen is used lets TraceGear
    // draw a circle instead.
    if (tooth == 0) return false;
    const TGearSectors sectors(knob, contour, 4);
    for (int i = 0; i <= sectors.Count; ++i) {
        const bool leading = i % 4 < 2, onTop = i % 4 == 1 || i % 4 == 2;
        // Without gap or widening the pointer's tooth has its points at -1.5, -0.5, 0.5 and 1.5
        // sectors. A gap of 0.2 slants the flanks (-1.6, -0.4, 0.4, 1.6); a gap of -0.2 broadens
        // the whole tooth (-1.6, -0.6, 0.6, 1.6).
        const float shift = (leading ? std::min(gap, 0.0f) - sectors.Widening : 0) + (i % 2 ? 0 : std::max(gap, 0.0f));
        const float radius = contour.Base + (onTop ? tooth : 0) + (i == 1 || i == 2 ? extra : 0);
        const TPointF point = knob.At(sectors.Angle(float(i) - 1.5f - (gap - sectors.Widening) / 2 + shift), radius);
        if (i == 0)
            knob.Pen.Start(point);
        else // The flanks are arcs so wide as to be nearly straight.
            knob.Pen.ArcTo(radius + (i % 2 ? 8 * tooth : 0) + (i == 3 ? extra : 0), false, false, point);
    }
    return true;
}

bool TraceDented(const TKnobPainting& knob, const TGearContour& contour) {
    const TGearSectors sectors(knob, contour, 2);
    // The opening is a dent's width in sectors and grows with the highlight. At 0.5 the spread is
    // 0.25: the rim runs from -0.75 to 0.75 and the dent on to 1.25. With a single dent the rim
    // can exceed half a circle, hence the flag passed to ArcTo below.
    const float opening = (knob.Style.DentGap + 1) * knob.FX - sectors.Widening, spread = 0.5f - opening / 2;
    if (opening <= 0) return false;
    for (int i = 0; i <= sectors.Count; ++i) {
        // The last point is the first one again, so it needs the same raised radius for the
        // outline to meet itself.
        const bool atPointer = i <= 1 || i == sectors.Count;
        const float radius = contour.Base + (atPointer ? knob.ToothHeight * knob.Style.PointerDentSize / 2 : 0);
        const TPointF point = knob.At(sectors.WaveAngle(i, spread), radius);
        if (i == 0)
            knob.Pen.Start(point);
        else if (i % 2)
            knob.Pen.ArcTo(radius, (1 + 2 * spread) * sectors.Step > HalfCircle, false, point);
        else
            knob.Pen.QuadTo(knob.At(sectors.Angle(float(i - 1)), contour.Base - knob.ToothHeight), point);
    }
    return true;
}

/// Makes the path the gear, and answers whether it shows any teeth.
bool TraceGear(const TKnobPainting& knob, const TGearContour& contour) {
    bool hasTeeth = true;
    switch (knob.Style.GearStyle) {
    case VWG_Smooth: TraceSmooth(knob, contour); break;
    case VWG_Cog: hasTeeth = TraceCog(knob, contour); break;
    default: hasTeeth = TraceDented(knob, contour);
    }
    if (hasTeeth)
        knob.Pen.Path.ClosePath();
    else
        knob.Pen.Circle(knob.Centre, contour.Base);
    const bool open = knob.Style.CapStyle == VWC_GearGlass || knob.Style.CapStyle == VWC_GearOutline;
    // Toothed outlines run counterclockwise on screen, because At negates the sine. The hole runs
    // the other way, so that the two windings cancel inside it.
    if (open && contour.Hole > 0)
        knob.Pen.Path.AddEllipse(knob.Centre.X, knob.Centre.Y, contour.Hole, contour.Hole, pdClockwise);
    return hasTeeth;
}

void PaintOutline(const TKnobPainting& knob) {
    const float width = knob.GearOutline;
    // The outline is a larger gear under the body: one width more in radius, the same width shared
    // by the flanks of each tooth, and a smaller hole. The body then covers all but its edge.
    const TGearContour contour{knob.GearBase + width, knob.CapRadius - width, width};
    if (knob.Style.CapStyle == VWC_GearGlass) knob.Pen.SoftRim(knob.Centre, contour.Hole + PathOverlap, Black(255), 1);
    if (TraceGear(knob, contour))
        knob.Pen.Fill(knob.RailShade);
    else
        knob.Pen.Ring(knob.Centre, knob.GearBase - RingOverlap, contour.Base + 0.5f, knob.RailShade);
}

void PaintShadow(const TKnobPainting& knob, float size) {
    const TVectorWheelGearStyle style = knob.Style.GearStyle;
    const float widening = style == VWG_Dented ? 1 : style == VWG_Cog && knob.Style.DentCount <= 1 ? 0 : 1.5f;
    TraceGear(knob, {knob.GearBase, knob.CapRadius, widening * knob.GearExtent * size});
    // Scaling about the top of the gear keeps that point still and lets the shadow grow downward.
    // With an extent of 50 and a size of 0.1 the height of 100 becomes 110, so the shadow ends 60
    // below the centre.
    knob.Pen.Bitmap.RendererScaleAround(knob.Centre.X, knob.Centre.Y - knob.GearExtent, 0.95, 1 + size);
    knob.Pen.Fill(DropShadowColor);
    knob.Pen.Bitmap.SyncRendererOrigin();
}

void ChooseTexture(const TKnobPainting& knob) {
    const TVectorPen& pen = knob.Pen;
    const TABGR color = ToABGR(knob.Style.GearColor), accent = knob.RailAccent;
    const float base = knob.GearBase, light = LuminanceFactor(color), calm = Sqr(1 - knob.FX);
    // The light sits at the top of the base circle, so a reach of 2 ends exactly at its bottom.
    const auto litFromAbove = [&](float reach, float aspect = 1) {
        return pen.Radial(knob.Above(base), reach * base, aspect);
    };
    const auto shade = [&](float amount) { return Shaded(color, amount); };
    switch (knob.Style.GearTexture) {
    default: litFromAbove(1.5f).Ramp(color, 48, -40); break;
    case VWGT_AltGlossy: litFromAbove(2).Ramp(color, 48, -40, -0.5f, gsEased); break;
    case VWGT_BrightGlossy: litFromAbove(2).Ramp(color, 48 * light, -40 * light, 0, gsEased); break;
    case VWGT_HardGlossy: pen.Radial(knob.Above(1.1f * base), base).Ramp(color, 72, -48); break;
    case VWGT_SmoothGlossy:
        litFromAbove(2.4f, 4 / 3.0f).Fade3(shade(80), shade(-48), Shaded(accent, 16), 0, 0.4f);
        break;
    case VWGT_MidGlossy:
        pen.Linear(knob.Above(base), knob.Below(base)).Fade3(shade(-40), shade(40), shade(-40), calm, -calm, gsEased);
        break;
    case VWGT_LinearGlossy:
        pen.Linear(knob.Centre, knob.Above(base)).Ramp(color, -40, 48, 0.5f - knob.FX / 4, gsEased);
        break;
    case VWGT_UnderColor: litFromAbove(2.6f).Fade3(shade(64), shade(-56), accent, 0, 0, gsEased); break;
    case VWGT_Glass: litFromAbove(2.6f).Fade3(shade(64), shade(-56).WithAlpha(0xD0), accent); break;
    case VWGT_Glow: {
        // The weight is 210 when the pointer is straight up, 230 when it is level and 250 when it
        // is straight down.
        const int ownShare = 230 + Round((std::abs(2 * knob.Angle / HalfCircle - 1) - 1) * 20);
        pen.Radial(knob.At(knob.Angle, base), base)
            .Fade(BlendColors(color, knob.FillColor, ownShare), shade(-40), 0, gsEased);
        break;
    }
    case VWGT_Plain: pen.Path.SetFillColor(color); break;
    case VWGT_BevelledGlossy:
        litFromAbove(2.6f).Fade3(shade(72), shade(-64), accent, 0.2f, -0.2f, gsExponential);
        break;
    }
}

/// A light edge along the top of the path.
void PaintBevel(const TKnobPainting& knob) {
    const TVectorPen& pen = knob.Pen;
    TRect upperPart = pen.Bitmap.GetClipRect();
    // The light fades to nothing at this same height, so the clip leaves no visible cut. The
    // stroke reuses the path that PaintGear has just filled, so nothing may trace another in
    // between.
    upperPart.Bottom = Round(knob.Centre.Y - knob.GearBase / 2);
    const TClipScope clip(pen.Bitmap, upperPart);
    const TABGR light = Shaded(ToABGR(knob.Style.GearColor), 88);
    const float width = std::max(1.0f, knob.LineWidth / 2);
    pen.Vertical(knob.Centre.Y - knob.GearBase, float(upperPart.Bottom), ptLine).Fade(light, light.WithAlpha(0), -0.7f);
    pen.Path.SetLineWidthEx(width, width);
    pen.Path.Render(rmStroke);
}

} // namespace

void PaintGear(const TKnobPainting& knob) {
    if (knob.GearBase <= 0) return;
    if (knob.GearOutline > 0) PaintOutline(knob);
    if (const float size = knob.Style.GearShadowSize * (knob.Scene.Pressed ? 0.4f : 0.5f); size > 0)
        PaintShadow(knob, size);
    // The outline and the shadow have left their own contours in the shared pen, so the body is
    // traced afresh.
    TraceGear(knob, {knob.GearBase, knob.CapRadius, 0});
    ChooseTexture(knob);
    knob.Pen.Fill();
    if (knob.Style.GearTexture == VWGT_BevelledGlossy) PaintBevel(knob);
}

} // namespace kestrin
