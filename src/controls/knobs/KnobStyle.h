// How a knob looks, and painting one. Portable.
#pragma once

#include "base/Delegate.h"
#include "base/Geometry.h"
#include "controls/knobs/WheelScene.h"

namespace kestrin {

class TDIB;

enum TVectorWheelPauseStepStyle : uint8_t { VWPS_InRuler, VWPS_None, VWPS_Dot, VWPS_Arc, VWPS_Arrow, VWPS_Ruler };

enum TVectorWheelRailStyle : uint8_t {
    VWR_None,
    VWR_RulerIn,
    VWR_RulerOut,
    VWR_InterFillIn,
    VWR_InterFill,
    VWR_RulerInDravik,
    VWR_SolidRulerIn,
    VWR_SolidRulerOut,
    VWR_Gauge,
    VWR_FlatGauge,
    VWR_Line,
};

enum TVectorWheelGearStyle : uint8_t { VWG_None, VWG_Smooth, VWG_Cog, VWG_Dented };

enum TVectorWheelGearTexture : uint8_t {
    VWGT_Glossy,
    VWGT_AltGlossy,
    VWGT_BrightGlossy,
    VWGT_HardGlossy,
    VWGT_SmoothGlossy,
    VWGT_MidGlossy,
    VWGT_LinearGlossy,
    VWGT_UnderColor,
    VWGT_Glass,
    VWGT_Glow,
    VWGT_Plain,
    VWGT_BevelledGlossy,
};

enum TVectorWheelCapStyle : uint8_t {
    VWC_None,
    VWC_Nothing,
    VWC_SoftBump,
    VWC_SoftBump2,
    VWC_GearBumpIn,
    VWC_GearBumpOut,
    VWC_GearHole,
    VWC_GearChrome,
    VWC_SofterBump,
    VWC_Bevelled,
    VWC_GearGlow,
    VWC_GearGlass,
    VWC_GearOutline,
    VWC_Chrome,
    VWC_Chrome2,
    VWC_Chrome3,
    VWC_Chrome4,
    VWC_Chrome5,
    VWC_Chrome6,
    VWC_ColorRing,
    VWC_LEDRing,
    VWC_BevelledDravik,
    VWC_Flat,
};

enum TVectorWheelPointerStyle : uint8_t {
    VWP_None,
    VWP_Dot,
    VWP_GlowDot,
    VWP_ShortLine,
    VWP_LongLine,
    VWP_LongestLine,
    VWP_BevelledLine,
    VWP_Hole,
    VWP_LongLineDravik,
};

inline constexpr TColor KnobBodyColor{0x4D483F};

/// From the outside in, a knob has pause marks, a rail, a gear, a cap and a pointer.
///
/// Angles are radians, anticlockwise from the right. The travel runs clockwise from `StartAngle`, over the top, to
/// `EndAngle`; equal angles leave no gap.
struct TKnobStyle {
    TVectorWheelPauseStepStyle PauseStepStyle = VWPS_Dot;
    TVectorWheelRailStyle RailStyle = VWR_Gauge;
    TVectorWheelGearStyle GearStyle = VWG_None;
    TVectorWheelGearTexture GearTexture = VWGT_Glossy;
    TVectorWheelCapStyle CapStyle = VWC_SoftBump;
    TVectorWheelPointerStyle PointerStyle = VWP_Dot;

    TColor FillColor{0x30A8FF};
    TColor FillPressedColor{0x30A8FF};
    TColor GearColor = KnobBodyColor;
    TColor CapColor = KnobBodyColor;
    TColor CapPressedColor = clNone;

    float GearSize = 0.9f;     ///< Of the room inside the rail.
    float CapSize = 1;         ///< Of the gear, or of its room when there is none.
    float DentSize = 0.1f;     ///< The depth of the teeth; without a gear, how much a highlighted cap shrinks.
    float PointerDentSize = 0; ///< How much larger the tooth at the pointer is.
    float DentGap = 0;         ///< From -1 to 1: teeth against gaps.
    float GearShadowSize = 0.1f;
    float CapShadowSize = 0.2f;
    int DentCount = 7; ///< 1 to 28.
    float StartAngle = float((1.5 - 1.0 / 7) * Pi);
    float EndAngle = float((1.5 + 1.0 / 7) * Pi);

    float Gap() const { return EndAngle - StartAngle; }
    float Travel() const { return float(2 * Pi) - Gap(); }
    float AngleOf(double position) const { return float(StartAngle - position * Travel()); }
    bool HasPauseMarks() const { return PauseStepStyle > VWPS_None; }
};

struct TArcAngles {
    float From;
    float To;
};

/// The arc that a position fills. An endless knob without a gap fills `halfWidth` either side of it.
TArcAngles GetArcAngles(const TKnobStyle& style, TWheelOptions options, double position, float halfWidth);

struct TParams_VectorWheel {
    TColor Color; ///< Of the fill and the pointer.
};

using TOnAdjustParams_VectorWheel = TDelegate<void(TObject* sender, TParams_VectorWheel& params)>;
/// Chooses a translucent second sector on a gauge; `pointer` is the pointer's angle.
using TOnGhostVectorCircle = TDelegate<void(TObject* sender, TColor& color, float& from, float& to, float& pointer)>;

struct TKnobScene : TWheelScene {
    TColor RailShade; ///< The outline of gear and cap.
    TObject* Sender = nullptr;
    TOnAdjustParams_VectorWheel OnAdjustParams;
    TOnGhostVectorCircle OnGhostVectorCircle;
};

/// Paints a knob whose top left corner is the drawing origin.
void PaintKnob(TDIB& bitmap, const TKnobStyle& style, const TKnobScene& scene);

/// What the knob may paint at any value and highlight: its bounds, with the marks and shadows round them.
TRect MeasureKnob(const TKnobStyle& style, const TKnobScene& scene);

} // namespace kestrin
