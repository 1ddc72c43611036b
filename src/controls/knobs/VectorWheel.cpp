/*
 * Holds a knob's style, keeps its derived colours and extent in step with it, and translates
 * between points and values. SetStyle is the main route for changes: it stores the style, lets the
 * colours follow the parent, measures again and repaints. Paint and UpdateGeometry both work from
 * the struct that Scene builds, so what is measured and what is drawn rest on the same state.
 */
#include "controls/knobs/VectorWheel.h"

#include "controls/core/ControlRoutines.h"
#include "controls/knobs/StyleDice.h"

namespace kestrin {

TVectorWheel::TVectorWheel(TComponent* owner) : TBaseVectorWheel(owner) {
    TVectorWheel::SetRailColor(KnobBodyColor);
    TVectorWheel::UpdateGeometry();
}

void TVectorWheel::SetStyle(const TKnobStyle& style) {
    FStyle = style;
    if (Parent()) FollowParentColor();
    UpdateGeometry();
    Invalidate();
}

void TVectorWheel::SetGearStyle(TVectorWheelGearStyle style) {
    FStyle.GearStyle = style;
    SetStyle(FStyle);
}

void TVectorWheel::SetAngleSpan(float gap) {
    // The angle 1.5 * Pi points straight down, and the gap reaches `gap` half turns to either side
    // of it; 1/7 gives the style's default angles.
    FStyle.StartAngle = float((1.5 - gap) * Pi);
    FStyle.EndAngle = float((1.5 + gap) * Pi);
    Invalidate();
}

void TVectorWheel::SetColorByIndex(TKnobColorIndex index, TColor color) {
    // The index selects by place, so this table must keep the order of TKnobColorIndex.
    constexpr TColor TKnobStyle::*Colors[] = {&TKnobStyle::FillColor, &TKnobStyle::FillPressedColor,
                                              &TKnobStyle::GearColor, &TKnobStyle::CapColor,
                                              &TKnobStyle::CapPressedColor};
    FStyle.*Colors[index] = color;
    Invalidate();
}

void TVectorWheel::SetColor(TColor color) {
    SetRailColor(color);
    SetColorByIndex(kcGear, color);
    SetColorByIndex(kcCap, color);
}

void TVectorWheel::SetRailShade(TColor color) {
    FRailShade = color;
    Invalidate();
}

void TVectorWheel::SetRailColor(TColor color) {
    TBaseVectorWheel::SetRailColor(color);
    if (!FVectorOptions.Has(vwAutoGearOutColor)) SetRailShade(ColorAddLuma(color, -80));
}

void TVectorWheel::FollowParentColor() {
    // The rail colour must be settled first, since the outline may be shaded against it below.
    TBaseVectorWheel::FollowParentColor();
    if (!FVectorOptions.Has(vwAutoGearOutColor)) return;
    // The outline is chosen to stand out from what surrounds it: the parent's background round a
    // gear or a bare cap, but the rail round a cap that sits in a gauge.
    if (FStyle.GearStyle != VWG_None)
        SetRailShade(ShadeColorAgainst(FStyle.GearColor, GetParentBackColor(*this), 100, 60));
    else if (FStyle.RailStyle == VWR_Gauge || FStyle.RailStyle == VWR_FlatGauge)
        SetRailShade(ShadeColorAgainst(FStyle.CapColor, RailColor(), 60, 90));
    else
        SetRailShade(ShadeColorAgainst(FStyle.CapColor, GetParentBackColor(*this), 60, 60));
}

TKnobScene TVectorWheel::Scene() {
    return {WheelScene(), FRailShade, this, OnAdjustParams, OnGhostVectorCircle};
}

void TVectorWheel::Paint() {
    if (DIB()) PaintKnob(*DIB(), FStyle, Scene());
}

void TVectorWheel::UpdateGeometry() {
    if (FVectorOptions.Has(vwRaiseCap)) {
        // With a width of 40 and a cap size of 0.8, the cap is 32 and DentSize is (32 - 40) / 32 =
        // -0.25. As a negative shrink, that adds the 8 pixels missing to the full width. The
        // minimum of 1 avoids a division by zero.
        const auto cap = float(std::max(1, Round(float(Width()) * FStyle.CapSize)));
        FStyle.DentSize = (cap - float(Width())) / cap;
    }
    if (const TRect outside = MeasureKnob(FStyle, Scene()); outside != FOutsideRect)
        ChangeOutside([&] { FOutsideRect = outside; });
}

void TVectorWheel::ChangeScale(int m, int d) {
    const int parity = Width() & 1; // An odd knob keeps its centre in the middle of a pixel.
    TBaseVectorWheel::ChangeScale(m, d);
    // A width of 29 scaled to 36 becomes 37, and one of 30 scaled to 37 becomes 36.
    if ((Width() & 1) != parity) SetSize((Width() & ~1) | parity, (Height() & ~1) | parity);
    UpdateGeometry();
}

TPointF TVectorWheel::GetCenter() const {
    const float middle = float(Width() - 1) / 2;
    return {middle, middle};
}

bool TVectorWheel::HitsDisc(TPoint point) const {
    const TPointF offset = ToPointF(point) - GetCenter();
    const float radius = float(std::min(Width(), Height()) - 1) / 2;
    // The margins are taken off along each axis before the distance is measured, which stretches
    // the disc by them. At a width of 29 the radius is 14, so a point 16 to the right misses
    // without a margin, but hits with a margin of 3, as 13 is within 15.
    return std::hypot(std::max(std::abs(offset.X) - float(HotSideX()), 0.0f),
                      std::max(std::abs(offset.Y) - float(HotSideY()), 0.0f)) <= radius + 1;
}

void TVectorWheel::Dispatch(TMessage& message) {
    if (message.Msg == CM_HITTEST && PreciseHitTest())
        message.Result = HitsDisc(message.Pos()) ? HTCLIENT : HTNOWHERE;
    else
        TBaseVectorWheel::Dispatch(message);
}

std::optional<TValueJump> TVectorWheel::ValueAtPoint(int x, int y) const {
    if (Options().Has(wwNoRightClick)) return std::nullopt;
    const TPointF offset = ToPointF({x, y}) - GetCenter();
    // Screen Y grows downwards, so it is negated to get anticlockwise angles, and subtracting from
    // StartAngle makes the turn clockwise. With the default angles, a point straight above the
    // centre is 3/7 of a turn from the start, and the travel is 6/7, so the position is 0.5.
    const double turns = (FStyle.StartAngle - std::atan2(-double{offset.Y}, double{offset.X})) / (2 * Pi);
    // Taking off the floor brings the turn into 0 to 1. Points in the gap lie past the end of the
    // travel and are clamped to the maximum.
    const double position = Clamp((turns - std::floor(turns)) * 2 * Pi / FStyle.Travel(), 0, 1);
    return TValueJump{SaturateToInt(FMin + Round64(position * (double(FMax) - FMin))), false};
}

int TVectorWheel::IncrementAt(int pos) {
    FPressValue.reset();
    if (!Options().Has(wwIncMode)) return 0;
    const THotZones zones{-HotSideY(), std::min(Width(), Height()) + HotSideY(), 4, 1};
    return zones.IncrementAt(pos, FDragState != TDragState::Idle);
}

void TVectorWheel::RandomizeStyle() {
    TStyleDice dice;
    TKnobStyle style = FStyle;
    style.PauseStepStyle = dice.Member(VWPS_InRuler, VWPS_Ruler);
    style.RailStyle = dice.Member(VWR_RulerIn, VWR_Line);
    style.GearStyle = dice.Member(VWG_None, VWG_Dented);
    style.GearTexture = dice.Member(VWGT_Glossy, VWGT_BevelledGlossy);
    style.CapStyle = dice.Member(VWC_SoftBump, VWC_Flat);
    // This rail is kept only together with its matching cap; other caps get a gauge.
    if (style.RailStyle == VWR_RulerInDravik && style.CapStyle != VWC_BevelledDravik) style.RailStyle = VWR_Gauge;
    style.PointerStyle = dice.Member(VWP_None, VWP_LongLineDravik);
    style.GearSize = style.RailStyle == VWR_Line ? 1 : dice.Between(0.7f, 0.9f);
    style.CapSize = dice.Between(0.8f, 1);
    style.DentSize = dice.Between(0, 0.3f);
    style.PointerDentSize = dice.Between(0, 1);
    style.DentGap = dice.Between(-1, 1);
    style.DentCount = 3 + dice.Below(10);
    style.FillColor = dice.BrightColor();
    style.FillPressedColor = ColorAddValue(style.FillColor, 64);
    // The options are set before SetStyle, which reads them when it works out colours and
    // geometry.
    FVectorOptions.Set(vwPointerOnCap, dice.Coin());
    FVectorOptions.Set(vwFillRuler, dice.Coin());
    SetStyle(style);

    const int big = 1 + dice.Below(8);
    // The integer division keeps the total between 12 and 16 steps: 5 big divisions get 3 small
    // ones each, 15 in all.
    BuildRuler(big, 16 / big, dice.RulerShape());
    if (style.RailStyle == VWR_RulerInDravik) {
        // Must follow SetStyle, which may have set the rail colour from the parent's background.
        SetRailColor(style.CapColor);
        SetRailRingColor(style.CapColor);
    }
}

} // namespace kestrin
