// The classic fader cap: a band between an upper and a lower bevel.

#include "controls/sliders/painting/SliderPainting.h"

namespace kestrin {
namespace {

/// The outline of one bevel. `End` is the y of the cap's end, and `Band` that of the band's edge.
struct TBevel {
    // In the upper bevel `End` lies above `Band`, in the lower one below it. FillBevel takes its
    // direction from that order, so one outline serves both, while `Corner` and `Pinch` are plain
    // distances in either case.
    float Left, Right, End, Band;
    TPointF Corner;
    float Pinch;        ///< How far in the sides have come at the band.
    float ControlInset; ///< How soon they start to.
};

class TCapHandlePainter {
public:
    explicit TCapHandlePainter(const TSliderPainting& slider);

    // The body goes first because its dark sides lie under the bevels, and its band is painted a
    // pixel too tall at both ends for the bevels to cover. The pointer goes last, since it crosses
    // the finished band and in some styles the full width of the body.
    void Paint() const {
        PaintBody();
        PaintUpperBevel();
        PaintLowerBevel();
        PaintPointer();
    }

private:
    void PaintBody() const;
    void PaintUpperBevel() const;
    void PaintLowerBevel() const;
    void PaintPointer() const;
    void PaintOpening() const;
    void PaintGrid() const;
    void PaintHoles() const;

    void TraceRounded(const TRectF& r, float across, float along) const;
    void FillBevel(const TBevel& bevel) const;
    /// A gradient that spreads from the middle of a bevel's end.
    TGradientColors FromEnd(const TBevel& bevel, float reach) const;
    /// The band with its edge lines.
    float BandHeight() const { return FBand.Height() + FEdge; }

    // This must stay the first data member: the initialisers below read through it, and members
    // are initialised in the order they are declared. `FEdge` needs `FThin` before it in the same
    // way.
    const TSliderPainting& FSlider;
    const TVectorPen& FPen = FSlider.Pen;
    const TSliderStyle& FStyle = FSlider.Style;
    const float FX = FSlider.FX;
    const float FThin = FSlider.Thin;
    const float FEdge = std::max(FThin, 1.2f); ///< The light line round a bevel.
    float FPinch, FBorder;
    TPointF FCorner;
    TRectF FCap;    ///< The handle, squeezed by the highlight.
    TRectF FBody;   ///< Its dark sides.
    TRectF FBevels; ///< Round both bevels.
    TRectF FBand;
};

TCapHandlePainter::TCapHandlePainter(const TSliderPainting& slider) : FSlider(slider) {
    const TRectF& handle = slider.Handle;
    const float width = handle.Width(), height = handle.Height(), line = slider.LineWidth;
    // The highlight widens the border and lowers the band's height, except on the chromed cap. At
    // a width of 40 and an `FX` of 1, `FBorder` grows by 2.
    const float swell = FStyle.HandleStyle == VSH_ClassicChromed ? 0 : FX;
    const float opening = FStyle.PointerStyle == VSP_Opening || FStyle.PointerStyle == VSP_Opening2 ? FX * line : 0;
    FPinch = std::max(0.0f, float(Round(width * FStyle.HandlePinch)) - 0.5f);
    FBorder = float(Round(width * FStyle.HandleBorder)) - 0.1f + swell * float(Round(width * 0.05f));
    // Only the ends move in. At a height of 60 and an `FX` of 1 each comes in by 3 pixels, or by 2
    // if an opening pointer gives back a line of 1. `FBody` and `FBevels` are derived from this
    // and follow.
    FCap = handle.Inflated(0, opening - FX * float(Round(height * 0.05f)));
    FBody = FCap.Inflated(-line - std::min(FBorder, 0.5f), slider.Scene.Metrics.ScaleF(0.5f) - line);
    FBevels = FCap.Inflated(-FBorder - line, -line);
    FCorner.Y = std::min(width, height) * FStyle.HandleCornerSize;
    // The bevels' edges add `FEdge / 2` to this corner, so the limit lets two corners meet in the
    // middle at most. Without it the end line of a narrow cap would run backwards.
    FCorner.X = std::min(FCorner.Y * FStyle.HandleCornerAspect, (FBevels.Width() - FEdge) / 2);
    // Measured from the handle and not from the squeezed `FCap`. With a height of 60 and a
    // `HandleMiddle` of 0.8 it is 24, which leaves a band of 12; at full highlight it is 25 and
    // the band 10, or 23 and 14 with an opening and a line of 1.
    const float bevel = float(Round(height * FStyle.HandleMiddle / 2)) + swell - 2 * opening;
    FBand = {FBevels.Left + FPinch, handle.Top + bevel, FBevels.Right - FPinch, handle.Bottom - bevel};
}

// Only traces the path, clockwise from the left side; the caller fills it. The clamps keep
// opposite corners from crossing on a small rectangle. A curve with its control point in the
// corner is fuller than an arc: with corners of 8 it passes 2 pixels from both sides, where a
// circle would pass at 2.3.
void TCapHandlePainter::TraceRounded(const TRectF& r, float across, float along) const {
    across = Clamp(across, 0, r.Width() / 2);
    along = Clamp(along, 0, r.Height() / 2);
    FPen.Start({r.Left, r.Top + along});
    FPen.QuadTo(r.TopLeft(), {r.Left + across, r.Top});
    FPen.LineTo({r.Right - across, r.Top});
    FPen.QuadTo({r.Right, r.Top}, {r.Right, r.Top + along});
    FPen.LineTo({r.Right, r.Bottom - along});
    FPen.QuadTo(r.BottomRight(), {r.Right - across, r.Bottom});
    FPen.LineTo({r.Left + across, r.Bottom});
    FPen.QuadTo({r.Left, r.Bottom}, {r.Left, r.Bottom - along});
}

void TCapHandlePainter::PaintBody() const {
    const float scale = FSlider.Scene.Metrics.ScaleFactor();
    // The body reaches past the bevels by about the border, so its corners must be larger for the
    // dark rim to keep its width round them. The shadow's are larger still.
    const float shadowCorner = FBorder + 2 * scale, bodyCorner = FBorder + scale / 2;
    TraceRounded({FCap.Left + scale / 3, FCap.Top, FCap.Right - scale / 3, FCap.Bottom + FSlider.Shadow - 0.3f},
                 FCorner.X * 1.25f + shadowCorner, FCorner.Y * 1.25f + shadowCorner);
    FPen.Fill(DropShadowColor);

    TraceRounded(FBody, FCorner.X * 1.2f + bodyCorner, FCorner.Y * 1.2f + bodyCorner);
    FSlider.Shade(FPen.Vertical(FBody.Top, FBody.Bottom), 0, -48, -0.5f);
    FPen.Fill();

    const bool chromed = FStyle.HandleStyle == VSH_ClassicChromed;
    FSlider.Shade(FPen.Vertical(FBand.Top, FBand.Bottom), chromed ? 60 : 56, chromed ? 24 : -8);
    FPen.Box(FBand.Inflated(0, 1));
}

void TCapHandlePainter::FillBevel(const TBevel& b) const {
    // Steps from the end towards the band, whichever way that is. With a corner of 6, an end at 10
    // and a band at 30 give 16, and an end at 50 and a band at 32 give 44.
    const float shoulder = b.End + std::copysign(b.Corner.Y, b.Band - b.End);
    FPen.Start({b.Left, shoulder});
    FPen.QuadTo({b.Left, b.End}, {b.Left + b.Corner.X, b.End});
    FPen.LineTo({b.Right - b.Corner.X, b.End});
    FPen.QuadTo({b.Right, b.End}, {b.Right, shoulder});
    // The control point lies at the band's height, so a side leaves the shoulder almost straight
    // and bends in only near the band. With a `ControlInset` of 0 it starts exactly vertical.
    FPen.QuadTo({b.Right - b.ControlInset, b.Band}, {b.Right - b.Pinch, b.Band});
    FPen.LineTo({b.Left + b.Pinch, b.Band});
    FPen.QuadTo({b.Left + b.ControlInset, b.Band}, {b.Left, shoulder});
    FPen.Fill();
}

TGradientColors TCapHandlePainter::FromEnd(const TBevel& bevel, float reach) const {
    // The lower limit keeps the division below finite when the bevel has no height. Radius times
    // ratio is always the bevel's width, so a flat bevel gets a wider ratio: 30 wide and 12 high
    // gives 2.5.
    const float radius = std::max(std::abs(reach - bevel.End), 0.1f);
    return FPen.Radial({(bevel.Left + bevel.Right) / 2, bevel.End}, radius, (bevel.Right - bevel.Left) / radius);
}

/// Each bevel is painted twice, the second time a line smaller, which leaves a light edge.
void TCapHandlePainter::PaintUpperBevel() const {
    const float half = FEdge / 2, band = FBand.Top - half;
    const auto less = [&](float size) { return std::max(size - FEdge, 0.0f); };
    const TBevel edge{FBevels.Left,  FBevels.Right, FBevels.Top, FBand.Top, FCorner + TPointF{half, half},
                      FPinch + half, half};
    // With an `FEdge` of 1.2 and an `FPinch` of 3.5 the edge is pinched by 4.1 and the face by
    // 2.9. Both then stand 4.1 in from the left at their bands, so the light line thins out down
    // the sides but keeps its full height along the band.
    const TBevel face{edge.Left + FEdge,
                      edge.Right - FEdge,
                      edge.End + FEdge,
                      edge.Band - FEdge,
                      {less(FCorner.X), less(FCorner.Y)},
                      less(edge.Pinch),
                      0};
    const auto down = [&](float pinchShare) { return FPen.Vertical(edge.End, band - edge.Pinch * pinchShare); };
    // Each case has to fill the edge and then leave the face's gradient set, because the fill
    // after the switch uses whatever was set last.
    switch (FStyle.HandleStyle) {
    case VSH_ClassicAlt:
        FSlider.Shade(down(0.8f), 60, 84, 1);
        FillBevel(edge);
        FromEnd(face, face.Band - 0.8f * face.Pinch).Ramp(FSlider.HandleColor, 16, 80 * FSlider.Light, 0.5f);
        break;
    case VSH_ClassicChromed:
        FSlider.Shade(down(0), 60, 80);
        FillBevel(edge);
        down(0).Fade3(FSlider.Shade(-16), FSlider.Shade(88), FSlider.Shade(8), -0.1f, 0.1f);
        break;
    default:
        FSlider.Shade(down(1 / 3.0f), 48, 92);
        FillBevel(edge);
        FSlider.Shade(down(1 / 3.0f), 5, 80);
    }
    FillBevel(face);
}

void TCapHandlePainter::PaintLowerBevel() const {
    const float half = FEdge / 2, band = FBand.Bottom + half;
    const TBevel edge{FBevels.Left,  FBevels.Right, FBevels.Bottom, FBand.Bottom, FCorner + TPointF{half, half},
                      FPinch + half, FEdge};
    // Unlike the upper face this one keeps the edge's corner unreduced, which leaves the light
    // line thicker round the bottom corners.
    const TBevel face{edge.Left + FEdge,
                      edge.Right - FEdge,
                      edge.End - FEdge,
                      edge.Band + FEdge,
                      edge.Corner,
                      std::max(edge.Pinch - FEdge, 0.0f),
                      0};
    // Runs from the bottom upwards, so the first shade belongs to the cap's end and the second to
    // the band, as in the upper bevel.
    const auto up = [&](float pinchShare) {
        return FPen.Vertical(edge.End - 0.5f, band + edge.Pinch * pinchShare + 0.5f);
    };
    switch (FStyle.HandleStyle) {
    case VSH_ClassicAlt:
        FSlider.Shade(up(0.8f), 24, -64);
        FillBevel(edge);
        FSlider.Shade(FromEnd(face, band + 0.8f * face.Pinch), 24, -96, 0.5f);
        break;
    case VSH_ClassicChromed:
        FSlider.Shade(up(0), 96, -20, -1);
        FillBevel(edge);
        up(0).Fade3(FSlider.Shade(64), FSlider.Shade(-16), FSlider.Shade(-96), 0.2f, -0.4f);
        break;
    default:
        FSlider.Shade(up(1 / 3.0f), 22, -64);
        FillBevel(edge);
        FSlider.Shade(up(1 / 3.0f), -5, -89);
    }
    FillBevel(face);
}

void TCapHandlePainter::PaintPointer() const {
    // Lines stretch halfway into the pinch on both sides, so that they end on the bevels' slant
    // and not short at the band's edge.
    const float left = FBand.Left, right = FBand.Right, width = FBand.Width(), overhang = FPinch / 2;
    const auto extra = float(std::min(Round(FBand.Height() * 0.1f), FSlider.Scene.Metrics.UnitSize()));
    switch (FStyle.PointerStyle) {
    case VSP_CarvedLine: FSlider.CarvedLine(left - overhang, right + overhang); break;
    case VSP_FullCarvedLine: FSlider.CarvedLine(FBody.Left, FBody.Right); break;
    case VSP_CarvedLine2: FSlider.EmbossedLine(left - overhang, right + overhang); break;
    case VSP_Band: FSlider.Band(left + 0.12f * width, right - 0.12f * width, extra, 0xE0, 0x78, -0.5f); break;
    case VSP_FullBand: FSlider.Band(FBody.Left, FBody.Right, extra, 0xE0, 0x78, -0.5f); break;
    case VSP_Opening:
    case VSP_Opening2: PaintOpening(); break;
    case VSP_SideDots:
        FSlider.CarvedLine(left - overhang / 2, left + 0.1f * width);
        FSlider.CarvedLine(right - 0.1f * width, right + overhang / 2);
        break;
    case VSP_Grid: PaintGrid(); break;
    case VSP_Holes: PaintHoles(); break;
    case VSP_ColorLine:
        FSlider.ColorLineBed(left - overhang, right + overhang);
        FSlider.ColorLine(left, right);
        break;
    default: break;
    }
}

/// A slot that opens with the highlight and lets the fill colour shine through.
void TCapHandlePainter::PaintOpening() const {
    // Half the slot's height. With a thin line of 1 and a band height of 15.2 it grows from 0.75
    // at rest to 1.75 at an `FX` of 1. Band adds its extra on both sides of a thin line, hence the
    // `FThin / 2` taken off below.
    const float half = 0.75f * FThin + FX * std::max(BandHeight() * 0.1f - FThin, FThin),
                y = FSlider.LineTop() + FThin / 2;
    FSlider.Band(FBody.Left, FBody.Right, half - FThin / 2, 0xA0, 0x80, 0);
    if (FX <= 0) return;
    const auto glow = [&](float radius, float centreY, float curve, TBlendMode mode) {
        FPen.Radial({FBody.Center().X, centreY}, radius, FBody.Width() / 2 / radius)
            .Fade(FSlider.FillColor.WithAlpha(Round(FX * 255)), FSlider.FillColor.WithAlpha(0), curve);
        FPen.Box({FBody.Left, y - radius, FBody.Right, y + radius}, mode);
    };
    // This glow reaches well past the slot and tints the handle around it; the second stays within
    // the slot, at 0.7 of its half height.
    if (FStyle.PointerStyle == VSP_Opening2) glow(4.2f * half, y + FThin / 2, -0.4f, bmHardLight);
    glow(0.7f * half, y, 0, bmScreen);
}

void TCapHandlePainter::PaintGrid() const {
    // Adding `2 * FX` makes up for what the highlight takes from the band on caps that swell, so
    // the number of stripes does not jump during the fade. A band height of 13.2 with thin lines
    // of 1 gives 3 stripes.
    const int count = Round((BandHeight() + 2 * FX + 0.25f) / (4 * FThin));
    const TRectF span = FBand.Inflated(-0.1f * FBand.Width(), 0);
    const auto stripe = [&](TPixelOp op, float top, float height, float strength) {
        const TPixelOpScope scope(FPen.Bitmap, op);
        FPen.Bitmap.FillRectFrac({span.Left, top, span.Right, top + height},
                                 ColorAddValue(TARGB(), Round(strength * FSlider.Light)));
    };
    for (int i = 0; i < count; ++i) {
        // Stripes lie two thin lines apart and symmetrical about the middle one: three of them
        // start at -2, 0 and 2 thin lines, four at -3, -1, 1 and 3.
        const float top = FSlider.LineTop() + FThin * float(1 - count + 2 * i);
        stripe(pxSubtract, top, FThin, 48);
        stripe(pxAdd, top + FThin, 1, 16);
    }
}

void TCapHandlePainter::PaintHoles() const {
    const float pitch = FBand.Width() * 0.28f, radius = 0.35f * pitch;
    for (const float offset : {-pitch, 0.0f, pitch}) {
        const TPointF centre{FBand.Center().X + offset, FSlider.LineTop() + FThin / 2};
        // The centre is raised by half a radius and the gradient is 1.5 radii long, so it ends
        // exactly at the hole's lowest point: dark at the top, light on the lower rim.
        FSlider.Shade(FPen.Radial({centre.X, centre.Y - radius / 2}, 1.5f * radius), -48, 80, 0.4f);
        FPen.Circle(centre, radius);
        FPen.Fill();
    }
}

} // namespace

void PaintCapHandle(const TSliderPainting& slider) {
    TCapHandlePainter(slider).Paint();
}

} // namespace kestrin
