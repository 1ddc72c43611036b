/*
 * Treats one bitmap as a row of equal glyph cells, and measures, draws, turns and rescales them.
 * The signed FStripCells drives the geometry: cell counts, widths and rectangles are computed from
 * it and the current bitmap width on request, not stored. Drawing chooses between a plain copy and
 * compositing by draw mode and depth. A new density becomes a factor for Rescale, which resamples
 * from a private copy of the pixels. The list component takes its default size from one cell
 * through the strip's change event.
 */
#include "graphics/bitmap/DIBmp.h"

#include "graphics/bitmap/PixelArea.h"

#include <cstring>

namespace kestrin {
namespace {

constexpr int LowestDPI = 96;

TRect FromSize(const TRect& r) {
    return TRect::Bounds(r.Left, r.Top, r.Right, r.Bottom);
}

// One shrinking axis is enough to choose averaging: factors 2 and 0.5 arrive here as 0.5. Nearest
// returns before the border flags are added, so they have no effect on it.
int InterpolationFor(double smallerFactor, TRescaleOptions options) {
    if (options.Has(rsNearest)) return ipNearest;
    const int filter = smallerFactor < 1 && !options.Has(rsSharp) ? ipSuper : ipLanczos;
    return filter | (options.Has(rsBorderZero) ? ipBorderZero : 0) |
           (options.Has(rsBorderReplicate) ? ipBorderReplicate : 0);
}

} // namespace

TOwned<TDIBmp> TDIBmp::CreateSized(int width, int height, int bitCount, bool heapOnly) {
    return Make<TDIBmp>(width, height, bitCount, heapOnly);
}

void TDIBmp::SetStripCells(int cells) {
    FStripCells = cells;
    Changed();
}

void TDIBmp::Assign(TPersistent* source) {
    // A source that is not a strip leaves the cell count and draw mode as they are.
    if (const auto* strip = dynamic_cast<TDIBmp*>(source)) {
        SetStripCells(strip->FStripCells);
        FDrawMode = strip->FDrawMode;
    }
    TDIB::Assign(source);
}

int TDIBmp::GetCellCount() const {
    return FStripCells >= 0 ? FStripCells : Width() / -FStripCells;
}

int TDIBmp::GetCellWidth() const {
    return FStripCells > 0 ? RoundUp(double(Width()) / FStripCells) : -FStripCells;
}

TRect TDIBmp::GetCellBounds(int index) const {
    // With a cell count, left edges are rounded from the full width instead of adding up rounded
    // cell widths: 3 cells in 100 pixels start at 0, 34 and 67.
    const int left = index <= 0        ? -index
                     : FStripCells > 0 ? RoundUp(double(index) * Width() / FStripCells)
                                       : index * GetCellWidth();
    return {left, 0, GetCellWidth(), Height()};
}

TRect TDIBmp::GetCellRect(int index) const {
    return FromSize(GetCellBounds(index));
}

void TDIBmp::DrawTo(TDIB& dest, int x, int y, const TRect& source) const {
    if (!Composites())
        CopyRectTo(dest, x, y, source);
    else if (dest.BitCount() == 32)
        CompositeRectTo(dest, x, y, source);
    else
        BlendRectTo(dest, x, y, source, FullOpacity);
}

void TDIBmp::DrawToWH(TDIB& dest, int x, int y, const TRect& source) const {
    DrawTo(dest, x, y, FromSize(source));
}

void TDIBmp::DrawToDC(HDC__* dc, int x, int y, const TRect& source) {
    if (Composites())
        AlphaBlendToDC(dc, x, y, FromSize(source), FullOpacity);
    else
        TDIB::DrawToDC(dc, x, y, FromSize(source));
}

void TDIBmp::CopyRotatedTo(const TRect& source, TDIB& dest, int x, int y) const {
    TRect from = source;
    if (BitCount() != 32 || dest.BitCount() != 32 || !LimitToPixels(*this, from)) return;
    // Rows clipped off the source's bottom move the target right, and columns clipped off its left
    // move it down. The loop still maps from the unclipped corner, so target pixel (x, y) stands
    // for the source's bottom-left pixel.
    TRect to = TRect::Bounds(x + source.Bottom - from.Bottom, y + from.Left - source.Left, from.Height(), from.Width());
    if (!LimitToPixels(dest, to)) return;
    for (int row = to.Top; row < to.Bottom; ++row)
        for (int column = to.Left; column < to.Right; ++column)
            std::memmove(dest.PixelAddress(column, row),
                         PixelAddress(source.Left + row - y, source.Bottom - 1 - (column - x)), 4);
}

void TDIBmp::SetDPI(int dpi, TRescaleOptions options) {
    if (dpi == DPI()) return;
    // Densities below 96 count as 96 on both sides: 0 to 96 gives factor 1, and 96 to 144 gives
    // 1.5.
    const int before = std::max(DPI(), LowestDPI);
    SetNominalDPI(std::max(dpi, LowestDPI));
    RescaleBy(double(DPI()) / before, options);
}

void TDIBmp::Rescale(double xFactor, double yFactor, TRescaleOptions options) {
    if (Empty()) return;
    const int interpolation = InterpolationFor(std::min(xFactor, yFactor), options);
    // Filtering mixes colours, which table indices cannot express. Nearest only picks existing
    // pixels, so 8-bit strips keep their indices.
    if (BitCount() < 24 && !(interpolation == ipNearest && BitCount() == 8)) ConvertBitCount(24);

    const int cells = std::max(GetCellCount(), 1);
    TDIBmp old;
    old.SetImage(CreateCopy(*this, true)->Image());
    old.FStripCells = cells;

    const int cellWidth = std::max(Round(GetCellWidth() * xFactor), 1);
    // Rounding one cell first keeps the cells equal: 3 cells of 16 at 1.3 become 21 each, 63 in
    // all, where the whole width would round to 62. The 64-bit product cannot overflow before it
    // is saturated.
    const int width = cells == 1 ? Round(Width() * xFactor) : SaturateToInt(int64_t{cellWidth} * cells);
    SetSizeAndDepth(std::max(width, 1), std::max(Round(Height() * yFactor), 1), BitCount());
    if (FStripCells < 0) FStripCells = -cellWidth;
    // The factors now follow the rounded size, in that example 63 / 48 = 1.3125 instead of 1.3.
    if (!options.Has(rsKeepFactors)) {
        xFactor = double(Width()) / old.Width();
        yFactor = double(Height()) / old.Height();
    }

    if (cells == 1 || interpolation == ipNearest) {
        old.StretchRectTo(*this, old.StoreRect(), StoreRect(), xFactor, yFactor, 0, 0, interpolation);
    } else {
        for (int i = 0; i < cells; ++i)
            old.StretchRectTo(*this, old.GetCellRect(i), GetCellRect(i), xFactor, yFactor, 0, 0,
                              interpolation | ipSubpixelEdge);
    }
    Changed();
}

TDIBmpList::TDIBmpList(TComponent* owner) : TComponent(owner) {
    FGlyph.OnChange = Method<&TDIBmpList::GlyphChanged>(this);
}

// A default size set by hand lasts until this next runs with a glyph that is not empty.
void TDIBmpList::GlyphChanged(TObject*) {
    if (FGlyph.Empty()) return;
    FDefaultWidth = FGlyph.GetCellWidth();
    FDefaultHeight = FGlyph.Height();
}

} // namespace kestrin
