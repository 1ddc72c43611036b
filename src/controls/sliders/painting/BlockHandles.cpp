// Slider handles that are a bevelled block, or a pointed tab.

#include "controls/sliders/painting/SliderPainting.h"

namespace kestrin {
namespace {

// Paints one handle in layers, from back to front. The constructor divides the block into a face
// and the bevels around it, and the painting methods only read that division. It holds references
// into the TSliderPainting it is given, which therefore has to outlive it.
class TBlockHandlePainter {
public:
    explicit TBlockHandlePainter(const TSliderPainting& slider);
    void Paint() const;

private:
    void PaintShadow() const;
    void PaintTab() const;
    void PaintFace() const;
    void PaintReflection(const TRailFill& fill, float end, float faceEdge, float reach) const;
    void PaintSide(float outer, float inner, float bulge) const;
    void PaintEdgeLight() const;
    void PaintPointerAcross() const;
    void PaintPointerUpright() const;

    // Has to stay ahead of the members below: their initialisers read it, and they run in order of
    // declaration.
    const TSliderPainting& FSlider;
    const TVectorPen& FPen = FSlider.Pen;
    const TSliderStyle& FStyle = FSlider.Style;
    const TRectF& FBlock = FSlider.Handle;
    const bool FHorizontal = FSlider.Geometry.Horizontal;
    const bool FFlat = FStyle.HandleStyle == VSH_Flat;
    const bool FTab = FStyle.HandleStyle == VSH_PointUp;
    const float FThin = FSlider.Thin;
    const float FUnit = float(FSlider.Scene.Metrics.UnitSize());
    float FSideWidth;
    float FBulge; ///< How far the hollow of a mixer's face reaches into its sides.
    TRectF FFace;
};

TBlockHandlePainter::TBlockHandlePainter(const TSliderPainting& slider) : FSlider(slider) {
    // The effect level widens the sides of an upright slider's handle, but the ends of a
    // horizontal one's.
    const auto swell = [&](float size) { return slider.FX * float(Round(size * 0.05f)); };
    FSideWidth = float(Round(FBlock.Width() * FStyle.HandlePinch)) + (FHorizontal ? 0 : swell(FBlock.Width()));
    const float endHeight =
        float(Round(FBlock.Height() * FStyle.HandleMiddle / 2)) + (FHorizontal ? swell(FBlock.Height()) : 0);
    // A block of 40 by 20 with a HandlePinch of 0.1 and a HandleMiddle of 0.6 gets sides 4 wide
    // and ends 6 high, which leaves a face of 32 by 8. At an FX of 1 the upright sides become 6
    // wide.
    FFace = FBlock.Inflated(-FSideWidth, -endHeight);
    FBulge = FFlat ? 0 : FSideWidth * FStyle.HandleBorder;
}

void TBlockHandlePainter::Paint() const {
    PaintShadow();
    FTab ? PaintTab() : PaintFace();
    // The last argument is the length of fill that shows beyond that end of the block; it is
    // negative where the fill stops behind the handle, and PaintReflection then draws nothing. The
    // sides are painted later and cover what spills onto them.
    if (const auto& fill = FSlider.RailFill; fill && !FHorizontal && FSlider.Scene.VectorOptions.Has(vwReflection)) {
        PaintReflection(*fill, FBlock.Top, FFace.Top, FBlock.Top - fill->Rect.Top);
        PaintReflection(*fill, FBlock.Bottom, FFace.Bottom, fill->Rect.Bottom - FBlock.Bottom);
    }
    if (!FTab) {
        PaintSide(FBlock.Left, FFace.Left, -FBulge);
        PaintSide(FBlock.Right, FFace.Right, FBulge);
        PaintEdgeLight();
    }
    FHorizontal ? PaintPointerUpright() : PaintPointerAcross();
}

void TBlockHandlePainter::PaintShadow() const {
    // The cap at half the width keeps the two lower corners from crossing when the sides are wide.
    // A block 40 wide with sides of 4 has an inset of 12 and a bend of 8.
    const float width = FBlock.Width(), inset = std::min(width / 2, FSideWidth + 0.2f * width),
                bend = inset - 0.1f * width;
    const float left = FBlock.Left, right = FBlock.Right, top = FBlock.Bottom, bottom = top + FSlider.Shadow;
    FPen.Start({left, top});
    FPen.LineTo({right, top});
    FPen.Path.CurveTo(right - bend, bottom, right - bend, bottom, right - inset, bottom);
    FPen.LineTo({left + inset, bottom});
    FPen.Path.CurveTo(left + bend, bottom, left + bend, bottom, left, top);
    FPen.Fill(DropShadowColor);
}

void TBlockHandlePainter::PaintTab() const {
    const TRectF r = FBlock.Inflated(-2 * FUnit);
    // The tab runs straight up from its base to here, then narrows to a point one pixel below the
    // block's top.
    const float shoulder = FBlock.Top + 0.4f * FBlock.Height();
    FPen.Polygon(
        {{r.Left, r.Bottom}, {r.Left, shoulder}, {r.Center().X, FBlock.Top + 1}, {r.Right, shoulder}, r.BottomRight()});
    FPen.Vertical(FBlock.Top, FBlock.Bottom).Ramp(FSlider.HandleColor, -4, -52);
    FPen.Fill();
    FPen.Stroke(Shaded(FSlider.HandleColor, -16), FSlider.LineWidth);
}

void TBlockHandlePainter::PaintFace() const {
    FSlider.Shade(FPen.Vertical(FBlock.Top, FFace.Top), 8, FFlat ? 104 : 96, FFlat ? 0 : -0.4f);
    // Reaches one pixel into the face, as the lower end does, so no gap shows between the bands;
    // the face is painted over both.
    FPen.Box({FBlock.Left, FBlock.Top, FBlock.Right, FFace.Top + 1});
    FSlider.Shade(FPen.Vertical(FFace.Bottom, FBlock.Bottom), -24, -80, 0.25f);
    FPen.Box({FBlock.Left, FFace.Bottom - 1, FBlock.Right, FBlock.Bottom});
    if (FFlat) return FPen.Box(FFace.Inflated(1, 0).Clipped(FBlock), FSlider.Shade(48));
    FSlider.Shade(FPen.Vertical(FFace.Top, FFace.Bottom), -16, 48, 0.8f);
    // Spans the whole block and not just FFace, because the curved edges that PaintSide draws
    // leave some of the face showing beyond it.
    FPen.Box({FBlock.Left, FFace.Top, FBlock.Right, FFace.Bottom});
}

/// Mirrors, in the bevel at one end, the `reach` pixels of fill that show beyond it.
void TBlockHandlePainter::PaintReflection(const TRailFill& fill, float end, float faceEdge, float reach) const {
    // A reflection can't be longer than the bevel it lies in.
    reach = std::min(reach, std::abs(faceEdge - end));
    if (reach <= 0) return;
    // Takes its direction from the face, so one path serves both ends: from an end at 100 with the
    // face at 106, 4 inwards is 104; from 120 with the face at 114, it is 116.
    const auto inward = [&](float distance) { return end + std::copysign(distance, faceEdge - end); };
    FPen.Start({fill.Rect.Left, end});
    FPen.LineTo({fill.Rect.Right, end});
    FPen.LineTo({fill.Rect.Right, inward(reach)});
    FPen.QuadTo({fill.Rect.Center().X, inward(reach + fill.Cap)}, {fill.Rect.Left, inward(reach)});
    FPen.Vertical(end, faceEdge).Fade(FSlider.FillColor.WithAlpha(0x40), FSlider.FillColor.WithAlpha(0), -0.5f);
    FPen.Fill();
}

void TBlockHandlePainter::PaintSide(float outer, float inner, float bulge) const {
    FSlider.Shade(FPen.Linear({outer, FBlock.Bottom}, {inner, FBlock.Top}), FFlat ? -32 : -24, FFlat ? 8 : 24);
    FPen.Start({outer, FBlock.Top});
    FPen.LineTo({inner, FFace.Top});
    // A quadratic curve gets halfway to its control point, hence the doubling: a bulge of 1 moves
    // the middle of the edge by 1. The left side passes it negative, so both edges bend away from
    // the face. At 0 the edge is straight.
    FPen.QuadTo({inner + 2 * bulge, FFace.Center().Y}, {inner, FFace.Bottom});
    FPen.LineTo({outer, FBlock.Bottom});
    FPen.Fill();
}

void TBlockHandlePainter::PaintEdgeLight() const {
    const float line = FSlider.LineWidth;
    FPen.Start(FBlock.TopLeft());
    FPen.LineTo({FFace.Left + line, FFace.Top - line});
    FPen.LineTo({FFace.Right - line, FFace.Top - line});
    FPen.LineTo({FBlock.Right, FBlock.Top});
    FPen.LineTo({FFace.Right, FFace.Top});
    // Extends the outline down both sides of the face as slivers, one pixel wide at the top and
    // tapering to nothing at the bottom.
    if (FFlat) {
        FPen.LineTo(FFace.BottomRight());
        FPen.LineTo({FFace.Right - 1, FFace.Top});
        FPen.LineTo({FFace.Left + 1, FFace.Top});
        FPen.LineTo({FFace.Left, FFace.Bottom});
    }
    FPen.LineTo(FFace.TopLeft());
    FPen.Fill(OpaqueWhite.WithAlpha(0x1A));
    if (!FFlat) FPen.Box({FFace.Left, FFace.Bottom - 1, FFace.Right, FFace.Bottom}, OpaqueWhite.WithAlpha(0x10));
}

void TBlockHandlePainter::PaintPointerAcross() const {
    // At mid-height the face is wider than FFace by FBulge on both sides, so the line is
    // lengthened to meet the curved edges.
    const float growth = FTab ? FSlider.Shadow : FBulge, left = FFace.Left - growth, right = FFace.Right + growth;
    // Limited by the side's width, so that the overhang never leaves the block.
    const float overhang = std::min(FSideWidth, 2 * FThin), dot = (right - left) * 0.1f;
    switch (FStyle.PointerStyle) {
    case VSP_CarvedLine: FSlider.CarvedLine(left - overhang, right + overhang, 0x30); break;
    case VSP_CarvedLine2: FSlider.EmbossedLine(left - overhang, right + overhang, 128); break;
    case VSP_FullCarvedLine: {
        const TRectF line{FBlock.Left + overhang / 2, FSlider.LineTop(), FBlock.Right - overhang / 2,
                          FSlider.LineTop() + FThin};
        // A dark row above the tinted line gives it depth; the coloured part is then laid over its
        // middle.
        FPen.Box({line.Left, line.Top - 1, line.Right, line.Top}, Black(0x80));
        FPen.Box(line, FSlider.FillColor.WithAlpha(0x80));
        FSlider.ColorLine(left, right);
        break;
    }
    case VSP_SideDots:
        FSlider.CarvedLine(left - overhang, left + dot, 0x30);
        FSlider.CarvedLine(right - dot, right + overhang, 0x30);
        break;
    case VSP_ColorLine: FSlider.ColorLine(left, right); break;
    default: break;
    }
}

void TBlockHandlePainter::PaintPointerUpright() const {
    // Has no width of its own; Inflated gives it some. The tab's line is 2 * FThin wide and runs 2
    // units past the face at both ends, while the bevelled block's is FThin wide and stops a unit
    // short. A flat handle gets no line for VSP_ColorLine.
    const TRectF middle{FFace.Center().X, FFace.Top, FFace.Center().X, FFace.Bottom};
    if (FStyle.PointerStyle == VSP_FullCarvedLine) {
        const TRectF line{FSlider.LineLeft(), FFace.Top, FSlider.LineLeft() + FThin, FFace.Bottom};
        FPen.Box(line.Inflated(0.1f * FThin, 2 * FThin), Shaded(FSlider.HandleColor, -48));
    } else if (FStyle.PointerStyle == VSP_ColorLine && FTab) {
        FPen.Box(middle.Inflated(FThin, 2 * FUnit), Black(255));
    } else if (FStyle.PointerStyle == VSP_ColorLine && !FFlat) {
        FPen.Box(middle.Inflated(FThin / 2, -FUnit), FSlider.FillColor);
    }
}

} // namespace

void PaintBlockHandle(const TSliderPainting& slider) {
    TBlockHandlePainter(slider).Paint();
}

} // namespace kestrin
