#pragma once

#include "controls/menus/MenuLayout.h"
#include "graphics/bitmap/DIB.h"

namespace kestrin {

/// How far the highlight pushes a row's text, at a scale of 1.
inline constexpr float HoverDistance = 1.75f;

/// Paints one row of a menu, in three steps, of which an item that draws itself replaces the second. Portable.
class TMenuRowPainter {
public:
    /// What is the same for all rows of a level.
    struct TLevel {
        TDIB& Dib;
        const TQuickMenuProp& Props;
        const TMenuLayout& Layout;
        int ScrollPos = 0;
        float Appear = 0; ///< The slide-in, from 1 down to 0.
    };

    TMenuRowPainter(const TLevel& level, const TMenuInfo& row, bool hot);

    TColor BackColor() const { return FBack; }
    TColor TextColor() const { return FText; }
    /// The row without the gutter and the strip of arrows.
    const TRect& TextRect() const { return FTextRect; }

    void PaintBackground() const;
    void PaintContent() const;
    /// The check mark or glyph in the gutter, and the submenu arrow.
    void PaintMarks() const;

private:
    void PaintCaption() const;
    void PaintLabel() const;
    void PaintGutter() const;
    void PaintGlyph(int glyph, const TRectD& rect) const;
    void Write(const TQuickFont& font, const TString& text, const TRectD& rect, TTextFlags flags, int opacity) const;

    const TLevel& FLevel;
    const TQuickMenuProp& FProps;
    const TMenuInfo& FRow;
    const TMenuItem& FItem;
    TRect FRect;
    TRect FTextRect;
    TColor FBack;
    TColor FText;
};

} // namespace kestrin
