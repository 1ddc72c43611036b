// The mark that shows where a knob points.

#include "controls/knobs/painting/KnobLayout.h"

namespace kestrin {
namespace {

// Line passes the inner point first, so the first number belongs to the end nearer the centre.
constexpr TLineShortening BothEnds{255, 255}, OuterEnd{0, 255};

/// Draws along the pointer's ray; positions are distances from the centre.
class TPointerPainter {
public:
    // An outer end below the inner one is raised to it, so FLength is never negative. It is
    // computed from FInner and FOuter and has to stay declared after them.
    TPointerPainter(const TKnobPainting& knob, TPointerBand band)
        : FKnob(knob), FInner(band.Inner), FOuter(std::max(band.Inner, band.Outer)) {}

    void OnCap() const {
        const TABGR cap = ToABGR(FKnob.Style.CapColor);
        // Sizes follow the length only between limits set by the line width. With a length of 40
        // and a line width of 1, dot is 2.5 and half stops at 7/6.
        const float dot = Clamp(FLength / 16, FLine, 3 * FLine),
                    half = Clamp(FLength / 10, FLine * 5 / 6, FLine * 7 / 6);
        switch (FKnob.Style.PointerStyle) {
        case VWP_None: break;
        case VWP_Dot:
        case VWP_GlowDot: Dot(0.975f * FLength - 1.5f * FLine - dot, dot + 0.5f, 4 * dot + 0.5f); break;
        case VWP_ShortLine: Line(FInner + FLength / 3, FOuter - FLength / 24, half, BothEnds); break;
        case VWP_LongLine: Line(FInner, FOuter, half, BothEnds); break;
        case VWP_LongestLine: Line(FInner, FOuter, half, OuterEnd); break;
        case VWP_BevelledLine: Bar(FInner, FOuter - 2.5f * FLine, 2 * half, cap, -64, 4); break;
        case VWP_Hole: Hole(FInner + 0.925f * (FLength - HoleRadius()), cap); break;
        case VWP_LongLineDravik: Inlay(); break;
        }
    }

    void OnGear() const {
        // The band beside the cap is short, so the dot takes a larger share of it than on the cap,
        // but with a lower ceiling. Styles that the switch below does not name draw nothing on a
        // gear.
        const float dot = Clamp(0.2f * FLength, FLine, 1.5f * FLine) + 0.5f;
        switch (FKnob.Style.PointerStyle) {
        case VWP_Dot:
        case VWP_GlowDot:
            Dot(FInner + FLength * (FKnob.Style.GearStyle == VWG_Smooth ? 0.6f : 0.5f), dot, 4 * dot);
            break;
        case VWP_ShortLine: Line(FInner + 0.35f * FLength, FOuter - FLength / 4, FLine, BothEnds); break;
        case VWP_LongLine: Line(FInner, FOuter, FLine, BothEnds); break;
        case VWP_LongLineDravik: Line(FInner, FOuter, 3 * FLine, BothEnds); break;
        case VWP_Hole: Hole(FInner + FLength / 2, FKnob.CapColor); break;
        default: break;
        }
    }

private:
    TPointF At(float distance) const { return FKnob.At(FKnob.Angle, distance); }
    float Opacity() const { return FKnob.Scene.Dimmed() ? 1 / 3.0f : 1; }
    // Grows by a factor of 1.41 up to full highlight: a length of 40 gives 5.6, then 7.9. OnCap
    // takes the radius off the distance, so the outer edge stays at about 37.5 and the hole widens
    // inward.
    float HoleRadius() const { return 0.14f * FLength * std::exp2(FKnob.FX / 2); }

    void Dot(float distance, float radius, float glowRadius) const {
        // The glow goes first, so that the disc lies on top of it. A dimmed knob loses the glow
        // and keeps a disc at a third of its opacity.
        if (FKnob.Style.PointerStyle == VWP_GlowDot && !FKnob.Scene.Dimmed())
            FPen.Glow(At(distance), glowRadius, FKnob.FillColor);
        FPen.Disc(At(distance), radius, FKnob.FillColor, Opacity());
    }

    void Line(float from, float to, float halfWidth, TLineShortening ends) const {
        const bool likeGear = FKnob.Scene.VectorOptions.Has(vwPointerWithGearColor);
        FPen.Line(At(from), At(to), halfWidth + 0.5f, likeGear ? ToABGR(FKnob.Style.GearColor) : FKnob.FillColor, ends,
                  Opacity());
    }

    void Bar(float from, float to, float width, TABGR color, float fromShade, float toShade) const {
        FPen.Linear(At(from), At(to), ptLine).Ramp(color, fromShade, toShade, 1);
        FPen.Bar(At(from), At(to), width);
    }

    void Hole(float distance, TABGR color) const {
        const float radius = HoleRadius();
        // The gradient is centred a third of the radius low and is a third larger, so its rim
        // touches the hole exactly at the top. The darkest shade falls there, and the lower part
        // stays lighter.
        FPen.Radial(At(distance) + TPointF{0, radius / 3}, radius * 4 / 3).Ramp(color, 16, -32, 0, gsEased);
        FPen.Circle(At(distance), radius);
        FPen.Fill();
    }

    /// A stripe of paint that runs over the top of the cap, down its facet and on to the rim.
    void Inlay() const {
        const TABGR color = ToABGR(FKnob.Style.FillColor);
        const float width = float(FKnob.Scene.Width) / 19;
        // Each bar begins where the last one ended, so a shared fraction must be changed in both
        // calls.
        Bar(0.5f * FInner, 0.6f * FInner, width, color, 64, 128);
        Bar(0.6f * FInner, 0.85f * FOuter, width, color, 16, 16);
        Bar(0.85f * FOuter, 0.95f * FOuter, width, color, 4, -22);
    }

    const TKnobPainting& FKnob;
    const TVectorPen& FPen = FKnob.Pen;
    const float FLine = FKnob.LineWidth;
    const float FInner;
    const float FOuter;
    const float FLength = FOuter - FInner;
};

} // namespace

void PaintPointer(const TKnobPainting& knob, TPointerBand band) {
    // Without a positive outer end there is no ray to draw on.
    if (band.Outer <= 0) return;
    const TPointerPainter painter(knob, band);
    if (knob.PointerOnCap)
        painter.OnCap();
    else
        painter.OnGear();
}

} // namespace kestrin
