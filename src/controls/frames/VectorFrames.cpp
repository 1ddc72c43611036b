// Draws the vector styles, in the colours that `TFrameLook` has chosen.
#include "controls/frames/FrameLook.h"
#include "graphics/bitmap/DIB.h"
#include "graphics/paths/VectorRenderer.h"

namespace kestrin {
namespace {

/// A gradient between two shades of one colour.
struct TRamp {
    // Both ends are offsets from a base colour and reach the renderer as they are, so `Factor`
    // must already be in them where it applies.
    float From = 0;
    float To = 0;
    float Curve = 0;
    TGradientShape Shape = gsPlain;
};

// Takes a copy, so the caller's rectangle is left alone. The corners are measured after the border
// and one line are off, then that line is given back. A fully rounded frame of 100 by 20 with a
// line and inset of 1 shrinks to a height of 16, loses 2 to its corners and ends 3 from the left.
TRectF ContentOf(TBtnFrameShape shape, float inset) {
    const float line = shape.Metrics->LineWidthF();
    shape.Rect = shape.Rect.Inflated(-(line + inset));
    shape.ShrinkToContent();
    return shape.Rect.Inflated(line);
}

// Paints one frame. The outline is put into the renderer once, and shadow, border, rim and fill
// are strokes and fills of that same path, from the outside in. Shape, look and bitmap are held by
// reference and must outlive the painter.
class TFramePainter {
public:
    TFramePainter(const TBtnFrameShape& shape, const TFrameLook& look, const TRectF& content, TDIB& bitmap)
        : FShape(shape), FLook(look), FBitmap(bitmap), FRenderer(bitmap.GetRenderer()),
          FOutline(shape.Rect.Inflated(-(look.RimWidth + look.Inset))), FContent(content),
          FLine(shape.Metrics->LineWidthF()), FLevel(shape.Level) {}

    void Paint() {
        // A prebuilt outline is already in the renderer, so it is neither tested nor built again.
        if (FShape.Corners != PrebuiltOutline) {
            if (FOutline.IsEmpty()) return;
            ShapeIn(FOutline).AddToPath(FBitmap);
        }
        if (FLook.Border) PaintBorder(*FLook.Border);
        if (FLook.RimWidth == 0)
            PaintBareFace();
        else
            PaintRimmedFace();
        // The renderer belongs to the bitmap and is used again, so a mitred join must not carry
        // over into later drawing.
        FRenderer.SetJoinMode(ljRound);
    }

private:
    bool Has(TQuickBorderFlag flag) const { return FShape.BorderStyleEx.Has(flag); }
    bool IsCombo() const { return FShape.Style == FS_SoberCombo || FShape.Style == FS_DistinctArrow; }
    TABGR Shade(float amount) const { return ColorAddValue(FLook.Face, Round(amount)); }

    TBtnFrameShape ShapeIn(const TRectF& rect) const {
        TBtnFrameShape shape = FShape;
        shape.Rect = rect;
        return shape;
    }

    // `outset` counts from the outline, where the rim begins, so a band outside the rim has to add
    // `RimWidth`.
    void StrokeBand(double outset, double thickness) {
        FRenderer.SetLineWidthEx(outset, thickness);
        FRenderer.Render(rmStroke);
    }

    // Paints

    void SetRamp(TPaint paint, TABGR color, const TRamp& ramp) {
        FBitmap.SetRendererAlphaRamp(color, ramp.From, ramp.To, ramp.Curve, ramp.Shape, paint);
    }

    /// The ellipse through the corners of `rect`; `fromLeft` starts it at the left edge, twice as wide.
    void SetRadial(TPaint paint, const TRectF& rect, bool fromLeft = false) {
        // An ellipse through the corners of a box is the square root of 2 larger than the one
        // inside it: half sides of 40 and 10 give radii of about 56.6 and 14.1. Half the rim's
        // width comes off first.
        const double rx = (rect.Width() - FLook.RimWidth) / 2, ry = (rect.Height() - FLook.RimWidth) / 2;
        const TPointF centre = rect.Center();
        // The gradient has one radius and a ratio for the other axis. A height of zero would
        // divide by zero, hence the 1.
        FRenderer.SetRadialGradient(fromLeft ? rect.Left : centre.X, centre.Y, ry * std::numbers::sqrt2, 0,
                                    ry == 0 ? 1 : rx / ry * (fromLeft ? 2 : 1), paint);
    }

    void SetBorderPaint(std::optional<TABGR> top, TABGR bottom, float curve = 0, TGradientShape shape = gsPlain) {
        if (!top) return FRenderer.SetLineColor(bottom);
        // The gradient spans the whole frame and not the outline, because the border lies outside
        // the rim.
        const TRectF& rect = FShape.Rect;
        FRenderer.SetLinearGradient(rect.Left, rect.Top, rect.Left, rect.Bottom, ptLine);
        FBitmap.SetRendererGradient(*top, bottom, curve, shape, ptLine);
    }

    // The border

    void PaintBorder(TFrameBorder border) {
        // `border` is a copy, since `PaintShadow` may lighten its colour. The outer line or shadow
        // goes first, so that the border proper covers its inner part.
        if (Has(bsxDoubleOutline)) {
            FRenderer.SetLineColor(ColorAddLuma(border.Base, 120).WithAlpha(255));
            StrokeBand(border.Reach + FLook.RimWidth, border.Reach + 4 + SeamOverlap);
        } else {
            if (border.Shadow > 0) PaintShadow(border);
            if (Has(bsxMiter)) FRenderer.SetJoinMode(ljMiter);
        }

        // A combo with a raised level has a border that runs from its own colour into a dark shade
        // of the face.
        if (IsCombo() && FLevel > 0)
            SetBorderPaint(border.Color, Shade(-48 * FLook.Factor), 1, gsExponential);
        else
            SetBorderPaint(border.TopColor, border.Color);
        StrokeBand(FLine + FLook.RimWidth, FLine + SeamOverlap);
    }

    /// Leaves a translucent border lighter, because it will lie on its own shadow.
    void PaintShadow(TFrameBorder& border) {
        // An alpha of 60 becomes 22 here. The border itself drops to 45 only after the shadow has
        // used the full value.
        const auto faint = [](TABGR color) { return color.WithAlpha(3 * color.A() / 8); };
        SetBorderPaint(border.TopColor ? std::optional(faint(*border.TopColor)) : std::nullopt, faint(border.Color));
        FRenderer.Translate(0, border.Shadow);
        StrokeBand(border.Reach + FLook.RimWidth, border.Reach + border.Shadow + SeamOverlap);
        // Puts the origin back after the shift; the border and face drawn next would otherwise sit
        // lower too.
        FBitmap.SyncRendererOrigin();
        if (border.Color.A() < 255) border.Color = border.Color.WithAlpha(3 * border.Color.A() / 4);
    }

    // The face

    void PaintBareFace() {
        if (FShape.Style == FS_TitleBar) {
            SetRadial(ptFill, FContent);
            // At level 0 both ends are -24 and the bar is evenly dark. At level 1 it runs from 40
            // in the middle to 0, before `Factor`.
            SetRamp(ptFill, FLook.Face, {(64 * FLevel - 24) * FLook.Factor, (FLevel - 1) * 24 * FLook.Factor, 0.4f});
        } else {
            FRenderer.SetFillColor(FLook.Face);
        }
        FRenderer.Render(rmFill);
    }

    void PaintRimmedFace() {
        // The extra overlap reaches under the fill, which is painted later, so that no gap shows
        // between the two smooth edges.
        FRenderer.SetLineWidthEx(FLook.RimWidth, FLook.RimWidth + SeamOverlap);
        if (IsOutlineStyle(FShape.Style)) return PaintOutline();

        switch (FShape.Style) {
        case FS_Pad: return PaintPad(FContent, FLook.Face, FLevel);
        case FS_SoberCombo:
        case FS_DistinctArrow: return PaintModelled({9, 0, 0});
        case FS_SoberFlat:
        case FS_SoberLight:
        case FS_ColorBtn: return PaintFlat(FLook.Face, FLook.RimBottom);
        // The rim has a third of its shade at level 0 and five sixths at level 1.
        case FS_SoberGlass: return PaintFlat(FLook.Face.WithAlpha(0xC0), FLook.RimBottom * (FLevel / 2 + 1 / 3.0f));
        case FS_DigiWheel: return PaintDigiWheel();
        case FS_SoberSunken: return PaintSunken();
        case FS_Channel: return FLevel > 0 ? PaintPressed(-6.4f, -13.6f) : PaintModelled({5.4f, 0, 0});
        // The pads come last, because they give the renderer outlines of their own.
        case FS_Pad2Color: PaintModelled(SoberRelief); return PaintTwoPads();
        default: return FLevel > 0 ? PaintPressed(-4, -16) : PaintModelled(SoberRelief);
        }
    }

    /// The fill runs from `Depth` above its middle shade to as far below.
    struct TRelief {
        float Depth, RimCurve, FillCurve;
    };
    static constexpr TRelief SoberRelief{9, -0.2f, 0.1f};

    void PaintModelled(const TRelief& relief) {
        FRenderer.SetJoinMode(ljMiter);
        // For a raised frame with a `FillShade` of -5, the sober relief runs from 4 down to -14
        // before `Factor`.
        PaintTopToBottom(relief.RimCurve, FLook.FillShade + relief.Depth, FLook.FillShade - relief.Depth,
                         relief.FillCurve);
    }

    // A pressed fill has fixed shades and leaves `FillShade` out.
    void PaintPressed(float top, float bottom) { PaintTopToBottom(-0.1f, top, bottom, 0.2f); }

    void PaintTopToBottom(float rimCurve, float top, float bottom, float fillCurve) {
        // Half the rim is added above and below, so that rim and fill share one gradient that
        // reaches to the middle of the rim.
        const TRectF span = FOutline.Inflated(0, FLook.RimWidth / 2);
        for (const TPaint paint : {ptLine, ptFill})
            FRenderer.SetLinearGradient(span.Left, span.Top, span.Left, span.Bottom, paint);
        SetRamp(ptLine, FLook.Face, {FLook.RimTop, FLook.RimBottom, rimCurve});
        // The rim's shades were multiplied by `Factor` in `SetRim`, the fill's were not.
        SetRamp(ptFill, FLook.Face, {top * FLook.Factor, bottom * FLook.Factor, fillCurve});
        FRenderer.Render(rmStrokeThenFill);
    }

    void PaintFlat(TABGR fill, float rimShade) {
        FRenderer.SetFillColor(fill);
        FRenderer.SetLineColor(Shade(rimShade));
        PaintMitred();
    }

    void PaintMitred() {
        FRenderer.SetJoinMode(ljMiter);
        FRenderer.Render(rmStrokeThenFill);
    }

    void PaintSunken() {
        const float depth = -4 * FLevel * FLook.Factor;
        SetRadial(ptFill, FContent);
        // The middle is always 6 lighter than the edge: 6 and 0 at level 0, 2 and -4 at level 1,
        // all times `Factor`.
        SetRamp(ptFill, FLook.Face, {depth + 6 * FLook.Factor, depth, 0, gsEased});
        FRenderer.SetLineColor(Shade(depth + FLook.RimBottom));
        PaintMitred();
    }

    /// The middle of each edge lights up with the value.
    void PaintDigiWheel() {
        constexpr int RimEntry = 179; // Where the ellipse through the corners meets the edges.
        const float value = FShape.Value, rim = FLook.RimBottom;
        SetRadial(ptFill, FContent, true);
        SetRamp(ptFill, FLook.Face, {12 * value + 18, 0});
        if (value == 0) {
            FRenderer.SetLineColor(Shade(rim));
        } else {
            SetRadial(ptLine, FContent);
            // Moves from the plain rim shade to 16 at level 0, or 32 at level 1. The square makes
            // it start slowly: a value of 0.5 covers a quarter of the way.
            const float lit = rim + (16 * FLevel - rim + 16) * Sqr(value);
            FBitmap.SetRendererAlphaRampSplit(FLook.Face, lit, rim, RimEntry, -1.5f * value, ptLine);
        }
        PaintMitred();
    }

    /// The line draws in as the level rises.
    void PaintOutline() {
        const float shrink = FLevel * FLine;
        FRenderer.SetJoinMode(ljMiter);
        if (FShape.Style == FS_SoberOutlineFill) {
            // The strip beside the line takes the background's colour but the face's alpha, so
            // both fade together.
            FRenderer.SetLineColor(ToABGR(FShape.BackColor, FLook.Face.A()));
            StrokeBand(-shrink, -1);
        }
        FRenderer.SetLineColor(FLook.Face);
        // At level 1 the line lies one line width further in than at level 0.
        StrokeBand(FLook.RimWidth - shrink, FLook.RimWidth + SeamOverlap);
    }

    // Pads

    void PaintPad(const TRectF& rect, TABGR color, float glow) {
        // Taken from the pad's own colour and not from the look, as the two pads of a frame can
        // differ from its face.
        const float factor = ShadeFactor(color);
        // The glow lifts the inner shade from 56 to 188 for a double pad, from 32 to 204 for a
        // single one and from 32 to 64 otherwise. The fill below follows the frame's level
        // instead.
        const auto [inner, outer] = Has(bsxDouble) ? std::pair(132 * glow + 56, 26 * (1 - glow))
                                                   : std::pair((Has(bsxSingle) ? 172 : 32) * glow + 32, 11 * glow - 14);
        SetRadial(ptLine, rect);
        SetRadial(ptFill, rect);
        SetRamp(ptLine, color, {inner * factor, outer * factor, 0, gsEased});
        SetRamp(ptFill, color, {(24 * FLevel + 24) * factor, -6 * factor, 1 / 3.0f});
        FRenderer.Render(rmStrokeThenFill);
    }

    void PaintTwoPads() {
        const TRectF& frame = FShape.Rect;
        const int unit = FShape.Metrics->UnitSize(), row = Round((frame.Top + FContent.Bottom) * 0.5);
        const TRect groove{Round(FContent.Left + unit), row, Round(FContent.Right - 2 * unit), row + 1};
        // A dark row with a row of the plain face under it reads as a groove between the pads.
        FBitmap.FillRect(groove, ToARGB(Shade(-8)));
        FBitmap.FillRect(groove.Moved(0, 1), ToARGB(FLook.Face));

        const float middle = frame.Center().Y;
        // At level 1 only the upper pad is there and at level 0 only the lower one. In between
        // both are drawn, with glows that add up to 1: a level of 0.3 gives 0.7 above and 0.3
        // below.
        if (FLevel > 0) {
            TRectF upper = TRectF{frame.Left, frame.Top, frame.Right, middle}.Inflated(-(2 * FLine + FLook.Inset));
            upper.Bottom += 1.5f * FLine;
            PaintHalfPad(upper, bcTopLeft, bcBottomLeft, FShape.Color, 1 - FLevel);
            FRenderer.SetJoinMode(ljRound);
        }
        if (FLevel < 1) {
            TRectF lower = TRectF{frame.Left, middle - FLine - 1, frame.Right, frame.Bottom}.Inflated(-(2 + 2 * FLine));
            lower.Bottom += FLine / 2;
            PaintHalfPad(lower, bcBottomLeft, bcTopLeft, FShape.Color2, FLevel);
        }
    }

    void PaintHalfPad(const TRectF& rect, TBtnCorner outer, TBtnCorner inner, TColor color, float glow) {
        TBtnFrameShape pad = ShapeIn(rect);
        pad.Rect.Left -= FLine / 2;
        // The pad is shrunk before its corners are calculated, so the radii fit its final size. It
        // may leave nothing to draw.
        pad.ShrinkToContent();
        if (pad.Rect.IsEmpty()) return;

        TRoundRectShape outline = pad.CalcCorners();
        // A pad is about half as high as the frame, so a radius tied to its height is doubled to
        // follow the frame's corner. The left corner facing the other pad becomes square; the
        // right ones keep their shape.
        outline.RadiusX[outer] *= 2;
        outline.RadiusY[outer] *= 2;
        outline.RadiusX[inner] = outline.RadiusY[inner] = 0;
        outline.CornerKind[inner] = ckCut;
        // From here on the renderer works with the pad's outline, so the frame's own border, rim
        // and fill must be finished.
        BuildRoundRectPath(FRenderer, outline);
        PaintPad(pad.Rect, ToABGR(color), glow);
    }

    const TBtnFrameShape& FShape;
    const TFrameLook& FLook;
    TDIB& FBitmap;
    TPathRenderer& FRenderer;
    const TRectF FOutline; ///< Where the fill ends and the rim begins.
    const TRectF FContent;
    const float FLine;
    const float FLevel;
};

/// The darker field that sets the text of `FS_DistinctArrow` apart from its arrow.
void PaintTextField(const TBtnFrameShape& shape, TDIB& bitmap) {
    constexpr int ArrowWidth = 13;
    TRectF field = shape.Rect;
    field.Right -= shape.Metrics->Scale(ArrowWidth);
    // Both ends of the gradient get this colour, which makes the rounded field a flat one.
    const TARGB color = ColorAddValue(ToARGB(shape.Color), -16);
    if (!field.IsEmpty())
        bitmap.FillRoundRectGradient(Rounded(field), shape.Metrics->Scale(2), color, color, FullOpacity);
}

bool HasBlackFill(const TBtnFrameShape& shape) {
    // These styles never go through `ChooseBorder`, and the flag is ignored for them here as well.
    const bool ownBorder = shape.Style == FS_Pad || shape.Style == FS_TitleBar || IsOutlineStyle(shape.Style);
    return !ownBorder && shape.BorderStyleEx.Has(bsxBlackFill);
}

/// Slants and miters of a narrow frame would reach beyond it.
TRect PaintLimits(const TBtnFrameShape& shape, const TDIB& bitmap) {
    // The rectangle need not describe a prebuilt outline, so the current clip stays in force.
    if (shape.Corners == PrebuiltOutline) return bitmap.GetClipRect();
    const TRectF& r = shape.Rect;
    // Rounds outward to keep pixels that are only partly covered: 2.5 to 97.5 becomes 2 to 98.
    return {FloorToInt(r.Left), FloorToInt(r.Top), CeilToInt(r.Right), CeilToInt(r.Bottom)};
}

} // namespace

// On return `shape.Rect` is the area left for content, so the caller must not reuse the shape for
// the same frame without resetting it. An outline style without border flags returns early and
// leaves it unchanged.
void PaintBtnFrame(TBtnFrameShape& shape, TDIB& bitmap) {
    if (IsOutlineStyle(shape.Style) && shape.BorderStyleEx.IsEmpty()) return;
    const TFrameLook look(shape);
    // Calculated before the visibility test, so an invisible or clipped frame still reports the
    // same content area.
    const TRectF content = ContentOf(shape, look.Inset);

    const TClipScope clip(bitmap, PaintLimits(shape, bitmap));
    if (clip && look.Visible) {
        // Lies under everything else, and shows wherever the border's room is left unpainted.
        if (HasBlackFill(shape)) bitmap.FillRect(Rounded(shape.Rect), ToARGB(clBlack));
        TFramePainter(shape, look, content, bitmap).Paint();
    }
    shape.Rect = content;
    if (shape.Style == FS_DistinctArrow) {
        // The text field comes after the frame because it lies on the finished face, one unit
        // inside the content area. The caller receives this smaller rectangle.
        shape.Rect = content.Inflated(-static_cast<float>(shape.Metrics->UnitSize()));
        PaintTextField(shape, bitmap);
    }
}

} // namespace kestrin
