/*
 * Works out the fonts, colours and lengths that one level of a menu is drawn with. Font heights
 * and lengths follow from a scale, colours from two backgrounds or from one base colour and a
 * highlight. The setters overwrite all that they derive, so finer changes such as faded text or a
 * minimum width have to come after them.
 */
#include "controls/menus/QuickMenuProp.h"

#include "graphics/text/Glyphs.h"

namespace kestrin {
namespace {

constexpr TColor StandardBack{0xC7C2B9};
constexpr TColor StandardHotBack{0x756C5E};
// Keeps the main font, which is 11 high at scale 1, from going below 9.
constexpr float SmallestScale = 9.0f / 11;
constexpr float RowFactor = 1.25f;
constexpr float TintSaturation = 0.3f;

// `Assign` copies the fonts by this list, so a new font has to be entered here too.
constexpr TQuickFont TQuickMenuProp::*AllFonts[] = {
    &TQuickMenuProp::Font,         &TQuickMenuProp::BoldFont,  &TQuickMenuProp::LabelFont,
    &TQuickMenuProp::ShortCutFont, &TQuickMenuProp::GlyphFont, &TQuickMenuProp::SmallGlyphFont,
};

} // namespace

void TQuickMenuProp::LoadDefaults(float scale) {
    // Resets the look but not the fonts. It comes first because the calls below fill the look
    // again.
    static_cast<TQuickMenuLook&>(*this) = {};
    Font.SetName(scale >= 2 ? u"P_NormalLight" : u"P_Normal");
    for (TQuickFont* font : {&BoldFont, &LabelFont, &ShortCutFont}) font->AssignFont(Font);
    BoldFont.SetWeight(0.5f);
    LabelFont.SetWeight(0.2f);
    LabelFont.XSpacing = LabelFont.Weight() + 0.3;
    ShortCutFont.SetItalic(0.75f);
    ShortCutFont.SetAspect(0.97f);
    ShortCutFont.SetWeight(0.25f);
    GlyphFont.SetName(GlyphFontPreset);
    SmallGlyphFont.SetName(GlyphFontPreset);
    SetColors(StandardBack, StandardHotBack);
    // Comes last, as row heights are taken from the fonts set up above.
    SetScale(scale);
}

void TQuickMenuProp::Assign(const TQuickMenuProp& source) {
    for (const auto font : AllFonts) (this->*font).AssignWithColor(source.*font);
    static_cast<TQuickMenuLook&>(*this) = source;
}

void TQuickMenuProp::SetScale(float scale) {
    Scale = std::max(scale, SmallestScale);
    // Glyphs and lines are never made smaller than they were designed.
    const float x = std::max(Scale, 1.0f);
    Font.SetHeight(11 * Scale);
    BoldFont.SetHeight(11 * Scale);
    // Follows the main font up to 14, rests there, and grows again once 8.8 * Scale is more: 11 at
    // scale 1, 14 at 1.5 and 17.6 at 2.
    ShortCutFont.SetHeight(std::max(std::min(Font.Height(), 14.0f), 8.8f * Scale));
    LabelFont.SetHeight(9 * Scale);
    GlyphFont.SetHeight(16 * x);
    SmallGlyphFont.SetHeight(9 * x);

    SetPadding(Round(2 * Scale));
    // A minimum width set before this call is lost.
    MinWidth = TextMargin = IconWidth = 0;
    RowHeight = Font.GetRowHeight(RowFactor);
    LabelRowHeight = LabelFont.GetRowHeight(RowFactor);
    Border = std::max(2, Round(1.4 * x));
    BarGap = Round(0.6 * x);
    GutterWidth = ArrowWidth = Round(GlyphFont.Height());
    GutterWidthHidden = LabelIndent = LineMargin = Round(3 * x);
    ArrowWidthHidden = IconPad = Round(8 * x);
    // At scale 1, 0.45 would round to 0 and leave lines without thickness.
    LineThickness = std::max(1, Round(0.45 * x));
    ShortCutGap = Round(22 * x);
}

void TQuickMenuProp::SetColors(TColor back, TColor hotBack) {
    FrameColor = ColorAddValue(back, -168);
    BackColor = back;
    TextColor = clBlack;
    HotBackColor = hotBack;
    HotTextColor = ColorAddValue(hotBack, 136);
    // The weight is in 256ths of the first colour, so 32 is one eighth of `hotBack`.
    ShadeColor = BlendColors(hotBack, back, 32);
    DisabledTextColor = LabelBackColor = BlendColors(hotBack, back, 110);
    LabelTextColor = ColorAddValue(LabelBackColor, 68);
}

void TQuickMenuProp::SetBaseColors(TColor base, TColor hotBack) {
    const int luma = ColorLuma(base);
    // A base of luma 150 is shifted by -118, to about 32. For luma 220 the shift of -188 is
    // limited to -164, so a very light base gives a somewhat lighter background.
    const int darkening = std::max(32 - luma, -164);
    // Only `BackColor` and `HotBackColor` last from this call; the other colours are replaced
    // below, so it has to come first.
    SetColors(ColorAddValue(base, darkening), hotBack);
    FrameColor = ColorAddValue(base, 16 - luma);
    LabelBackColor = ColorAddValue(base, darkening + 20);
    LabelTextColor = ColorAddValue(base, darkening + 112);
    TextColor = ColorAddValue(base, 16);
    HotTextColor = ColorAddValue(hotBack, 152);
    DisabledTextColor = ColorAddValue(base, darkening + 24);
    ShadeColor = ColorAddValue(BackColor, 6);
    SetPadding(0);
    Alpha = 236;
}

void TQuickMenuProp::Tint(TColor color) {
    // Derives the remaining colours anew, so the text is black afterwards and changes made to
    // single colours are gone.
    SetColors(TintColor(BackColor, color, TintSaturation), TintColor(HotBackColor, color, TintSaturation));
}

// Works on the current colours, so calls add up: 128 twice leaves a quarter of the contrast.
void TQuickMenuProp::FadeText(int weight) {
    TextColor = BlendColors(TextColor, BackColor, weight);
    DisabledTextColor = BlendColors(DisabledTextColor, BackColor, weight);
    LabelTextColor = BlendColors(LabelTextColor, LabelBackColor, weight);
    HotTextColor = BlendColors(HotTextColor, HotBackColor, weight);
}

} // namespace kestrin
