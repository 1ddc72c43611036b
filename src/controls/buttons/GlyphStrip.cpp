/*
 * Finds and draws the cells of a glyph strip, singly or as a transition between two of them.
 * `TGlyphCells::From` turns a button's options into offsets, and the drawing functions take cell
 * numbers of the strip. They share `SourceOf`, which cuts a cell down to its place, and keep no
 * state, so an animation passes a new weight or progress each time.
 */
#include "controls/buttons/GlyphStrip.h"

#include "graphics/bitmap/DIBmp.h"
#include "graphics/bitmap/ScratchPool.h"

namespace kestrin {
namespace {

// Keeps the top left part of the cell: one of 16 x 16 in a place of 10 x 20 gives 10 x 16.
TRect SourceOf(const TDIBmp& strip, int cell, const TRect& place) {
    const TRect all = strip.GetCellRect(cell);
    return all.Clipped(TRect::Bounds(all.Left, all.Top, place.Width(), place.Height()));
}

} // namespace

// Cells follow the first in the order down, disabled, over, and a missing one leaves no gap: with
// only down and over they are 1 and 2. Without a down cell the over cell stands in.
TGlyphCells TGlyphCells::From(TTransBtnOptions options) {
    TGlyphCells cells;
    int count = 0;
    if (options.Has(tbHasDownGlyph)) cells.Down = ++count;
    if (options.Has(tbHasDisabledGlyph)) cells.Disabled = ++count;
    if (options.Has(tbHasOnOverGlyph)) cells.Over = ++count;
    if (cells.Down == 0) cells.Down = cells.Over;
    return cells;
}

void DrawGlyphCell(TDIB& target, const TRect& place, const TDIBmp& strip, int cell) {
    strip.DrawTo(target, place.Left, place.Top, SourceOf(strip, cell, place));
}

void BlendGlyphCells(TDIB& target, const TRect& place, const TDIBmp& strip, int first, int second, int weight) {
    // At either end a single cell is drawn, so weights out of range act like the nearest end.
    if (weight <= 0 || weight >= FullOpacity) return DrawGlyphCell(target, place, strip, weight <= 0 ? first : second);

    const TRect from = SourceOf(strip, first, place), to = SourceOf(strip, second, place);
    if (strip.DrawMode() != dmAlphaBlend || strip.BitCount() != 32) {
        strip.CopyRectTo(target, place.Left, place.Top, from);
        strip.BlendRectTo(target, place.Left, place.Top, to, weight);
        return;
    }
    // One laid over the other would show both outlines, so they are mixed first, alpha included.
    const TScratchDIB mix(from.Width(), from.Height());
    const TRect all = TRect::Bounds(0, 0, from.Width(), from.Height());
    // The mix has to start out transparent, as its alpha decides what the target keeps.
    mix->FillRect(all, TARGB{});
    strip.CopyRectTo(*mix, 0, 0, from);
    strip.CompositeRectTo(*mix, 0, 0, to, -weight);
    mix->CompositeRectTo(target, place.Left, place.Top, all);
}

void WipeGlyphCells(TDIB& target, const TRect& place, const TDIBmp& strip, int first, int second, double progress) {
    strip.CopyRectTo(target, place.Left, place.Top, SourceOf(strip, first, place));
    const TRect source = SourceOf(strip, second, place);
    for (int i = 0; progress > 0 && i < source.Height(); ++i) {
        // The band peaks at 0.2 + 1.2 * (1 - progress) of the height and spans 0.8 of it. At a
        // progress of 0.5 the peak lies at 0.8 with an opacity of 128, at 1 it lies at 0.2 and is
        // opaque. Rows outside the band keep the first cell.
        const double angle = Pi * Clamp(i * 1.25 / source.Height() - (1 - progress) * 1.5 + 0.25, 0, 1);
        const int opacity = Round((std::pow(3, std::sin(angle)) - 1) * progress * 0.5 * 255);
        const TRect row{source.Left, source.Top + i, source.Right, source.Top + i + 1};
        if (opacity >= 255)
            strip.CopyRectTo(target, place.Left, place.Top + i, row);
        else if (opacity > 0)
            strip.BlendRectTo(target, place.Left, place.Top + i, row, opacity);
    }
}

} // namespace kestrin
