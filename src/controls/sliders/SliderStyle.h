// How a slider looks, where its parts lie, and painting one. Portable.
#pragma once

#include "base/Delegate.h"
#include "base/Geometry.h"
#include "base/Object.h"
#include "controls/knobs/WheelScene.h"

namespace kestrin {

class TDIB;

enum TVectorSliderRailStyle : uint8_t {
    VSR_None,
    VSR_Line,
    VSR_Gauge,
    VSR_AltGauge,
    VSR_Carved,
    VSR_GaugeDarkCenter,
    VSR_GaugeDarkCenterAlt,
};

enum TVectorSliderRulerStyle : uint8_t {
    VSRU_None,
    VSRU_Transparent,
    VSRU_RulerIn,
    VSRU_RulerOut,
    VSRU_InterFillIn,
    VSRU_InterFill,
};

enum TVectorSliderPauseStepStyle : uint8_t { VSPS_InRuler, VSPS_None, VSPS_Dot, VSPS_Bar, VSPS_Ruler, VSPS_HorseShoe };

enum TVectorSliderHandleStyle : uint8_t {
    VSH_None,
    VSH_Classic,
    VSH_ClassicAlt,
    VSH_ClassicChromed,
    VSH_Mixer,
    VSH_Flat,
    VSH_SoftBumpKnob,
    VSH_ChromeKnob,
    VSH_ChromeKnob2,
    VSH_SimpleEqKnob,
    VSH_PointUp,
};

enum TVectorSliderPointerStyle : uint8_t {
    VSP_None,
    VSP_CarvedLine,
    VSP_FullCarvedLine,
    VSP_CarvedLine2,
    VSP_Band,
    VSP_FullBand,
    VSP_Opening,
    VSP_Opening2,
    VSP_SideDots,
    VSP_Grid,
    VSP_Holes,
    VSP_ColorLine,
    VSP_ColorDots,
};

struct TSliderStyle {
    TVectorSliderPauseStepStyle PauseStepStyle = VSPS_Dot;
    TVectorSliderRulerStyle RulerStyle = VSRU_RulerOut;
    TVectorSliderRailStyle RailStyle = VSR_Line;
    TVectorSliderHandleStyle HandleStyle = VSH_Classic;
    TVectorSliderPointerStyle PointerStyle = VSP_CarvedLine;

    TColor FillColor = clWhite;
    TColor FillPressedColor = clWhite;
    TColor HandleColor{0x978E8B};
    TColor HandlePressedColor = clNone;

    int HandleSize = 30; ///< Along the travel, in pixels.
    int RailSize = 2;
    int RailPressedSize = 2;
    float HandleSizeAspect = 0.6f; ///< Width over length, for the handles that are not round.
    float HandlePinch = 0;         ///< The side bevels, as a share of the width.
    float HandleMiddle = 0.7f;     ///< The two end bevels together, as a share of the length.
    float HandleBorder = 0;
    float HandleCornerSize = 0;
    float HandleCornerAspect = 1;
    float RailOutline = 1; ///< In line widths.
    float RulerPan = 0;    ///< From -1 to 1: moves the rail to one side, which leaves the other to the ruler.
    float ShadowSize = 0.2f;
    float RulerGap = 2; ///< Between rail and ticks, in line widths.

    bool HasPauseMarks() const { return PauseStepStyle > VSPS_None; }
};

/// A stretch along the travel, upper end first.
struct TFillSpan {
    float From;
    float To;
};

/// Where a slider's parts lie in its frame, in which it is always vertical: x runs across the rail, and the value
/// grows towards smaller y. The frame of a horizontal slider is the control turned a quarter anticlockwise.
struct TSliderGeometry {
    TSliderGeometry() = default;
    TSliderGeometry(const TSliderStyle& style, const TWheelScene& scene, TTrackBarOrientation orientation);

    bool Horizontal = false;
    float Across = 0;
    float Along = 0;
    TRectF RailRect;   ///< From one end of the travel to the other.
    TRectF HandleRect; ///< Round the point of its position.
    float RulerAreaLeft = 0;
    float RulerAreaRight = 0;
    float TravelOrigin = 0;
    float TravelLength = 0; ///< Negative.
    float Shadow = 0;
    TRect OutsideRect; ///< In the control's coordinates.

    float PlaceOf(double position, bool snap = false) const;
    /// From 0 to 1; 0 when there is no travel.
    double PositionAt(int place) const;
    TRectF HandleRectAt(double position, bool snap) const;
    TFillSpan FillSpan(double position, TWheelOptions options, bool snap) const;

    TPointF ToControl(TPointF p) const { return Horizontal ? TPointF{Along - p.Y, p.X} : p; }
    TRectF ToControl(const TRectF& r) const {
        return Horizontal ? TRectF{Along - r.Bottom, r.Left, Along - r.Top, r.Right} : r;
    }

private:
    void Pan(const TSliderStyle& style, const TWheelScene& scene);
    void MeasureOutside(const TSliderStyle& style, const TWheelScene& scene);
};

struct TParams_VectorSlider {
    TColor Color;   ///< Of the fill.
    float FillFrom; ///< In the slider's frame.
    float FillTo;
    float Shadow;
};

using TOnAdjustParams_VectorSlider = TDelegate<void(TObject* sender, TParams_VectorSlider& params)>;
/// May change the colour, and the top and bottom, of the fill of a `VSR_Line` rail.
using TOnAdjustFilling = TDelegate<void(TObject* sender, TColor& color, TColor& pressedColor, TRect& rect)>;

struct TSliderScene : TWheelScene {
    TSliderGeometry Geometry;
    const TDIB* HandleCache = nullptr; ///< Stands in for the handle while there is no highlight.
    TObject* Sender = nullptr;
    TOnAdjustParams_VectorSlider OnAdjustParams;
    TOnAdjustFilling OnAdjustFilling;
};

/// Paints a slider whose top left corner is the drawing origin.
void PaintSlider(TDIB& bitmap, const TSliderStyle& style, const TSliderScene& scene);

/// The resting handle with its shadow, for `HandleCache`. Its crop offset counts from the handle's top left corner.
TOwned<TDIB> RenderSliderHandle(const TSliderStyle& style, TSliderScene scene);

} // namespace kestrin
