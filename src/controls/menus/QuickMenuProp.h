#pragma once

#include "graphics/text/QuickFont.h"

namespace kestrin {

/// The colours and lengths of one level of a menu. Lengths are in pixels, already scaled.
struct TQuickMenuLook {
    TColor FrameColor;
    TColor BackColor;
    TColor TextColor;
    TColor HotBackColor;
    TColor HotTextColor;
    TColor DisabledTextColor;
    TColor LabelBackColor;
    TColor LabelTextColor;
    TColor ShadeColor;
    int Alpha = 255;
    int AlphaStep = 40;    ///< How much more transparent the level before this one becomes.
    bool OpenLeft = false; ///< Submenus open to the left.

    float Scale = 1;
    int PadLeft = 0;
    int PadTop = 0;
    int PadRight = 0;
    int PadBottom = 0;
    int MinWidth = 0;
    int RowHeight = 0;
    int TextMargin = 0;
    int Border = 0;
    int BarGap = 0;      ///< The width of the bar between columns.
    int GutterWidth = 0; ///< The strip of check marks, and that of submenu arrows.
    int ArrowWidth = 0;
    int GutterWidthHidden = 0; ///< What is left of those when they are not needed.
    int ArrowWidthHidden = 0;
    int IconWidth = 0; ///< Found by the layout.
    int IconPad = 0;
    int LabelIndent = 0;
    int LabelRowHeight = 0;
    int LineThickness = 0;
    int LineMargin = 0;
    int ShortCutGap = 0;
};

/// Everything that one level of a menu is drawn with. Portable.
class TQuickMenuProp : public TQuickMenuLook {
public:
    TQuickFont Font;
    TQuickFont BoldFont;
    TQuickFont LabelFont;
    TQuickFont ShortCutFont;
    TQuickFont GlyphFont;
    TQuickFont SmallGlyphFont;

    /// The light standard look, opaque.
    void LoadDefaults(float scale);
    void Assign(const TQuickMenuProp& source);

    /// Sets the fonts' heights and all lengths.
    void SetScale(float scale);
    void SetPadding(int padding) { PadLeft = PadTop = PadRight = PadBottom = padding; }

    /// A scheme with black text on `back`.
    void SetColors(TColor back, TColor hotBack);
    /// A dark scheme with text of about the colour `base`.
    void SetBaseColors(TColor base, TColor hotBack);
    /// Gives the scheme a little of a colour's hue.
    void Tint(TColor color);
    /// Moves all texts towards their backgrounds: 256 leaves them, 0 hides them.
    void FadeText(int weight);
};

} // namespace kestrin
