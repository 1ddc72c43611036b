/*
 * Checks the lists of recent names and colours, the reader of preset lines and the table of mixer
 * icons, and draws the icons on one sheet with their names. A history has its newest entry at
 * index 0, and its unused places hold default values.
 */
#include "controls/dialogs/NameHistory.h"
#include "controls/dialogs/MixerIcons.h"
#include "graphics/bitmap/DIB.h"
#include "graphics/text/Glyphs.h"
#include "graphics/text/QuickFont.h"
#include "support/Ink.h"
#include "support/Pictures.h"
#include "support/Test.h"

namespace kestrin {
namespace {

// A TColor has red in its lowest byte, so red is 255 and green 65280 in decimal, as in the preset
// lines below.
constexpr TColor Red{0x0000FF};
constexpr TColor Green{0x00FF00};
constexpr TColor Blue{0xFF0000};

TEST(NameHistory, ARecentEntryMovesToTheFrontOnce) {
    TNameHistory history;
    for (TColor color : {Red, Green, Blue, Green}) history.RememberColor(color);
    // Green comes in twice but is moved and not doubled; the fourth place stays unused.
    EXPECT_EQ(history.RecentColors[0], Green);
    EXPECT_EQ(history.RecentColors[1], Blue);
    EXPECT_EQ(history.RecentColors[2], Red);
    EXPECT_EQ(history.RecentColors[3], TColor{});
    // A full history drops its oldest.
    for (int i = 1; i <= 12; ++i) history.RememberColor(TColor(static_cast<uint32_t>(i)));
    EXPECT_EQ(history.RecentColors[0], TColor(12u));
    EXPECT_EQ(history.RecentColors[9], TColor(3u));

    const TNameColor lead{u"Lead", Red, 16};
    history.RememberName(lead);
    history.RememberName({u"Pad", Red, 16});
    history.RememberName(lead);
    // A nameless entry is not kept: the front stays lead and place 2 stays empty.
    history.RememberName({u"", Blue, 0});
    EXPECT_EQ(history.RecentNames[0], lead);
    EXPECT_EQ(history.RecentNames[1].Name, u"Pad");
    EXPECT_EQ(history.RecentNames[2].Name, u"");
    // The same name with another colour is another entry.
    history.RememberName({u"Lead", Blue, 16});
    EXPECT_EQ(history.RecentNames[1], lead);
}

TEST(NameHistory, PresetsAreNameColourAndIconLines) {
    // The byte order mark and the blank line are dropped, both kinds of line end count, a colour
    // that is no number gives the default with icon 0, and a fourth field is ignored.
    const auto presets = ParseNamePresets(u"\uFEFFBass,255,14\r\nDrums,x\n\nKeys,65280,12,extra");
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0], (TNameColor{u"Bass", Red, 14}));
    EXPECT_EQ(presets[1], (TNameColor{u"Drums", TColor{}, 0}));
    EXPECT_EQ(presets[2], (TNameColor{u"Keys", Green, 12}));
    // A file that cannot be found gives an empty list.
    EXPECT_TRUE(TNameHistory{.PresetsFileName = u"no such file.txt"}.ReadPresets().empty());
}

TEST(MixerIcons, TheTableHasItsGroupsAndNames) {
    const auto icons = MixerIcons();
    EXPECT_EQ(icons.size(), 147u);
    EXPECT_EQ(std::ranges::count_if(icons, [](const TMixerIcon& icon) { return icon.Code > 0; }), 130);
    for (const TMixerIcon& icon : icons) EXPECT_EQ(icon.IsGroup(), icon.Caption.starts_with(u'-')) << icon.Code;
    EXPECT_EQ(IconName(12), u"Piano / keyboard");
    EXPECT_EQ(IconName(74), u"Automation");
    EXPECT_EQ(IconName(0), u"");
    EXPECT_EQ(IconName(500), u"");
}

// Every icon is drawn, and the sheet shows each beside its name.
TEST(MixerIcons, EveryIconHasInk) {
    TQuickFont glyphs;
    glyphs.SetFileName(GlyphFontFile);
    glyphs.SetHeight(32);
    TQuickFont names;
    names.SetName(u"OpenSans-Regular");
    names.SetHeight(11);
    constexpr int Columns = 6;
    constexpr TSize Cell{175, 40};
    // 130 icons at six in a row need 22 rows, so 23 leave one to spare.
    TDIB sheet(Columns * Cell.Width, 23 * Cell.Height);
    sheet.FillRect(sheet.StoreRect(), TARGB{0xFF202020});
    int drawn = 0;
    for (const TMixerIcon& icon : MixerIcons()) {
        if (icon.Code <= 0) continue;
        const TString glyph(1, static_cast<char16_t>(gcIcons + icon.Code));
        TDIB one(40, 40);
        // Drawn alone first, so that ink of a neighbour cannot hide an empty glyph.
        one.DrawText(glyphs, glyph, {0, 0, 40, 40}, tfCenter | tfVCenter | tfLiteral, TARGB{0xFFFFFFFF});
        EXPECT_GT(InkArea(one), 20) << ToUTF8(icon.Caption);
        // Group entries are not counted in drawn and leave no holes; with drawn at 7 the icon goes
        // to column 1 of row 1, at 175, 40.
        const TPoint at{drawn % Columns * Cell.Width, drawn / Columns * Cell.Height};
        sheet.DrawText(glyphs, glyph, TRect::Bounds(at.X, at.Y, 40, 40), tfCenter | tfVCenter | tfLiteral,
                       TARGB{0xFFFFFFFF});
        sheet.DrawText(names, IntToStr(icon.Code) + u" " + TString(icon.Caption),
                       TRect::Bounds(at.X + 42, at.Y, Cell.Width - 44, 40), tfVCenter | tfLiteral, TARGB{0xFFC0C0C0});
        ++drawn;
    }
    SavePicture(sheet, u"MixerIcons");
}

} // namespace
} // namespace kestrin
