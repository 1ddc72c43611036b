#pragma once

#include "base/Component.h"
#include "graphics/bitmap/DIB.h"

namespace kestrin {

/// Only `dmAlphaBlend` changes how a strip draws itself; the controls read the others.
enum TDIBmpDrawMode : uint8_t { dmNormal, dmTransparent, dmBlend, dmAlphaBlend };

enum TRescaleOption {
    rsNearest,     ///< Whole pixels, unfiltered.
    rsSharp,       ///< Lanczos also when shrinking, instead of averaging.
    rsKeepFactors, ///< The factors are not fitted to the whole pixels of the new size.
    rsBorderZero = 16,
    rsBorderReplicate = 17,
};
using TRescaleOptions = TFlags<TRescaleOption>;

/// A glyph strip: a bitmap of equal cells side by side, such as the states of a button.
class TDIBmp : public TDIB {
public:
    using TDIB::TDIB;
    static TOwned<TDIBmp> CreateSized(int width, int height, int bitCount, bool heapOnly);

    /// Above 0 the number of cells, else minus the width of one.
    int StripCells() const { return FStripCells; }
    void SetStripCells(int cells);
    TDIBmpDrawMode DrawMode() const { return FDrawMode; }
    void SetDrawMode(TDIBmpDrawMode mode) { FDrawMode = mode; }
    void Assign(TPersistent* source) override;

    int GetCellCount() const;
    int GetCellWidth() const;
    /// A negative index is minus the left edge in pixels.
    TRect GetCellRect(int index) const;
    /// The same, but with the width in Right.
    TRect GetCellBounds(int index) const;

    /// Copies, or composites when the strip has 32 bits and `dmAlphaBlend`.
    void DrawTo(TDIB& dest, int x, int y, const TRect& source) const;
    /// In these two the source's Right and Bottom hold its width and height.
    void DrawToWH(TDIB& dest, int x, int y, const TRect& source) const;
    void DrawToDC(HDC__* dc, int x, int y, const TRect& source);
    /// Copies with a quarter turn clockwise, ignoring the clip. 32 bits.
    void CopyRotatedTo(const TRect& source, TDIB& dest, int x, int y) const;

    /// Rescales from the present density to a new one.
    void SetDPI(int dpi, TRescaleOptions options = {});
    void RescaleBy(double factor, TRescaleOptions options = {}) { Rescale(factor, factor, options); }
    /// Resamples cell by cell, so that none bleeds into the next.
    void Rescale(double xFactor, double yFactor, TRescaleOptions options = {});

private:
    bool Composites() const { return FDrawMode == dmAlphaBlend && BitCount() == 32; }

    int FStripCells = 1;
    TDIBmpDrawMode FDrawMode = dmNormal;
};

/// Owns a strip, for controls to share.
class TDIBmpList : public TComponent {
public:
    explicit TDIBmpList(TComponent* owner);

    TDIBmp& Glyph() { return FGlyph; }
    const TDIBmp& Glyph() const { return FGlyph; }
    void SetGlyph(TDIBmp* glyph) { FGlyph.Assign(glyph); }
    void SetDPI(int dpi, TRescaleOptions options = {}) { FGlyph.SetDPI(dpi, options); }

    /// The size of a cell; an empty glyph leaves it as it was.
    int DefaultWidth() const { return FDefaultWidth; }
    int DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultWidth(int width) { FDefaultWidth = width; }
    void SetDefaultHeight(int height) { FDefaultHeight = height; }

private:
    void GlyphChanged(TObject*);

    TDIBmp FGlyph;
    int FDefaultWidth = 0;
    int FDefaultHeight = 0;
};

} // namespace kestrin
