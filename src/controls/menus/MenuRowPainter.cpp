#include "controls/menus/MenuRowPainter.h"

#include "graphics/display/DisplaySettings.h"
#include "graphics/text/Glyphs.h"

namespace kestrin {
namespace {

constexpr int TextOpacity = 272;
constexpr int IconOpacity = 226;
constexpr int ShortCutOpacity = 188;
constexpr int UncheckedOpacity = 72;
constexpr int UncheckedOwnGlyphOpacity = 112;

/// Follows the built-in glyphs, and stands for the character in the item's `ImageIndex`.
constexpr int OwnGlyph = gcRadioDot + 1;
constexpr int NoMark = 0;

constexpr TTextFlags Centered = tfCenter | tfVCenter;

int GutterMarkOf(const TMenuItem& item) {
    if (FlagsOf(item).Has(qmfDraggable)) return gcDragHandle;
    if (item.ImageIndex() >= 0) return GutterGlyphOf(item) == TQuickMenuItem::NoGlyph ? NoMark : OwnGlyph;
    if (item.Checked() || item.AutoCheck()) return item.RadioItem() ? gcRadioRing : gcCheck;
    if (GutterGlyphOf(item) == TQuickMenuItem::NoGlyph) return NoMark;
    return std::min(gcSubmenuArrow + GutterGlyphOf(item), OwnGlyph);
}

TRectD Exact(const TRect& r) {
    return {static_cast<double>(r.Left), static_cast<double>(r.Top), static_cast<double>(r.Right),
            static_cast<double>(r.Bottom)};
}

} // namespace

TMenuRowPainter::TMenuRowPainter(const TLevel& level, const TMenuInfo& row, bool hot)
    : FLevel(level), FProps(level.Props), FRow(row), FItem(*row.Item),
      FRect(row.Rect.Moved(-level.ScrollPos, 0)), FTextRect{FRect.Left + level.Layout.GutterWidth(), FRect.Top,
                                                            FRect.Right - level.Layout.ArrowWidth(), FRect.Bottom},
      FBack(FProps.BackColor), FText(FItem.Enabled() ? FProps.TextColor : FProps.DisabledTextColor) {
    if (hot && row.IsSelectable()) {
        const int weight = FancyAnimations() > 2 ? Round(row.Hover * 80 / (FProps.Scale * HoverDistance)) + 176 : 256;
        FBack = BlendColors(FProps.HotBackColor, FProps.BackColor, weight);
        FText = FProps.HotTextColor;
    } else if (SeparatorKindOf(FItem) == skLabel) {
        FBack = FProps.LabelBackColor;
        FText = FProps.LabelTextColor;
    }
}

void TMenuRowPainter::Write(const TQuickFont& font, const TString& text, const TRectD& rect, TTextFlags flags,
                            int opacity) const {
    FLevel.Dib.DrawTextF(font, text, rect, flags, ToARGB(FText), opacity);
}

void TMenuRowPainter::PaintBackground() const {
    if (FBack != FProps.BackColor) FLevel.Dib.FillRect(FRect, ToARGB(FBack));
}

void TMenuRowPainter::PaintContent() const {
    const TClipScope clip(FLevel.Dib, FRect);
    switch (SeparatorKindOf(FItem)) {
    case skNone: return PaintCaption();
    case skLabel: return PaintLabel();
    case skLine:
        return FLevel.Dib.FillRect(
            TRect::Bounds(FRect.Left, FRect.Top + FProps.LineMargin, FRect.Width(), FProps.LineThickness),
            ToARGB(FProps.LabelBackColor));
    }
}

void TMenuRowPainter::PaintCaption() const {
    // The lower a row lies, the later it arrives.
    const double depth = 4.0 * FRect.Bottom / std::max<double>(FLevel.Layout.Size.Height, 256 * FProps.Scale);
    const double away = Clamp(FLevel.Appear * 0.4 * Sqr(depth), 0, 1);
    const double presence = Sqr(1 - away);
    TRectD r = Exact(FTextRect).Moved(FRow.Hover - std::sqrt(away) * 5 * FProps.Scale, 0);
    r.Left += FProps.TextMargin;

    if (const uint16_t icon = IconOf(FItem); icon != TQuickMenuItem::NoGlyph)
        Write(FProps.GlyphFont, GlyphText(icon), {r.Left - FProps.IconPad, r.Top, r.Left + FProps.IconWidth, r.Bottom},
              Centered | tfLiteral, Round(presence * IconOpacity));
    r.Left += FProps.IconWidth;
    Write(FItem.Default() ? FProps.BoldFont : FProps.Font, FItem.Caption(), r,
          FlagsOf(FItem).Has(qmfNormalCaption) ? tfVCenter | tfLiteral : tfVCenter, Round(presence * TextOpacity));
    r.Right = FTextRect.Right - FProps.TextMargin;
    if (FItem.ShortCut())
        Write(FProps.ShortCutFont, ShortCutToText(FItem.ShortCut()), r, tfRight | tfVCenter | tfLiteral,
              ShortCutOpacity);
}

void TMenuRowPainter::PaintLabel() const {
    TTextFlags flags = tfVCenter;
    if (FlagsOf(FItem).Has(qmfStartEllipsis)) flags = flags | tfStartEllipsis;
    if (FlagsOf(FItem).Has(qmfEndEllipsis)) flags = flags | tfEndEllipsis;
    TRect r = FProps.LabelIndent < 0 ? FTextRect : FRect;
    r.Left += FProps.LabelIndent < 0 ? FProps.TextMargin : FProps.LabelIndent;
    Write(FProps.LabelFont, FItem.Caption().substr(1), Exact(r), flags, TextOpacity);
}

void TMenuRowPainter::PaintMarks() const {
    if (FLevel.Layout.ShowGutter) PaintGutter();
    if (!FLevel.Layout.ShowArrows || FItem.Count() == 0) return;
    TRectD r = Exact(FRect);
    r.Left = FTextRect.Right - std::abs(6 * FRow.Nudge - 3) * FProps.Scale;
    PaintGlyph(gcSubmenuArrow, r);
}

void TMenuRowPainter::PaintGutter() const {
    const TRectD gutter = Exact({FRect.Left - 1, FRect.Top, FTextRect.Left, FRect.Bottom});
    if (const int mark = GutterMarkOf(FItem); mark != NoMark)
        PaintGlyph(mark, gutter.Moved(-std::sqrt(FLevel.Appear) * 1.5 * FProps.Scale, 0));
}

void TMenuRowPainter::PaintGlyph(int glyph, const TRectD& rect) const {
    const bool checked = FItem.Checked();
    if (glyph == OwnGlyph)
        return Write(FProps.SmallGlyphFont, GlyphText(GutterGlyphOf(FItem)), rect, Centered | tfLiteral,
                     FItem.AutoCheck() && !checked ? UncheckedOwnGlyphOpacity : FullOpacity);

    const bool outline = glyph == gcRadioRing || (!checked && (glyph == gcCheck || glyph == gcEmptyBox));
    if (!outline)
        Write(FProps.GlyphFont, GlyphText(glyph), rect, Centered, FullOpacity);
    else if (FItem.Enabled())
        Write(FProps.GlyphFont, GlyphText(glyph == gcCheck ? int{gcEmptyBox} : glyph), rect, Centered,
              UncheckedOpacity);
    if (glyph == gcRadioRing && checked) Write(FProps.GlyphFont, GlyphText(gcRadioDot), rect, Centered, FullOpacity);
}

} // namespace kestrin
