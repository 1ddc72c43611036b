/*
 * Turns a style, a scene and a level of highlight into the radii of a knob's parts, and runs the
 * painting and measuring of the whole knob. The constructor of the layout works from the outside
 * in: the rail decides the room for the gear, the gear decides the resting size of the cap, and
 * the cap settles the band for the pointer. A painting is such a layout at the scene's current
 * highlight, with a pen and the resolved colours added. Measuring needs no bitmap and builds bare
 * layouts at both ends of the highlight.
 */
#include "controls/knobs/painting/KnobLayout.h"

namespace kestrin {
namespace {

// Resting sizes are rounded before the highlight is applied, so parts can move by fractions of a
// pixel while it changes.
float Whole(float x) {
    return float(Round(x));
}

TABGR AccentOf(TColor shade) {
    float hue, lightness, saturation;
    // Saturation is capped because 1 is the most that HLS allows: 0.4 becomes 0.6, but 0.8 becomes
    // 1.
    ColorToHLS(ColorAddLuma(shade, 112), hue, lightness, saturation);
    return ToABGR(HLSToColor(hue, lightness, std::min(saturation * 1.5f, 1.0f)));
}

TABGR AdjustedFillColor(const TKnobStyle& style, const TKnobScene& scene) {
    TParams_VectorWheel params{ToColor(scene.FillColor(style.FillColor, style.FillPressedColor))};
    // The handler may replace the colour, so it is read back from the parameters. This happens
    // once for each painting and not while measuring.
    scene.OnAdjustParams(scene.Sender, params);
    return ToABGR(params.Color);
}

TRect ExtentOf(const TKnobLayout& knob) {
    TRect extent{0, 0, knob.Scene.Width, knob.Scene.Height};
    if (knob.Style.HasPauseMarks() && !knob.Scene.Pauses.empty())
        extent = extent.Inflated(RoundUp(knob.PauseMarkSize() + 2 * knob.LineWidth));
    // Rounds outward on all sides. A shadow only matters below the centre, and only where it
    // reaches further than the part itself.
    const auto include = [&](float radius, float below) {
        const auto [x, y] = knob.Centre;
        extent = extent.United(
            {RoundDown(x - radius), RoundDown(y - radius), RoundUp(x + radius), RoundUp(y + std::max(radius, below))});
    };
    if (knob.HasGear) include(knob.GearExtent, knob.GearExtent * (1 + knob.Style.GearShadowSize));
    include(knob.CapRim, knob.HasCapShadow() ? (knob.CapRadius - knob.LineWidth) * (1 + knob.Style.CapShadowSize) : 0);
    return extent;
}

} // namespace

// The centre lies one radius below the top, so a control 40 wide and 60 high has its knob at (20,
// 20) and 20 free pixels beneath it.
TKnobLayout::TKnobLayout(const TKnobStyle& style, const TKnobScene& scene, float highlight)
    : Style(style), Scene(scene), FX(highlight), LineWidth(scene.Metrics.LineWidthF()),
      Radius(float(std::min(scene.Width, scene.Height)) / 2), Centre{float(scene.Width) / 2, Radius},
      HasGear(style.GearStyle != VWG_None), PointerOnCap(!HasGear || scene.VectorOptions.Has(vwPointerOnCap)) {
    // Keeps two line widths clear of the rail even at full gear size: a radius of 50 and a line
    // width of 1 give at most 48.
    const auto inside = [&](float radius) { return std::min(Whole(radius * style.GearSize), radius - 2 * LineWidth); };
    switch (style.RailStyle) {
    case VWR_None: GearRoom = Whole(Radius * style.GearSize); break;
    case VWR_RulerInDravik:
    case VWR_Gauge:
    case VWR_FlatGauge: GearRoom = inside(Radius - scene.Metrics.ThinLineWidthF()); break;
    case VWR_Line: GearRoom = inside(Radius - RailLineWidth()); break;
    default: GearRoom = RulerGearRoom();
    }
    if (HasGear) PlaceGear();
    PlaceCap();
}

void TKnobLayout::PlaceGear() {
    const bool plain = Style.GearTexture == VWGT_Plain;
    const auto restCapAt = [&](float radius) { RestingCapRadius = plain ? radius : Whole(radius); };
    const float dent = GearRoom * Style.DentSize, pointerDent = Style.PointerDentSize;
    GearOutline = plain ? 0 : LineWidth;
    if (Style.GearStyle == VWG_Smooth) {
        // A base of 38 with a dent of 9 and no pointer dent peaks at about 42.5 at rest and 47
        // when highlighted, because the curves show half of ToothHeight. GearExtent allows for the
        // larger value at every level, so it does not move with the highlight.
        GearBase = Whole(GearRoom - dent * 2 / 3) - GearOutline;
        ToothHeight = dent * std::exp2(FX);
        GearExtent = std::max(0.0f, dent * pointerDent) + dent + GearBase + GearOutline;
        restCapAt(GearBase * Style.CapSize * 0.8f);
        CapRadius = RestingCapRadius;
        Band.Outer = GearBase + ToothHeight * (pointerDent + 1) / 2 - 1;
    } else if (Style.GearStyle == VWG_Cog) {
        const float half = Whole(Clamp(Style.DentSize, 0, 0.75f) * GearRoom / 2);
        const float middle = Whole(GearRoom - half) - GearOutline;
        // Teeth grow equally inward and outward from the middle radius. With middle 35 and half 4,
        // a highlight of 0.5 gives a base of 34 and tops at 36, and a full one 31 and 39.
        GearBase = middle - half * Sqr(FX);
        ToothHeight = 2 * half * Sqr(FX);
        GearExtent = middle + half + std::max(0.0f, 2 * half * pointerDent) + GearOutline;
        restCapAt(middle * Style.CapSize - half);
        CapRadius = RestingCapRadius - 0.3f * ToothHeight;
        Band.Outer = GearBase + ToothHeight * (pointerDent + 1);
    } else {
        GearBase = GearRoom - GearOutline + FX * LineWidth;
        // Doubled because the quadratic curve of a dent dips only about halfway to its control
        // point.
        ToothHeight = 2 * dent * FX;
        GearExtent = GearRoom + std::max(0.0f, dent * pointerDent) + LineWidth;
        restCapAt((GearRoom - GearOutline - dent) * Style.CapSize);
        CapRadius = RestingCapRadius - dent * (Style.DentGap + 1) * FX / 2;
        Band.Outer = GearBase + ToothHeight * pointerDent / 2;
    }
}

void TKnobLayout::PlaceCap() {
    if (!HasGear) {
        const float full = GearRoom * Style.CapSize;
        RestingCapRadius = CapRadius = Whole(full) - Whole(full * Style.DentSize) * FX;
    }
    CapRingWidth = std::max(0.9f * LineWidth, 1.4f);
    CapRim = CapRadius + (HasGear ? 19 : 11) / 24.0f;
    CapEdge = CapRadius - LineWidth - CapRingWidth / 2 - 1 / 24.0f;
    // Band.Outer comes from PlaceGear, which must therefore run first. Without a gear PointerOnCap
    // is true and the unset value is not used.
    Band = PointerOnCap ? TPointerBand{0, CapEdge} : TPointerBand{CapRadius - LineWidth / 2, Band.Outer};
}

float TKnobLayout::RulerGearRoom() const {
    // The second limit helps small knobs with thick lines: radius 15 and line width 2 leave 14
    // instead of 11. With radius 60 and line width 1 the first limit wins with 58.
    return Whole(std::max(Radius - 2 * LineWidth, std::min(Whole(Radius * 14 / 15), Radius - 1)) * Style.GearSize);
}

float TKnobLayout::RailLineWidth() const {
    return Whole(Clamp(Radius * 0.05f, 1, 2 * LineWidth));
}

float TKnobLayout::PauseMarkSize() const {
    const float width = 1.5f * Scene.Metrics.HalfLineWidthF(), tenth = Radius * 0.1f;
    switch (Style.PauseStepStyle) {
    case VWPS_Dot: return width > tenth ? width : std::min(5 * LineWidth, tenth);
    case VWPS_Arc: return width;
    case VWPS_Arrow: return tenth;
    case VWPS_Ruler: return width / 2 + 0.5f + 2 * LineWidth;
    default: return 0;
    }
}

bool TKnobLayout::HasCapShadow() const {
    constexpr TFlags<TVectorWheelCapStyle> SunkCaps = {VWC_GearBumpIn, VWC_GearBumpOut, VWC_GearHole, VWC_GearGlow,
                                                       VWC_GearGlass};
    return Style.CapShadowSize > 0 && !SunkCaps.Has(Style.CapStyle) && CapRadius > LineWidth;
}

TKnobPainting::TKnobPainting(TDIB& bitmap, const TKnobStyle& style, const TKnobScene& scene)
    : TKnobLayout(style, scene, scene.FXLevel), Pen(bitmap), Angle(style.AngleOf(scene.SmoothPos)),
      FillColor(AdjustedFillColor(style, scene)),
      CapColor(ToABGR(scene.Highlighted(style.CapColor, style.CapPressedColor))), RailShade(ToABGR(scene.RailShade)),
      RailAccent(AccentOf(scene.RailShade)) {}

float LuminanceFactor(TABGR color) {
    return float(ColorLuma16(color)) / (1 << 24) / 0.27f;
}

TArcAngles GetArcAngles(const TKnobStyle& style, TWheelOptions options, double position, float halfWidth) {
    const float angle = style.AngleOf(position);
    // An endless knob without a gap has no start to fill from, so it gets a slice round the
    // pointer. Centred arcs may run either way, so callers can't rely on From being the larger
    // angle.
    if (options.Has(wwEndless) && style.Gap() == 0) return {angle - halfWidth, angle + halfWidth};
    if (options.Has(wwCentered)) return {style.AngleOf(0.5), angle};
    if (options.Has(wwRight)) return {angle, style.AngleOf(1)};
    return {style.StartAngle, angle};
}

void PaintKnob(TDIB& bitmap, const TKnobStyle& style, const TKnobScene& scene) {
    if (scene.Width < 1 || scene.Height < 1) return;
    // Parts are painted from back to front, each over the one before. The cap must precede the
    // pointer, as it answers the band for a pointer on it.
    const TKnobPainting knob(bitmap, style, scene);
    if (!scene.FineMode) PaintPauseMarks(knob);
    PaintRail(knob);
    if (knob.HasGear) PaintGear(knob);
    const TPointerBand onCap = PaintCap(knob);
    PaintPointer(knob, knob.PointerOnCap ? onCap : knob.Band);
}

TRect MeasureKnob(const TKnobStyle& style, const TKnobScene& scene) {
    if (scene.Width < 1 || scene.Height < 1) return {};
    // Teeth may grow while the cap shrinks, so neither end of the highlight alone is sure to cover
    // the other.
    return ExtentOf({style, scene, 0}).United(ExtentOf({style, scene, 1}));
}

} // namespace kestrin
