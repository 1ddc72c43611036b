// Where a button's glyph comes from, and where it goes.
#include "controls/buttons/QuickBtn.h"
#include "controls/core/ControlRoutines.h"
#include "graphics/bitmap/DIBmp.h"

#include <set>

namespace kestrin {

TDIBmp* TCustomQuickBtn::ShownGlyph() const {
    TDIBmp* glyph = FOwnGlyph ? FOwnGlyph.get() : static_cast<TDIBmp*>(FSharedGlyph.Get());
    return glyph && !glyph->Empty() ? glyph : nullptr;
}

TDIBmp& TCustomQuickBtn::Glyph() {
    if (FSharedGlyph) return static_cast<TDIBmp&>(*FSharedGlyph.Get());
    if (!FOwnGlyph) {
        FOwnGlyph = Make<TDIBmp>();
        FOwnGlyph->OnChange = Method<&TCustomQuickBtn::GlyphChanged>(this);
    }
    return *FOwnGlyph;
}

void TCustomQuickBtn::SetGlyph(TDIBmp* glyph) {
    FSharedGlyph = nullptr;
    FBmpList = nullptr;
    Glyph().Assign(glyph);
    GlyphChanged();
}

void TCustomQuickBtn::ReleaseGlyph() {
    FOwnGlyph.reset();
    FSharedGlyph = nullptr;
    FBmpList = nullptr;
}

TDIBmpList* TCustomQuickBtn::BmpList() const {
    return static_cast<TDIBmpList*>(FBmpList.Get());
}

void TCustomQuickBtn::SetBmpList(TDIBmpList* list) {
    if (list || FBmpList) ReleaseGlyph();
    FBmpList = list;
    if (list) FSharedGlyph = &list->Glyph();
    GlyphChanged();
}

void TCustomQuickBtn::ShareSourceGlyph() {
    std::set<const TCustomQuickBtn*> visited;
    TCustomQuickBtn* source = this;
    while (source->FSourceButton && visited.insert(source).second) source = source->FSourceButton;
    if (source == this || !source->ShownGlyph()) return;

    ReleaseGlyph();
    FSharedGlyph = source->ShownGlyph();
    if (source->FStripIndex == FStripIndex) FCells = source->FCells;
}

int TCustomQuickBtn::NumGlyphs() const {
    return FOwnGlyph ? std::max(FOwnGlyph->GetCellCount(), 1) : 1;
}

void TCustomQuickBtn::SetNumGlyphs(int count) {
    if (!FSharedGlyph) Glyph().SetStripCells(std::max(count, 1));
}

TSize TCustomQuickBtn::GlyphSize() const {
    const TDIBmp* glyph = ShownGlyph();
    if (!glyph) return {};
    const int ppi = Metrics().PPI(), dpi = std::max(glyph->DPI(), TDispMetrics::BasePPI);
    return {SaturateToInt(MulDiv64(glyph->GetCellWidth(), ppi, dpi)),
            SaturateToInt(MulDiv64(glyph->Height(), ppi, dpi))};
}

void TCustomQuickBtn::GlyphChanged(TObject*) {
    if (TDIBmp* glyph = ShownGlyph()) {
        FCells = TGlyphCells::From(FOptions);
        if ((FFXType == FX_Blend || FFXType == FX_HRasterBlend) && glyph->BitCount() < 24) glyph->SetBitCount(24);
        if (const TSize size = GlyphSize(); FStyle == FS_Bitmap && FOptions.Has(tbAutoSize))
            SetBoundsKeepAnchors(*this, Left(), Top(), size.Width, size.Height);
        ShrinkToGlyph();
    }
    Invalidate();
}

/// A see-through button that is nothing but its glyph becomes an opaque one of that size.
void TCustomQuickBtn::ShrinkToGlyph() {
    const bool frameless = FStyle == FS_Bitmap || FStyle == FS_Transparent || FStyle == FS_VectorTransparent;
    if (IsLoading() || !ShownGlyph() || !frameless || !Caption().empty()) return;
    if (!FOptions.Has(tbTransparent) || FOptions.HasAny({tbShowPressed, tbBorder})) return;

    const TRect before = GetLocalRect(*this), glyph = GetGlyphRect(before).Clipped(before);
    if (glyph.IsEmpty()) return;
    FOptions.Exclude(tbTransparent);
    SetStyle(FS_Bitmap);
    FPaintBounds = before.Moved(-glyph.TopLeft());
    FShrunk = true;
    SetBoundsKeepAnchors(*this, Left() + glyph.Left, Top() + glyph.Top, glyph.Width(), glyph.Height());
}

void TCustomQuickBtn::UpdatePaintBounds() {
    if (!FShrunk) TCustomSelector::UpdatePaintBounds();
}

TRect TCustomQuickBtn::GetGlyphRect(const TRect& rect) const {
    const TSize size = GlyphSize();
    TPoint corner{rect.Left + (rect.Width() - size.Width) / 2, rect.Top + (rect.Height() - size.Height) / 2};
    switch (FTextAlign) {
    case ttaBottomLeft:
    case ttaBottom:
    case ttaBottomRight: corner.Y = rect.Top + FSpacing; break;
    case ttaTopLeft:
    case ttaTop:
    case ttaTopRight: corner.Y = rect.Bottom - size.Height - FSpacing; break;
    case ttaLeft:
    case ttaBitmapLeft: corner.X = rect.Right - size.Width - FSpacing; break;
    case ttaRight:
    case ttaBitmapRight: corner.X = rect.Left + FSpacing; break;
    default: break;
    }
    return TRect::Bounds(corner.X, corner.Y, size.Width, size.Height);
}

void TCustomQuickBtn::PaintEffects(const TRect& rect) {
    const TDIBmp* glyph = ShownGlyph();
    TDIB* bitmap = DIB();
    if (!glyph || !bitmap) return;

    const bool greyed = !Enabled() && FCells.Disabled != 0;
    const int second = FStripIndex + (greyed ? FCells.Disabled : FCells.Down);
    if (FFXType == FX_Blend)
        BlendGlyphCells(*bitmap, rect, *glyph, FStripIndex, second, greyed ? 256 : FFXLevel * 256 / FullFXLevel);
    else if (FFXType == FX_HRasterBlend)
        WipeGlyphCells(*bitmap, rect, *glyph, FStripIndex, second, greyed ? 1 : FXFraction());
    else
        DrawGlyphCell(*bitmap, rect, *glyph, greyed || FDown ? second : FStripIndex + (FMouseInside ? FCells.Over : 0));
}

} // namespace kestrin
