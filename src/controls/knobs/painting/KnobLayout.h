// What the painters of a knob's parts share.
#pragma once

#include "controls/knobs/KnobStyle.h"
#include "controls/knobs/painting/VectorPen.h"

namespace kestrin {

inline constexpr auto HalfCircle = float(Pi);
inline constexpr float FullCircle = 2 * HalfCircle;

/// How far a ring reaches under its neighbour, so that no seam shows: through the renderer, and as a primitive.
inline constexpr float PathOverlap = 0.7071f, RingOverlap = PathOverlap - 0.5f;

/// The stretch of its ray that the pointer may use.
struct TPointerBand {
    float Inner = 0;
    float Outer = 0;
};

/// The radii of a knob's parts at one level of highlight.
struct TKnobLayout {
    TKnobLayout(const TKnobStyle& style, const TKnobScene& scene, float highlight);

    const TKnobStyle& Style;
    const TKnobScene& Scene;
    float FX;
    float LineWidth;
    float Radius;
    TPointF Centre;
    bool HasGear;
    bool PointerOnCap;

    float GearRoom = 0; ///< What the rail leaves.
    float GearOutline = 0;
    float GearBase = 0; ///< Between the teeth.
    float ToothHeight = 0;
    float GearExtent = 0;

    float RestingCapRadius = 0;
    float CapRadius = 0;
    float CapRim = 0;       ///< The outer edge of the dark rim.
    float CapEdge = 0;      ///< The middle of the light ring.
    float CapRingWidth = 0; ///< That ring's.
    TPointerBand Band;

    TPointF At(float angle, float radius) const { return Centre + TPointF{std::cos(angle), -std::sin(angle)} * radius; }
    TPointF Above(float distance) const { return {Centre.X, Centre.Y - distance}; }
    TPointF Below(float distance) const { return Above(-distance); }

    /// The room that a ruler leaves for the gear.
    float RulerGearRoom() const;
    /// How thick `VWR_Line` is.
    float RailLineWidth() const;
    /// How far a pause mark reaches from where it starts.
    float PauseMarkSize() const;
    float PauseMarkStart() const { return Radius + 2 * LineWidth; }
    bool HasCapShadow() const;

private:
    void PlaceGear();
    void PlaceCap();
};

/// One painting of a knob.
struct TKnobPainting : TKnobLayout {
    TKnobPainting(TDIB& bitmap, const TKnobStyle& style, const TKnobScene& scene);

    TVectorPen Pen;
    float Angle; ///< The pointer's.
    TABGR FillColor;
    TABGR CapColor;
    TABGR RailShade;
    TABGR RailAccent; ///< Lighter and more colourful than the shade.
};

/// How much brighter than the standard grey a colour is: highlights grow with it.
float LuminanceFactor(TABGR color);

void PaintPauseMarks(const TKnobPainting& knob);
void PaintRail(const TKnobPainting& knob);
void PaintGear(const TKnobPainting& knob);
/// Answers what the cap leaves for a pointer on it.
TPointerBand PaintCap(const TKnobPainting& knob);
void PaintPointer(const TKnobPainting& knob, TPointerBand band);

} // namespace kestrin
