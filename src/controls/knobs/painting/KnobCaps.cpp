// The cap in the middle of a knob.

#include "controls/knobs/painting/KnobLayout.h"

namespace kestrin {
namespace {

// Paints one cap and narrows the band left to the pointer. Most faces first set gradients for line
// and fill, and then draw the shape that uses them. It keeps references to the knob's painting and
// pen, which must outlive it, and its fields are initialised from one another, so their order
// matters.
class TCapPainter {
public:
    explicit TCapPainter(const TKnobPainting& knob) : FKnob(knob) {}

    TPointerBand Paint();

private:
    void Shadow() const;
    void Face();

    // The paints of the light ring and of the body inside it.
    TGradientColors RingPaint() const { return FPen.Linear(FKnob.Above(FRadius), FKnob.Centre, ptLine); }
    // Centred on the cap's top with the diameter as its radius, the gradient ends at the bottom of
    // the cap, so light seems to fall from above.
    TGradientColors BodyPaint(float aspect = 1) const { return FPen.Radial(FKnob.Above(FRadius), 2 * FRadius, aspect); }
    TGradientColors TopToBottom(TPaint paint) const {
        return FPen.Linear(FKnob.Above(FRadius), FKnob.Below(FRadius), paint);
    }

    // Line and fill gradients must both be set before this, in either order. The limit of 0 keeps
    // a tiny cap with a wide ring from getting a negative radius.
    void RingAndBody(float growth = 0) const {
        FPen.Bitmap.PathCircleWithRing(FKnob.Centre.X, FKnob.Centre.Y, std::max(FBody + growth, 0.0f),
                                       FKnob.CapRingWidth);
    }
    void Disc(float radius, TABGR color) const { FPen.Disc(FKnob.Centre, radius, color); }
    void Arc(float inner, float outer, TABGR color, float opacity, const TArcPattern& pattern) const {
        FPen.Arc(FKnob.Centre, inner, outer, color, opacity, pattern);
    }
    // Adding white can only brighten what is there, so these arcs read as gleams on the face
    // below. The scope ends with the call, and later shapes paint normally again.
    void AddArc(float inner, float outer, TABGR color, float opacity, const TArcPattern& pattern) const {
        const TPixelOpScope adding(FPen.Bitmap, pxAdd);
        Arc(inner, outer, color, opacity, pattern);
    }
    // Half-opaque black, one and a half lines wide, ending half a pixel outside the radius.
    void Groove() const { FPen.Ring(FKnob.Centre, FRadius + 0.5f - 1.5f * FLine, FRadius + 0.5f, Black(255), 0.5f); }
    /// Fills the part of a circle that a chord across the pointer cuts off.
    void Segment(float halfAngle, float radius, float arcRadius, bool farSide) const;
    /// Where the polished edge of a turned cap begins; the pointer stays inside it.
    float PolishedEdge();
    /// The colour of a facet that turns with the pointer, darker as it turns away from the light.
    TABGR FacetColor() const;

    void SoftBump();
    void GearBump();
    void GearChrome();
    void GearGlow();
    void GearGlass();
    void Bevelled();
    void BevelledDravik();
    void Chrome(TABGR lowColor);
    void Chrome2();
    void Chrome3();
    void Chrome5();
    void ColorRing();
    void LEDRing();

    const TKnobPainting& FKnob;
    const TVectorPen& FPen = FKnob.Pen;
    const TVectorWheelCapStyle FStyle = FKnob.Style.CapStyle;
    const TABGR FColor = FKnob.CapColor;
    const float FX = FKnob.FX;
    const float FLine = FKnob.LineWidth;
    const float FRadius = FKnob.CapRadius;
    // The ring is centred on CapEdge, so the body ends half a ring inside it and the face half a
    // ring outside.
    const float FBody = FKnob.CapEdge - FKnob.CapRingWidth / 2;
    const float FFace = FKnob.CapEdge + FKnob.CapRingWidth / 2;
    const float FDisc = FFace + 0.5f; ///< The face's radius for the bitmap's primitives.
    const float FLight = LuminanceFactor(FColor);
    // A line of 1 gives 1, and a line of 3.2 gives 0.5, so on larger knobs the marks keep their
    // width in proportion.
    const float FGrooves = std::min(1.6f / FLine, 1.0f); ///< How close the marks of turning lie.
    // Starts as the knob's own band. The faces that leave less or more room for the pointer change
    // it, so it is final only after Face.
    TPointerBand FBand = FKnob.Band;
};

TPointerBand TCapPainter::Paint() {
    constexpr TFlags<TVectorWheelCapStyle> Rimless = {VWC_None,     VWC_Nothing,  VWC_GearBumpIn, VWC_GearBumpOut,
                                                      VWC_GearHole, VWC_GearGlow, VWC_GearGlass,  VWC_GearOutline};
    if (FRadius <= 0) return {};
    // The order of painting matters from here on: outline, shadow and dark rim lie under the face,
    // which covers their inner parts.
    if (!FKnob.HasGear && FStyle != VWC_Nothing) FPen.Ring(FKnob.Centre, FKnob.CapEdge, FKnob.CapRim, FKnob.RailShade);
    if (FKnob.HasCapShadow()) Shadow();
    if ((FKnob.HasGear && !Rimless.Has(FStyle)) || FStyle == VWC_BevelledDravik)
        FPen.Ring(FKnob.Centre, FKnob.CapEdge, FKnob.CapRim, Black(255), 0.6f);
    Face();
    return FBand;
}

// Half an ellipse as wide as the cap less a line on each side. With a CapShadowSize of 0.2, a
// radius of 50 reaches 60 from the centre, and the face later hides all but the part that sticks
// out.
void TCapPainter::Shadow() const {
    const float radius = FRadius - FLine;
    FPen.Start(FKnob.At(HalfCircle, radius));
    FPen.Path.ArcTo(radius, radius * (1 + FKnob.Style.CapShadowSize), 0, false, false, FKnob.Centre.X + radius,
                    FKnob.Centre.Y);
    FPen.Fill(DropShadowColor);
}

void TCapPainter::Face() {
    switch (FStyle) {
    case VWC_None: Groove(); break;
    case VWC_Nothing:
    // These paint no face and only let the pointer reach a little past the cap's radius.
    case VWC_GearOutline: FBand.Outer = FRadius + FLine * 5 / 6; break;
    case VWC_SoftBump:
    case VWC_SoftBump2: SoftBump(); break;
    case VWC_GearBumpIn:
    case VWC_GearBumpOut: GearBump(); break;
    case VWC_SofterBump:
        BodyPaint(2).Ramp(FColor, 12, -20, 0, gsEased);
        RingPaint().Ramp(FColor, 48, -32);
        RingAndBody();
        break;
    case VWC_GearHole:
        FPen.Radial(FKnob.Above(FBody), 2 * FBody, 2).Ramp(FColor, -32, -8);
        // Dark above and light below, the reverse of the raised caps, so the ring looks sunken.
        TopToBottom(ptLine).Ramp(FColor, -44, 8);
        RingAndBody();
        break;
    case VWC_Flat:
        FPen.Circle(FKnob.Centre, FFace);
        FPen.Fill(FColor);
        break;
    case VWC_GearChrome: GearChrome(); break;
    case VWC_GearGlow: GearGlow(); break;
    case VWC_GearGlass: GearGlass(); break;
    case VWC_Bevelled: Bevelled(); break;
    case VWC_BevelledDravik: BevelledDravik(); break;
    case VWC_Chrome: Chrome(FKnob.RailAccent); break;
    case VWC_Chrome2: Chrome2(); break;
    case VWC_Chrome3: Chrome3(); break;
    case VWC_Chrome4:
        RingPaint().Ramp(FColor, 56, -12);
        BodyPaint().Ramp(FColor, 20, -32);
        RingAndBody();
        AddArc(0, FDisc, OpaqueWhite, 0.4f + 0.05f * FX,
               {2,
                {aoSquared, aoEased, aoFadeCentre, aoStripes},
                HalfCircle / 4 - 0.09f * FX,
                FGrooves,
                0.2f,
                -0.1f * FX});
        break;
    case VWC_Chrome5: Chrome5(); break;
    case VWC_Chrome6: Chrome(FColor); break;
    case VWC_ColorRing: ColorRing(); break;
    case VWC_LEDRing: LEDRing(); break;
    }
}

// Both kinds are light above and dark below. The second gets there with a gradient centred at the
// bottom, whose shades therefore run from dark to light.
void TCapPainter::SoftBump() {
    RingPaint().Ramp(FColor, FKnob.HasGear ? 52 : 60, FKnob.HasGear ? -12 : -8);
    if (FStyle == VWC_SoftBump)
        BodyPaint().Ramp(FColor, 24, -28, 0.05f);
    else
        FPen.Radial(FKnob.Below(FRadius), 2 * FRadius, 4 / 3.0f).Ramp(FColor, -28, 24, 0.25f);
    RingAndBody();
}

void TCapPainter::GearBump() {
    BodyPaint(1.3f).Ramp(FColor, 24, -28, 0, gsEased);
    if (FStyle == VWC_GearBumpIn)
        RingPaint().Ramp(FColor, -12, -16, 1);
    else
        RingPaint().Ramp(FColor, 64, -18, -0.5f);
    // The body grows by a line, so that it reaches further under the ring.
    RingAndBody(FLine);
}

void TCapPainter::GearChrome() {
    BodyPaint().Ramp(FColor, 20, -32);
    FPen.Circle(FKnob.Centre, FFace);
    FPen.Fill();
    // This scope lasts to the end of the method, so the rim below is added as well as the arcs.
    const TPixelOpScope adding(FPen.Bitmap, pxAdd);
    Arc(0, FDisc, OpaqueWhite, 0.5f + 0.15f * FX,
        {2, {aoSquared, aoFadeCentre, aoStripes}, HalfCircle / 7, FGrooves, 0.15f + 0.15f * FX});
    FPen.Ring(FKnob.Centre, FDisc - 1.5f * FLine, FDisc + 0.1f, OpaqueWhite, 0.08f + 0.03f * FX);
}

void TCapPainter::GearGlow() {
    {
        // The block ends the adding before Groove, whose black would otherwise add nothing and not
        // be seen.
        const TPixelOpScope adding(FPen.Bitmap, pxAdd);
        FPen.SoftRim(FKnob.Centre, FRadius + 1 - 1.5f * FLine, OpaqueWhite, 0.2f + 0.05f * FX);
    }
    Groove();
}

void TCapPainter::GearGlass() {
    // The inset is a twentieth of the cap, held between 1 pixel and a line and rounded, plus 1: a
    // resting radius of 40 with a line of 3 gives 3. The resting radius keeps it steady while a
    // highlighted cap grows.
    const float radius = FRadius - float(Round(Clamp(0.05f * FKnob.RestingCapRadius, 1, FLine))) - 1;
    const TABGR glass = Shaded(FColor, 32);
    FPen.Radial(FKnob.Centre, 0.9f * radius)
        .Fade(BlendColors(FKnob.FillColor, glass, 128).WithAlpha(0xA0), glass.WithAlpha(0xC0), 0, gsEased);
    FPen.Circle(FKnob.Centre, radius);
    FPen.Fill();
    // Subtracting the knob's angle makes the arcs turn along with the pointer.
    AddArc(radius + 0.5f - 1.3f * FLine, radius + 0.5f, FKnob.FillColor, 0.6f + 0.1f * FX,
           {.Segments = 5, .Options = aoEased, .StartAngle = HalfCircle / 2 - FKnob.Angle, .Gap = 0.3f});

    // The gleam's top lies at 0.8 + 1 = 1.8 times this, nine tenths of the way to the rim, so it
    // stays on the glass.
    const float gleam = (radius + 0.5f) / 2;
    FPen.Linear(FKnob.Above(1.5f * gleam), FKnob.Above(0.3f * gleam))
        .Fade(OpaqueWhite.WithAlpha(0x30), OpaqueWhite.WithAlpha(0), 0.2f);
    FPen.Ellipse(FKnob.Above(0.8f * gleam), 1.2f * gleam, gleam);
    FPen.Path.SetMode(bmOverlay);
    FPen.Fill();
    // The path is shared with later shapes, so the blend mode has to go back to normal.
    FPen.Path.SetMode(bmNormal);
}

// The caller sets the paint first. The arc's radius has to be at least half the chord, which is
// radius * sin(halfAngle), or the arc could not span it. A cap no larger than its line leaves
// nothing to fill.
void TCapPainter::Segment(float halfAngle, float radius, float arcRadius, bool farSide) const {
    if (radius <= 0) return;
    FPen.Start(FKnob.At(FKnob.Angle - halfAngle, radius));
    FPen.ArcTo(arcRadius, farSide, farSide, FKnob.At(FKnob.Angle + halfAngle, radius));
    FPen.Fill();
}

TABGR TCapPainter::FacetColor() const {
    // Runs from -1 at a quarter turn through 0 at a half turn to 1 at three quarters. With FLight
    // at 1 the shade goes from 76 through 32 to -12, and the dark side is eased.
    float away = std::abs(2 * FKnob.Angle / HalfCircle - 1) - 1;
    if (away > 0) away = 1 - Sqr(1 - away);
    return ColorAddValue(FColor, 32 - Round(44 * away * FLight));
}

void TCapPainter::Bevelled() {
    TopToBottom(ptFill).Ramp(FColor, 8 * FLight, -16 * FLight, -0.5f);
    TopToBottom(ptLine).Ramp(FColor, 44 * FLight, -32 * FLight, -0.5f);
    RingAndBody();

    // The gradient turns against the pointer at twice its speed, and lies along it at a quarter
    // turn.
    const float radius = FRadius - FLine, lightAngle = 1.5f * HalfCircle - 2 * FKnob.Angle;
    const TABGR facet = FacetColor().WithAlpha(0x60);
    FPen.Linear(FKnob.At(lightAngle, FRadius), FKnob.At(lightAngle, -FRadius))
        .Fade(facet, Shaded(facet, -96 * FLight), 0, gsEased);
    Segment(1.25f, radius, radius, false);
    // The chord of a half angle of 1.25 lies at cos(1.25), about 0.31 of the radius, so the
    // pointer begins where the facet does.
    FBand.Inner = 0.31f * radius;
}

void TCapPainter::BevelledDravik() {
    TopToBottom(ptFill).Ramp(FColor, 12 * FLight, -56 * FLight, -0.5f);
    TopToBottom(ptLine).Ramp(FColor, 20 * FLight, -43 * FLight, -0.5f);
    RingAndBody();

    const float radius = FRadius - FLine, top = 0.8f * radius;
    const TABGR facet = FacetColor(), flat = Shaded(FColor, -8 * FLight);
    FPen.Radial(FKnob.At(FKnob.Angle, FRadius), FRadius, 1.5f).Fade(facet, Shaded(facet, -16 * FLight), 0, gsEased);
    // Half the chord is 0.8 * sin(1), about 0.67 of radius, so an arc of 0.69 just spans it. The
    // flat part below shares this chord, and the two meet without a gap.
    Segment(1, top, 0.69f * radius, false);
    FPen.Radial(FKnob.Centre, top, 1.5f).Fade(flat, Shaded(flat, 6 * FLight), 0, gsEased);
    Segment(1, top, top, true);
    FBand.Inner = 0.71f * radius;
}

// The gradients run from the cap's colour above to lowColor below. Given the rail's accent, the
// lower half seems to mirror the rail; given FColor, the cap keeps to one hue.
void TCapPainter::Chrome(TABGR lowColor) {
    RingPaint().Fade(Shaded(FColor, 56), Shaded(lowColor, -12));
    BodyPaint().Fade(Shaded(FColor, 20), Shaded(lowColor, -32));
    RingAndBody();
    AddArc(0, FDisc, OpaqueWhite, 0.25f + 0.05f * FX,
           {.Segments = 2, .Options = {aoSquared, aoFadeCentre}, .Gap = -0.2f * FX});
}

float TCapPainter::PolishedEdge() {
    // The polished edge is at least two lines wide and a whole number of pixels. With a line of 1
    // and a resting radius of 50 it is Round(3 + 0.5) = 4.
    const float edge = FDisc - float(Round(std::max(2 * FLine, 0.06f * FKnob.RestingCapRadius) + 0.5f));
    FBand.Outer = edge - 0.5f;
    return edge;
}

void TCapPainter::Chrome2() {
    const float edge = PolishedEdge();
    Disc(FDisc, FColor);
    // The inner arcs run a line past the edge, under the outer ones, so that no bare seam is left
    // between them.
    AddArc(0, edge + FLine, OpaqueWhite, 0.2f + 0.04f * FX,
           {.Segments = 3, .Options = {aoLinear, aoEased}, .Gap = 0.2f - 0.2f * FX});
    AddArc(edge, FDisc, OpaqueWhite, 0.25f + 0.05f * FX, {.Segments = 5, .Options = aoEased, .Gap = 0.1f});
}

void TCapPainter::Chrome3() {
    Disc(FKnob.CapEdge + 0.5f, Shaded(FColor, -16));
    Arc(0, FDisc - FLine * 4 / 3, Shaded(FKnob.RailAccent, 34 + 16 * FX), 1,
        {.Segments = 2,
         .Options = {aoEased, aoFadeCentre},
         .StartAngle = HalfCircle / 3 - 0.09f * FX,
         .Gap = -0.1f * FX});
    // The ring is stroked last, over the rim of the disc and the arcs. Only the outline is
    // rendered, so the face inside stays visible.
    RingPaint().Ramp(FColor, 16, -28);
    FPen.Circle(FKnob.Centre, FKnob.CapEdge);
    FPen.Path.SetLineWidth(FKnob.CapRingWidth);
    FPen.Path.Render(rmStroke);
}

void TCapPainter::Chrome5() {
    const float edge = PolishedEdge();
    Disc(FDisc, FColor);
    Arc(0, edge + FLine, Shaded(FColor, 48), 1, {.Options = {aoEased, aoAxes}, .Gap = 0.4f * FX});
    Arc(edge, FDisc, Shaded(FColor, 96 + 32 * FX), 0.7f, {.Segments = 6, .Options = {aoLinear, aoEased}, .Gap = 0.3f});
}

void TCapPainter::ColorRing() {
    // The highlight widens the ring from 4/3 to 7/3 of a line, and the pointer's limit below moves
    // inwards with it.
    const float inner = FDisc - FLine * (FX + 4 / 3.0f);
    Disc(FFace, Shaded(FColor, -48));
    Arc(0, FDisc, BlendColors(FKnob.FillColor, FColor, Round(64 * FX)), 1,
        {2, {aoEased, aoFadeCentre}, HalfCircle / 3});
    // The fill colour's share is 64 of 256 at rest and 160 when fully highlighted, while the face
    // above goes from none to a quarter.
    FPen.Ring(FKnob.Centre, inner, FDisc, BlendColors(FKnob.FillColor, FColor, Round(96 * FX) + 64));
    FBand.Outer = inner - 0.5f - FLine;
}

void TCapPainter::LEDRing() {
    // The glow is two thirds at rest and full at the highest highlight.
    const float inner = FDisc - 2 * FLine, glow = (FX + 2) / 3;
    Disc(FDisc, FColor);
    AddArc(0, inner + FLine, FKnob.FillColor, 0.9f * glow, {3, {aoSquared, aoFadeCentre}});
    AddArc(inner, FDisc, FKnob.FillColor, glow, {5, {}, 2.1f * HalfCircle - FKnob.Angle});
}

} // namespace

// The band returned tells how far in and out the pointer may reach on this cap, so the cap has to
// be painted before the pointer is.
TPointerBand PaintCap(const TKnobPainting& knob) {
    return TCapPainter(knob).Paint();
}

} // namespace kestrin
