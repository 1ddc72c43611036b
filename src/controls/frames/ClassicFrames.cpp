/*
 * Paints the classic frame styles and the quick borders into a bitmap, using solid rectangles,
 * one-pixel lines and single pixels. `PaintClassicFrame` finds the painter for a style in a table
 * and runs it under a clip to the frame's rectangle; the painters share one signature so that they
 * fit the table. A painter works from the outside in: it draws edges, shrinks its own copy of the
 * rectangle and fills what remains, so later steps lie on top of earlier ones. Several painters
 * reuse others for their inner part.
 */
#include "controls/frames/ClassicFrames.h"

#include "controls/frames/BevelPainter.h"
#include "graphics/bitmap/DIB.h"

namespace kestrin {
namespace {

// The one drawing operation that the bevel painter is built on here. It holds a reference, so the
// bitmap must outlive the painter.
struct TBitmapFill {
    TDIB& Bitmap;

    void operator()(const TRect& rect, TColor color) const { Bitmap.FillRect(rect, ToARGB(color)); }
};
using TPainter = TBevelPainter<TBitmapFill>;

// What is left once `TopAndLeft` has drawn its lines. Right and bottom are exclusive, so they stay
// as they are.
TRect WithoutTopLeft(const TRect& r) {
    return {r.Left + 1, r.Top + 1, r.Right, r.Bottom};
}

TRect WithoutBottomRight(const TRect& r) {
    return {r.Left, r.Top, r.Right - 1, r.Bottom - 1};
}

/// A face in two halves, the upper one lighter.
void PaintSplitFace(const TPainter& p, TRect r, const TShadeColors& shades, bool down) {
    // A raised face loses three rows to its edges, a pressed one only two, which the added `down`
    // makes up for. With a height of 21, raised gives 9 rows above the seam and 8 below it,
    // pressed gives 10 and 8.
    const int upperRows = Round((r.Height() - 3) * 0.5) + down;
    if (down) {
        p.TopAndLeft(r, shades.Dark);
        p.BottomAndRight(WithoutTopLeft(r), shades.Shade(-0.72f));
        r = r.Inflated(-1);
    } else {
        p.Bevel(r, shades.Light, shades.Dark);
        p.Pixel(r.TopLeft(), shades.Shade(1.65f));
        r = r.Inflated(-1);
        // A tiny frame may have nothing left for the inner bevel.
        if (r.IsEmpty()) return;
        p.Bevel(r, clBlack, shades.Shade(0.25f));
        r = WithoutBottomRight(r);
        p.Pixel(r.BottomRight(), shades.Shade(0.55f));
    }
    // In a very low frame the seam can fall outside the face, which is why the three bands below
    // are clipped to it.
    const int seam = r.Top + upperRows;
    p.Fill(TRect{r.Left, r.Top, r.Right, seam}.Clipped(r), ColorAddValue(shades.Color, down ? 4 : 5));
    p.Fill(TRect{r.Left, seam, r.Right, seam + 1}.Clipped(r), ColorAddValue(shades.Color, -2));
    p.Fill(TRect{r.Left, seam + 1, r.Right, r.Bottom}.Clipped(r), ColorAddValue(shades.Color, -4));
}

void PaintOutlinedSplitFace(const TPainter& p, TRect r, const TShadeColors& shades, bool down) {
    // Black stays visible on all four sides only when pressed. The raised face starts at the same
    // top left corner and paints over those two lines, leaving black at the right and bottom.
    p.Frame(r, clBlack);
    PaintSplitFace(p, down ? r.Inflated(-1) : WithoutBottomRight(r), shades, down);
}

/// Two bevels, the inner one hollow. Returns what they enclose.
TRect PaintRidge(const TPainter& p, const TRect& r, const TShadeColors& shades, float glint) {
    p.Bevel(r, shades.Light, shades.Dark);
    p.Bevel(r.Inflated(-1), shades.Shade(-0.3f), shades.Shade(0.25f));
    const TRect inside = r.Inflated(-2);
    p.Pixel(inside.BottomRight(), shades.Shade(glint));
    return inside;
}

void PaintFlat(const TPainter& p, TRect r, const TShadeColors& shades, bool down) {
    if (down) {
        p.TopAndLeft(r, clBlack);
        p.FrameAndFill(WithoutTopLeft(r), shades.Dark, shades.Color);
    } else {
        // The ridge is drawn while this argument is evaluated, so the fill comes after it and
        // covers just the hollow it returns.
        p.Fill(PaintRidge(p, r, shades, 0.55f), shades.Color);
        p.Pixel(r.TopLeft(), shades.Shade(1.75f));
    }
}

void PaintFlatOld(const TPainter& p, TRect r, const TShadeColors& shades, bool down) {
    // Only the pressed state differs from `PaintFlat`: it has a single dark line at the top and
    // left instead of a black one and a dark frame.
    if (!down) return PaintFlat(p, r, shades, false);
    p.TopAndLeft(r, shades.Dark);
    p.Fill(WithoutTopLeft(r), shades.Color);
}

void PaintGradient(const TPainter& p, TRect r, const TShadeColors& shades, bool down) {
    if (down) {
        p.Frame(r, clBlack);
        p.TopAndLeft(r.Inflated(-1), shades.Dark);
        p.GradientRows(WithoutTopLeft(r.Inflated(-1)), shades.Shade(-0.5f), shades.Shade(0.5f));
    } else {
        p.BottomAndRight(r, clBlack);
        // The black lines take one row and the ridge two at either end, so a raised frame 20
        // pixels high has 15 rows of gradient.
        p.GradientRows(PaintRidge(p, WithoutBottomRight(r), shades, 0.5f), shades.Shade(-0.1f), shades.Shade(0.55f));
    }
}

void PaintRaised(const TPainter& p, TRect r, const TShadeColors& shades, bool down) {
    p.Bevel(r, down ? shades.Dark : shades.Light, down ? shades.Light : shades.Dark);
    p.Fill(r.Inflated(-1), shades.Color);
}

void PaintEngraved(const TPainter& p, TRect r, const TShadeColors& shades, bool down) {
    p.Bevel(r, shades.Dark, shades.Light);
    r = r.Inflated(-1);
    // Raised, the sunken outer bevel and the raised inner one together form a groove around the
    // face.
    if (!down) return PaintRaised(p, r, shades, false);
    p.TopAndLeft(r, clBlack);
    p.Fill(WithoutTopLeft(r), shades.Color);
}

void PaintPlain(const TPainter& p, TRect r, const TShadeColors& shades, bool) {
    p.Fill(r, shades.Color);
}

void PaintFlatBorder(const TPainter& p, TRect r, const TShadeColors& shades, bool down) {
    p.Frame(r, clBlack);
    if (down)
        PaintFlatOld(p, r.Inflated(-1), shades, true);
    else
        p.FrameAndFill(r.Inflated(-1), shades.Shade(1.4f), shades.Color);
}

void PaintGlass(const TPainter& p, TRect r, const TShadeColors& shades, bool down) {
    // Pressed, the base gains 16 and both fills below lose 6, so the glass ends up 10 lighter,
    // short of the channel limits.
    const TColor base = ColorAddValue(shades.Color, down ? 16 : 0);
    const int last = r.Height() - 1, dimming = down ? 6 : 0;
    // The guard keeps a frame one row high from dividing by zero. `i * step` runs from 0 in the
    // first row to 0.625 in the last.
    const double step = last > 0 ? 0.5 / (last * 0.8) : 0;
    for (int i = 0; i <= last; ++i) {
        // The darkening follows a parabola that is steepest at the top: 16 in the first row, and
        // Round(0.859 * 14) + 16 = 28 in the last.
        const TColor row = ColorAddValue(base, -Round((1 - Sqr(1 - i * step)) * 14) - 16);
        const bool onEdge = i == 0 || i == last, nearEdge = i == 1 || i == last - 1;
        const TRect line{r.Left, r.Top + i, r.Right, r.Top + i + 1};
        // The full row goes first and the inner one covers all but its end pixels, which remain as
        // the lighter sides. In a middle row the sides are 16 above `row` and the inside is 18
        // below it.
        p.Fill(line, ColorAddValue(row, 12 * onEdge + 16 - dimming));
        p.Fill(line.Inflated(-1, 0), ColorAddValue(row, 34 * onEdge + 10 * nearEdge + 2 * (i < 3) - 18 - dimming));
    }
}

void PaintDarkGlass(const TPainter& p, TRect r, const TShadeColors& shades, bool) {
    p.Bevel(r, shades.Shade(0.7f), clBlack);
    p.Pixel(r.TopLeft(), shades.Shade(2));
    p.Bevel(r.Inflated(-1), clBlack, shades.Shade(-0.7f));
    r = r.Inflated(-2);
    p.Pixel(r.BottomRight(), shades.Color);
    p.Fill(r, clBlack);
}

// Indexed by the style's distance from `FS_Zorv3D`, so the entries must keep the order of the
// enumeration. The assertion below checks only their number.
constexpr void (*ClassicPainters[])(const TPainter&, TRect, const TShadeColors&, bool) = {
    PaintOutlinedSplitFace, // FS_Zorv3D
    PaintOutlinedSplitFace, // FS_Zorv3D2
    PaintFlat,              // FS_ZorvFlat
    PaintSplitFace,         // FS_ZorvFlat2
    PaintGradient,          // FS_ZorvGradient
    PaintRaised,            // FS_Raised
    PaintEngraved,          // FS_Engraved
    PaintPlain,             // FS_Plain
    PaintFlatBorder,        // FS_FlatBorder
    PaintGlass,             // FS_Glass
    PaintDarkGlass,         // FS_Glass2
    PaintFlatOld,           // FS_ZorvFlatOld
};
static_assert(std::size(ClassicPainters) == FS_VectorTransparent - FS_Zorv3D);

} // namespace

void PaintClassicFrame(TBtnFrameStyle style, TDIB& bitmap, const TRect& rect, const TShadeColors& shades, bool down) {
    // A style below `FS_Zorv3D` would give a negative index, and vector styles have no entry in
    // the table.
    if (style < FS_Zorv3D || IsVectorStyle(style)) return;
    // The clip lives as long as this statement. It confines painters that draw fixed edges without
    // checking whether the rectangle has room for them.
    if (const TClipScope clip{bitmap, rect}) ClassicPainters[style - FS_Zorv3D](TPainter({bitmap}), rect, shades, down);
}

void PaintBorderDIB(TQuickBorderStyle style, TDIB& bitmap, const TRect& rect, const TShadeColors& shades) {
    TPainter({bitmap}).Border(style, rect, shades);
}

} // namespace kestrin
