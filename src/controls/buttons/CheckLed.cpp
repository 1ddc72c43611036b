/*
 * Paints a check box's lamp into a bitmap, at any stage between off and on. `PaintCheckLed` builds
 * a painter for a single call; its constructor turns the rectangle, the colours and the effect
 * level into constant measures, and `Paint` picks the branch for the style. Round lamps get a
 * bezel and then a lens over it, while bars and flat outlines have methods of their own. The
 * painter remembers no earlier level, so a fade is a series of calls with changing levels.
 */
#include "controls/buttons/CheckLed.h"

#include "controls/buttons/ButtonOptions.h"
#include "graphics/bitmap/DIB.h"
#include "graphics/paths/RoundRect.h"

namespace kestrin {
namespace {

/// The coverage curve that keeps the fractional edges of small bars firm.
constexpr int FirmEdges = 2;
/// A lamp is a little narrower than high, which makes it look domed.
constexpr float DomeAspect = 0.95f;

class TLedPainter {
public:
    // The fields must stay declared in this order, as later ones are computed from earlier ones.
    // The bezel takes two sevenths of the radius, at least 2 pixels, but three line widths cap it.
    // With a line width of 1, a height of 14 gives a radius of 7, a bezel of 2 and an inner radius
    // of 5; a height of 28 gives 14, 3 and 11.
    TLedPainter(TDIB& bitmap, const TRect& rect, const TCheckLed& led, int fxLevel, const TDispMetrics& metrics)
        : FBitmap(bitmap), FRenderer(bitmap.GetRenderer()), FLed(led), FRect(ToRectF(rect)), FCentre(FRect.Center()),
          FLine(metrics.LineWidthF()), FWeight(fxLevel * 256 / FullFXLevel),
          FLevel(static_cast<float>(fxLevel) / FullFXLevel), FColor(BlendColors(led.OnColor, led.OffColor, FWeight)),
          FRadius(FRect.Height() / 2), FBezel(std::min<float>(3 * FLine, std::max(2, Round(FRadius * 2 / 7.0)))),
          FInner(FRadius - FBezel) {}

    // The flat styles leave before `NoLine` because they stroke their outline; the others only
    // fill.
    void Paint() {
        if (FLed.Style == VCS_Flat || FLed.Style == VCS_FlatRound) return PaintFlat();
        FRenderer.NoLine();
        if (FLed.Style == VCS_RectangleLed || FLed.Style == VCS_RectangleLedVert) return PaintBar();
        PaintBezel();
        if (FLed.Style == VCS_RoundLed2) return PaintShadedLens();
        if (FLed.Style == VCS_Quilex) return PaintSwellingLens();
        PaintGlossyLens(FInner - 1);
    }

private:
    TColor Shade(int amount) const { return ColorAddValue(FColor, amount); }
    float GlintWidth() const { return std::max(FBezel / 2 + 0.25f, 1.5f); }

    // An `inner` of 0 makes a disc.
    void Ring(float inner, float outer, TColor color, float opacity) {
        FBitmap.FillAACircle(FCentre.X - 0.5f, FCentre.Y - 0.5f, inner, outer, ToARGB(color), opacity);
    }

    // The rings overlap, so their order matters: the dark one, then a disc that fills the hole in
    // it, then the rim. With a radius of 7 and a bezel of 2, the dark ring runs from 4.39 to 6.5,
    // the disc to 5.1 and the white rim from 6 to 7.5.
    void PaintBezel() {
        const float glint = GlintWidth(), socket = FInner - 0.60710678f;
        // A bezel colour of its own ends the work here, without disc or rim; `VCS_RoundLed2`
        // ignores it.
        if (FLed.BezelColor != clNone && FLed.Style != VCS_RoundLed2)
            return Ring(socket, FRadius + 1 - glint, FLed.BezelColor, 0.8f);

        const bool shadowed = FLed.Style == VCS_RoundLed3;
        Ring(socket, shadowed ? FInner + 0.3f : FRadius + 1 - glint, Shade(-176), 0.8f);
        Ring(0, FInner + (FLed.Style == VCS_RoundLed2 ? -0.1f : 0.1f), Shade(-8), 1);
        if (shadowed)
            Ring(FRadius + 0.7f - glint, FRadius + 1, clBlack, 0.3f);
        else
            Ring(FRadius + 0.5f - glint, FRadius + 0.5f, clWhite, 0.3f);
    }

    /// A highlight along the top, and under it a body that brightens towards the bottom.
    void PaintGlossyLens(float radius) {
        // The body keeps its bottom edge at `body` below the centre, but its top comes down by
        // twice `drop`, which uncovers the highlight. A radius of 4 gives a body of 3.78 and a
        // drop of 0.5, so the half height is 3.28. A lens too small for that is left out.
        const float body = radius - 0.22f, drop = std::max(0.065f * body, 0.5f);
        if (body <= drop) return;
        // The unlit gloss is the off colour raised by its own luma, so a black lamp shows no gloss
        // while it is off.
        const TColor dull = ColorAddValue(FLed.OffColor, Round(ColorLuma16(FLed.OffColor) / 65536.0));
        const TABGR color = ToABGR(FColor), gloss = ToABGR(BlendColors(FLed.GlossColor, dull, FWeight));

        FRenderer.SetRadialGradient(FCentre.X, FCentre.Y + radius + 0.5, 2 * radius, 0, 1, ptFill);
        FBitmap.SetRendererGradient(color, gloss, 1.4f, gsExponential, ptFill);
        FRenderer.Ellipse(FCentre.X, FCentre.Y, DomeAspect * radius, radius);

        FRenderer.SetRadialGradient(FCentre.X, FCentre.Y - body + 0.5, 2 * body, 0, 1.4, ptFill);
        FBitmap.SetRendererGradient(color, gloss, 0.1f, gsPlain, ptFill);
        FRenderer.Ellipse(FCentre.X, FCentre.Y + drop, DomeAspect * body, body - drop);
    }

    /// Grows over its bezel as it lights, and shows a dark bar.
    void PaintSwellingLens() {
        Ring(FBezel, FBezel + GlintWidth(), clWhite, 0.2f);
        // The lens grows from `FInner` - 1 to `FRadius` - 1, so from 4 to 6 for a radius of 7 and
        // a bezel of 2.
        PaintGlossyLens(FInner + FBezel * FWeight / 256 - 1);
        const float dx = 0.1f * FRect.Width(), dy = 0.3f * FRect.Height();
        // The weight serves as the opacity, so the bar is invisible while the lamp is off.
        FBitmap.FillRectFrac({FCentre.X - dx, FCentre.Y - dy, FCentre.X + dx - 0.5f, FCentre.Y + dy - 0.5f},
                             ToARGB(FLed.OffColor), FWeight, FirmEdges);
    }

    void PaintShadedLens() {
        const float radius = FInner - 1, body = radius - 0.22f, x = FCentre.X, y = FCentre.Y;
        const float crescent = std::max(FRadius / 7, 1.0f), inner = radius - crescent, middle = radius - crescent / 2;
        // With a radius of 4 and a bezel of 2, `radius` and `crescent` are both 1: no room is left
        // for the arcs, and only the bezel shows.
        if (inner <= 0) return;
        const TABGR lit = ToABGR(Shade(Round(160 * FLevel) + 64));
        FRenderer.SetLinearGradient(x, y - radius, x, y + body, ptFill);
        FBitmap.SetRendererGradient(ToABGR(FColor), lit, 0, gsPlain, ptFill);
        FRenderer.Ellipse(x, y, DomeAspect * body, body);

        FRenderer.SetLinearGradient(x, y - middle, x, y - middle / 2, ptFill);
        FBitmap.SetRendererGradient(lit, lit.WithAlpha(0), 0, gsPlain, ptFill);
        FRenderer.BeginPath();
        // The arcs run in opposite directions, so the fill covers just the upper half ring between
        // them.
        FRenderer.MoveTo(x - radius, y);
        FRenderer.ArcTo(radius, radius, 0, false, true, x + radius, y);
        FRenderer.MoveTo(x + inner, y);
        FRenderer.ArcTo(inner, inner, 0, false, false, x - inner, y);
        FRenderer.ClosePath();
        FRenderer.Render(rmFill);
    }

    /// An outline that draws in, and a dot that fades in. The square one turns and rounds itself meanwhile.
    void PaintFlat() {
        const float size = std::min(FRect.Width(), FRect.Height()), width = std::max(0.1f * size, 1.2f);
        // The outline moves in by this much when fully lit, in whole pixels: 1 for a line width of
        // 1.
        const auto travel = static_cast<float>(Round(0.8 * FLine));
        const TRectF r = FRect.Inflated(-FLevel * travel);
        const float rx = r.Width() / 2, ry = r.Height() / 2, roundness = FLevel / 2 + 0.5f;
        if (FLed.Style == VCS_FlatRound) {
            FRenderer.BeginPath();
            FRenderer.AddEllipse(FCentre.X, FCentre.Y, rx, ry);
        } else {
            TRoundRectShape shape{r.Left, r.Top, r.Right, r.Bottom};
            shape.RadiusX.fill(rx);
            shape.RadiusY.fill(ry);
            shape.Roundness.fill(roundness);
            shape.CornerKind.fill(ckRound);
            BuildRoundRectPath(FRenderer, shape);
            // The turn, up to 45 degrees, has to be set before `Render` strokes the outline.
            FBitmap.RendererRotateAround(FCentre.X, FCentre.Y, FLevel * Pi / 4);
        }
        FRenderer.SetLineColor(ToABGR(BlendColors(FLed.OffColor, FLed.OnColor, Round(192 * FLevel + 64))));
        FRenderer.SetLineWidthEx(0, width);
        FRenderer.Render(rmStroke);
        FRenderer.SetJoinMode(ljRound);
        FBitmap.SyncRendererOrigin();
        // The dot grows a little as it fades in. A size of 14 with a line width of 1 has an
        // outline 1.4 wide and a travel of 1, so the radius goes from 2.5 to 3.
        Ring(0, 0.5f * (size - 5 * width - 2 * travel) * (0.2f * FLevel + 0.8f) + 0.5f, FLed.OnColor, FLevel);
    }

    // The bar has the full length of the rectangle but half its thickness, since its long edges
    // lie half-way to the centre. For 0 to 14 they come to 3.25 and 10.25.
    void PaintBar() {
        const float x = FCentre.X - 0.5f, y = FCentre.Y - 0.5f;
        TRectF bar = FLed.Style == VCS_RectangleLed
                         ? TRectF{FRect.Left, (FRect.Top + y) / 2, FRect.Right, (FRect.Bottom + y) / 2}
                         : TRectF{(FRect.Left + x) / 2, FRect.Top, (FRect.Right + x) / 2, FRect.Bottom};
        FBitmap.FillRectFrac(bar, ToARGB(Shade(-176)), FullOpacity, FirmEdges);
        bar = bar.Inflated(-FLine / 2);
        FBitmap.FillRectFrac(bar, ToARGB(Shade(-8)), FullOpacity, FirmEdges);

        // The gradient is laid out before the second inset, so it spans slightly more than the
        // area filled.
        FRenderer.SetLinearGradient(bar.Left, bar.Top, bar.Right, bar.Bottom, ptFill);
        bar = bar.Inflated(-FLine / 2);
        if (bar.IsEmpty()) return;
        const TABGR lit = ToABGR(Shade(Round(160 * FLevel) + 32));
        // The second pass fades out over the first, which leaves the bar brightest at both ends of
        // the gradient and dimmest half-way.
        for (const auto& [from, to] : {std::pair(ToABGR(FColor), lit), {lit, lit.WithAlpha(0)}}) {
            FBitmap.SetRendererGradient(from, to, 0, gsPlain, ptFill);
            FRenderer.Rectangle(bar.Left, bar.Top, bar.Right, bar.Bottom);
        }
    }

    TDIB& FBitmap;
    TPathRenderer& FRenderer;
    const TCheckLed& FLed;
    const TRectF FRect;
    const TPointF FCentre;
    const float FLine;
    const int FWeight; ///< The level in 256ths.
    const float FLevel;
    const TColor FColor;
    const float FRadius;
    const float FBezel;
    const float FInner;
};

} // namespace

// An empty rectangle must not reach the painter: without height the radius is 0, and taking the
// bezel off makes `FInner` negative.
void PaintCheckLed(TDIB& bitmap, const TRect& rect, const TCheckLed& led, int fxLevel, const TDispMetrics& metrics) {
    if (!rect.IsEmpty()) TLedPainter(bitmap, rect, led, fxLevel, metrics).Paint();
}

} // namespace kestrin
