// The name dialog's colour palette and icon grid.
#include "controls/dialogs/NameEditForm.h"

#include "base/Numbers.h"
#include "controls/dialogs/MixerIcons.h"
#include "controls/menus/MenuDefaults.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "forms/application/Screen.h"
#include "forms/dialogs/ColorDialog.h"
#include "graphics/display/DisplaySettings.h"
#include "graphics/text/Glyphs.h"

#include <cmath>
#include <memory>
#include <random>

namespace kestrin {

namespace {

// The palette: 21 hues, each in five lightness steps of five saturations.
constexpr int PaletteHues = 21;
constexpr int PaletteSteps = 5;
constexpr int PaletteColumn = PaletteSteps * PaletteSteps;
constexpr float LowestLightness = 0.25f;
constexpr float HighestLightness = 0.45f;
constexpr float LowestSaturation = 0.075f;
constexpr float HighestSaturation = 0.4f;
// Only the fraction counts, as PaletteColor drops the whole part: hue 0 comes out as 0.242857.
constexpr double FirstHue = 1.2428571428571429;

// The first column: "More colors...", "Random color" and the recent ones.
constexpr int MoreColorsItem = 0;
constexpr int RandomColorItem = 1;
constexpr int FirstRecentItem = 2;
constexpr int FirstPaletteItem = FirstRecentItem + TNameHistory::Length;
/// Random picks come from here on: the two oldest recent colours and the palette.
constexpr int FirstRandomItem = 10;

std::mt19937& Random() {
    static std::mt19937 random(static_cast<unsigned>(GetTickCount()));
    return random;
}

// `j` runs down the palette column by column, from 0 to 524: saturation changes fastest, then
// lightness, then hue. For 37 the steps are saturation 2, lightness 2 and hue 1, which gives a
// saturation of 0.2375, a lightness of about 0.32 and a hue of about 0.29.
TColor PaletteColor(int j) {
    const int saturationStep = j % PaletteSteps;
    const int lightnessStep = j / PaletteSteps % PaletteSteps;
    const int hue = j / PaletteColumn;
    const float saturation = HighestSaturation - saturationStep * (HighestSaturation - LowestSaturation) / 4;
    // The power runs from 3.5 down to 1, so the lightness falls in shrinking steps: about 0.45,
    // 0.375, 0.32, 0.279 and 0.25.
    const double e = std::pow(3.5, 1 - lightnessStep / 4.0);
    const float lightness =
        static_cast<float>(HighestLightness - (1 - (e - 1) / 2.5) * (HighestLightness - LowestLightness));
    double h = hue / static_cast<double>(PaletteHues) + FirstHue;
    h -= std::floor(h);
    return HLSToColor(static_cast<float>(h), lightness, saturation);
}

TString HexColor(TColor color) {
    return IntToHex(color.Value & 0xFFFFFF, 6);
}

TMenuItem& ItemOf(TObject* sender) {
    return *static_cast<TMenuItem*>(sender);
}

} // namespace

// The colour menu

void TNameEditForm::BuildColorMenu() {
    // Items must be added in this order, since the index constants, the measuring and the random
    // pick count on it: two commands, ten recent colours, then 525 swatches, 537 in all.
    TMenuItem& items = ColMenu->Items();
    const auto add = [&](TColor color, bool newColumn, const TString& hint) {
        TQuickMenuItem* item = AddQuickMenuItem(items, -1, {}, Method<&TNameEditForm::ColorItemClick>(this));
        // The tag carries the colour: drawing, preview and click read it back from here, and take
        // a value below zero as no swatch.
        item->Tag = static_cast<intptr_t>(color.Value);
        item->OnAdvancedDrawItem = Method<&TNameEditForm::DrawColorItem>(this);
        item->OnMeasureItem = Method<&TNameEditForm::MeasureColorItem>(this);
        if (newColumn) item->SetBreak(mbBarBreak);
        item->Flags.Include(qmfNoAnim);
        item->SetHint(hint);
        return item;
    };
    // "More colors..." carries its swatch as a negative tag.
    const TColor more = ColorAddValue(TColor(NewCaption->ActiveColor().Value & 0xFFFFFF), 16);
    add(TColor{}, false, u"More colors...")->Tag = -static_cast<intptr_t>(more.Value);
    add(TColor{}, false, u"Random color");
    for (int i = 0; i < TNameHistory::Length; ++i) {
        TColor recent = NameHistory().RecentColors[static_cast<size_t>(i)];
        // Black marks an unused place, which borrows the first button's colour instead of showing
        // a black swatch.
        if (recent == TColor{}) recent = Color1Btn->Color();
        add(recent, false, u"Most recently used color " + IntToStr(i + 1));
    }
    for (int j = 0; j < PaletteHues * PaletteColumn; ++j) {
        const TColor color = PaletteColor(j);
        add(color, j % PaletteColumn == 0, u"Color " + HexColor(color));
    }
}

TColor TNameEditForm::RandomMenuColor() const {
    const int count = ColMenu->Items().Count();
    // The distribution needs a range that is not empty, so a menu too short or not yet built gives
    // the first button's colour. With 537 items the pick is from 10 to 536, both included.
    if (count <= FirstRandomItem) return Color1Btn->Color();
    std::uniform_int_distribution<int> pick(FirstRandomItem, count - 1);
    return TColor(static_cast<uint32_t>(ColMenu->Items().Item(pick(Random()))->Tag));
}

void TNameEditForm::ColorBtnBeforePopup(TObject* sender, TPoint& point) {
    // Both buttons share the menu, so it notes which one opened it; EditedColor reads this during
    // preview and click.
    ColMenu->Tag = static_cast<TComponent*>(sender)->Tag;
    point.Y -= DefaultMenuProps().Border;
    // Chosen before the menu shows, so that the swatch already has the colour a click will set.
    // The count guards a menu without that item.
    if (ColMenu->Items().Count() > RandomColorItem)
        ColMenu->Items().Item(RandomColorItem)->Tag = static_cast<intptr_t>(RandomMenuColor().Value);
}

void TNameEditForm::ColMenuPopup(TObject*) {
    // The preview overwrites the buttons' own colours, so both are kept here for ColMenuSelectItem
    // to go back to.
    Accepted = false;
    FSavedColor1 = Color1Btn->Color();
    FSavedColor2 = Color2Btn->Color();
}

void TNameEditForm::StyleMenuWindow(TQuickPopupMenuWindow& window, int alpha) const {
    TQuickMenuProp& look = window.Props;
    const TARGB selection = NameEdit->SelColor();
    look.SetBaseColors(ColorAddValue(Color(), 164), ToColor(selection));
    look.Alpha = alpha;
}

void TNameEditForm::ColMenuOpenWindow(TObject*, TQuickPopupMenuWindow& window) {
    TQuickMenuProp& look = window.Props;
    float scale = look.Scale;
    if (InputMode() == imTouchFriendly) scale = std::max(scale, 1.5f);
    const TRect area = Screen().MonitorFromWindow(Handle()).WorkareaRect;
    // At scale 1 a column of 25 swatches is 350 pixels high, so the shorter side of the work area
    // divided by 400 is a scale that fits. A side of 1040 allows 2.6; the limit never falls below
    // 1.
    const float fit = std::max(static_cast<float>(std::min(area.Width(), area.Height())) / 400, 1.0f);
    look.SetScale(std::min(fit, scale));
    StyleMenuWindow(window, 255);
    look.PadLeft = look.PadTop = look.PadRight = look.PadBottom = 0;
    look.BarGap = look.ArrowWidth = look.ArrowWidthHidden = 0;
}

void TNameEditForm::ColMenuSelectItem(TObject*, TMenuItem* item) {
    const int which = EditedColor() == 2 ? 2 : 1;
    const TColor saved = which == 1 ? FSavedColor1 : FSavedColor2;
    // Previews what the pointer is over, and goes back when it leaves the swatches.
    SetButtonColor(item && item->Tag >= 0 ? TColor(static_cast<uint32_t>(item->Tag)) : saved, which);
}

void TNameEditForm::ColorItemClick(TObject* sender) {
    const intptr_t tag = ItemOf(sender).Tag;
    const int which = EditedColor() == 2 ? 2 : 1;
    // Only "More colors..." has a negative tag. A swatch's colour is set again on the click, so
    // the result does not depend on the last preview.
    if (tag < 0) {
        ColorDialog(which);
    } else {
        SetButtonColor(TColor(static_cast<uint32_t>(tag)), which);
    }
    Accepted = true;
}

void TNameEditForm::MeasureColorItem(TObject* sender, TCanvas&, int& width, int& height) {
    const TQuickPopupMenuWindow* window = CurrentMenuWindow();
    const float scale = window ? window->Props.Scale : 1;
    // Clearing the lowest bit keeps the size even: a scale of 1.5 gives 21 and then 20.
    const int size = Round(std::max(scale, 1.0f) * 14) & ~1;
    // DrawColorItem tells the wider first column from the palette by this size.
    FColorItemSize = size;
    const int index = ItemOf(sender).MenuIndex();
    width = height = size;
    if (index >= FirstPaletteItem) return;
    // The first column is exactly as tall as a palette column.
    width = size + 4;
    const int column = PaletteColumn * size - Color1Btn->Height();
    // Adding just under a half makes Round round up. With size 20 and a button 26 high, 474 pixels
    // remain and 39.5 becomes 40; ten recent items take 400 and the random one the other 74, so 26
    // + 74 + 400 is again 500.
    const int recent = Round(column / 12.0 + 0.49999999999999994);
    if (index == MoreColorsItem) {
        height = Color1Btn->Height();
    } else if (index == RandomColorItem) {
        height = column - TNameHistory::Length * recent;
    } else {
        height = recent;
    }
}

void TNameEditForm::DrawColorItem(TObject* sender, TCanvas&, const TRect&, TOwnerDrawState state) {
    TQuickPopupMenuWindow* window = CurrentMenuWindow();
    TDIB* bitmap = window ? window->DIB() : nullptr;
    if (!bitmap) return;
    const TQuickMenuProp& look = window->Props;
    const TARGB frame = ToARGB(look.FrameColor);
    const bool hot = state.Has(odSelected);
    const intptr_t tag = ItemOf(sender).Tag;
    // The whole row, so that no highlight shows around the swatch.
    TRect r = window->ItemRect(ItemOf(sender));
    bitmap->FillRect(r, frame);
    if (tag < 0) {
        r.Right -= 2;
        // Negating the tag gives back the colour that BuildColorMenu stored. Under the pointer the
        // plus and its ground swap colours.
        const TARGB swatch = ToARGB(TColor(static_cast<uint32_t>(-tag)));
        bitmap->FillRect(r, hot ? swatch : frame);
        const TARGB plus = hot ? frame : swatch;
        const TPoint c = r.Center();
        const int arm = r.Width() / 4;
        bitmap->FillRect({c.X - arm, c.Y - 1, c.X + arm, c.Y + 1}, plus);
        bitmap->FillRect({c.X - 1, c.Y - arm, c.X + 1, c.Y + arm}, plus);
        return;
    }
    // Only the first column is wider than the swatch size. Its items give up two pixels at the
    // right and at the top, where the frame colour shows as a line; palette swatches touch.
    if (r.Width() != FColorItemSize) {
        r.Right -= 2;
        r.Top += 2;
    }
    bitmap->FillRect(r, ToARGB(TColor(static_cast<uint32_t>(tag))));
    if (!hot) return;
    const float q = Round(0.8 * std::min((r.Width() - 1) / 2.0, (r.Height() - 1) / 2.0)) + 0.45f;
    const TPointF c{(r.Left + r.Right) * 0.5f, (r.Top + r.Bottom) * 0.5f};
    bitmap->FillAACircleSubpixel(c.X, c.Y, q - (q - 1.3333333f), q, TARGB{0xFF000000}, 2.0f / 3);
}

void TNameEditForm::ColorDialog(int which) {
    TColorDialog dialog(nullptr);
    dialog.Options = {cdFullOpen};
    dialog.Color = Color1Btn->Color();
    float h = 0, l = 0, s = 0;
    ColorToHLS(dialog.Color, h, l, s);
    // The custom colours go round the hue circle in sixteenths from the current hue, with
    // lightness and saturation kept: 0.97 is followed by 0.0325.
    for (TColor& custom : dialog.CustomColors) {
        custom = HLSToColor(h, l, s);
        h += 1.0f / 16;
        if (h > 1) h -= 1;
    }
    if (dialog.Execute()) SetButtonColor(dialog.Color, which);
}

void TNameEditForm::ColorButtonPress(TObject* sender, TMouseButton button, TShiftState shift, int, int) {
    const int which = static_cast<TComponent*>(sender)->Tag == 2 ? 2 : 1;
    if (button == mbMiddle) {
        ColorDialog(which);
    } else if (button == mbRight) {
        if (!shift.Has(ssShift)) {
            SetButtonColor(RandomMenuColor(), which);
        } else if (which == 2 || Color2Btn->Visible()) {
            // `3 - which` is the other button. The first one copies only from a second that is
            // visible, never from a hidden one.
            SetButtonColor(ColorOf(3 - which), which);
        }
    }
}

// The icon menu

void TNameEditForm::BuildIconMenu() {
    TMenuItem& items = IconMenu->Items();
    for (const TMixerIcon& icon : MixerIcons()) {
        TQuickMenuItem* item =
            AddQuickMenuItem(items, -1, TString(icon.Caption), Method<&TNameEditForm::IconItemClick>(this));
        if (icon.IsGroup()) {
            // Headings get -1, which preview and click take as no icon.
            item->Tag = -1;
            if (icon.Code == MixerGroup) item->SetBreak(mbBarBreak);
            continue;
        }
        item->Tag = icon.Code;
        // The glyph takes the caption's place, because DrawIconItem draws the caption; the
        // readable name moves to the hint.
        item->SetCaption(GlyphText(gcIcons + icon.Code));
        item->SetHint(TString(icon.Caption));
        item->OnMeasureItem = Method<&TNameEditForm::MeasureIconItem>(this);
        item->OnAdvancedDrawItem = Method<&TNameEditForm::DrawIconItem>(this);
    }
}

void TNameEditForm::IconMenuPopup(TObject*) {
    FSavedIcon = Icon();
    for (TMenuItem* item : IconMenu->Items().Items()) item->SetDefault(item->Tag == FSavedIcon);
}

void TNameEditForm::IconMenuOpenWindow(TObject*, TQuickPopupMenuWindow& window) {
    TQuickMenuProp& look = window.Props;
    // One eighth for each hundred pixels of desktop height, rounded: 1080 gives 11 and so 1.375.
    // This can only lower the menu's scale, and the limit itself is at least 0.5.
    const float fit = Round(Screen().DesktopRect().Height() * 0.01) * 0.125f;
    look.SetScale(std::min(look.Scale, std::max(fit, 0.5f)));
    StyleMenuWindow(window, 250);
    look.PadLeft = look.PadTop = look.PadRight = look.PadBottom = 0;
    look.BarGap = look.ArrowWidth = look.ArrowWidthHidden = 0;
}

void TNameEditForm::IconMenuSelectItem(TObject*, TMenuItem* item) {
    SetIcon(item && item->Tag >= 0 ? static_cast<int>(item->Tag) : FSavedIcon);
}

void TNameEditForm::IconItemClick(TObject* sender) {
    const intptr_t tag = ItemOf(sender).Tag;
    if (tag < 0) return;
    SetIcon(static_cast<int>(tag));
    Accepted = true;
}

void TNameEditForm::MeasureIconItem(TObject*, TCanvas&, int& width, int& height) {
    const TQuickPopupMenuWindow* window = CurrentMenuWindow();
    width = height = Round((window ? window->Props.Scale : 1) * 44);
}

void TNameEditForm::DrawIconItem(TObject* sender, TCanvas&, const TRect& rect, TOwnerDrawState state) {
    TQuickPopupMenuWindow* window = CurrentMenuWindow();
    TDIB* bitmap = window ? window->DIB() : nullptr;
    if (!bitmap) return;
    const TQuickMenuProp& look = window->Props;
    TQuickFont& font = IconGlyphFont();
    // At scale 1 the glyph is 32 high in a cell of 44, which leaves 6 on each side; both grow with
    // the scale.
    font.SetHeight(static_cast<float>(std::clamp(Round(look.Scale * 32), 1, 1000)));
    const TColor color = state.Has(odSelected) ? look.HotTextColor : look.TextColor;
    bitmap->DrawText(font, ItemOf(sender).Caption(), rect, tfCenter | tfVCenterGlyph | tfLiteral, ToARGB(color), 248);
}

} // namespace kestrin
