/*
 * Follows a font from its name to its drawn glyphs. The first tests cover the table of installed
 * faces, the resolving of names to presets and files, the change events and a restart of the font
 * client. The FontSheets tests then draw presets, glyphs and cursors into bitmaps and save them as
 * pictures for the eye. The glyph and cursor sheets also check widths, since a character taken
 * from another font would betray itself by its advance.
 */
#include "graphics/text/FontClient.h"

#include "base/Files.h"
#include "graphics/text/FontTable.h"
#include "graphics/text/Glyphs.h"
#include "graphics/text/QuickFont.h"
#include "support/Ink.h"
#include "support/Pictures.h"
#include "support/Test.h"

namespace kestrin {
namespace {

constexpr TARGB Panel{0xFF2D3337}, Lettering{0xFFD9DFE3};

TEST(FontTable, ListsOutlineFacesAndFindsTheNearestStyle) {
    TFontArray fonts;
    // One entry can name several faces joined by an ampersand, and each gets its own record with
    // the same file. This one therefore fills places 0 and 1.
    AddFontRecords(fonts, u"Duo & Duo Math (TrueType)", u"duo.TTC");
    AddFontRecords(fonts, u"Heavy Bold Italic (OpenType)", u"heavyz.otf");
    AddFontRecords(fonts, u"Heavy Bold (TrueType)", u"heavyb.ttf");
    AddFontRecords(fonts, u"Dots (TrueType)", u"dots.fon");
    AddFontRecords(fonts, u"Plotter", u"plotter.ttf");
    // Two faces from the first entry and one from each Heavy entry make 4. The .fon file and the
    // entry without a type in brackets add nothing.
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_EQ(fonts[1], (TFontRecord{u"Duo Math", u"duo.TTC", {}}));
    // No plain Heavy is listed. Bold is one style away and bold italic two, so the bold record at
    // place 3 is the nearest.
    EXPECT_EQ(FindFontFile(u"Heavy", {}, fonts).Font, &fonts[3]);
    EXPECT_TRUE(FindFontFile(u"Heavy", {fcBold, fcItalic}, fonts).IsExactStyle);
    EXPECT_EQ(FindFontFile(u"duo", {}, fonts).Font, nullptr);
}

TEST(QuickFont, NamesResolveToPresetsAndFiles) {
    TQuickFont font;
    // A preset is found whatever the case of the letters, and the name reads back in the preset's
    // own spelling.
    font.SetName(u"p_normal");
    EXPECT_EQ(font.Name(), u"P_Normal");
    EXPECT_EQ(font.Height(), 11);
    for (const TStringView name : {u"P_Normal", u"P_DigitWheel", u"P_OVGlyphs", u"Share-Regular.ttf"}) {
        font.SetName(name);
        EXPECT_TRUE(FileExistsQuiet(font.FileName())) << ToUTF8(font.FileName());
    }
    // An unknown name still yields a path, in the first font folder with .ttf added, though
    // nothing was found there.
    font.SetName(u"nowhere");
    EXPECT_EQ(font.FileName(), FontFolders()[0] + u"nowhere.ttf");

    font.AssignFromFont(TSystemFontLook{u"Tahoma", -11, false, false, clRed});
    EXPECT_EQ(font.Name(), u"P_Normal");
    EXPECT_EQ(font.Color(), clRed);
}

TEST(QuickFont, OnlyRealChangesAreAnnounced) {
    TQuickFont font;
    int changes = 0;
    font.OnChange = [&changes](TObject*) { ++changes; };
    // The font already has this size, so setting it again is no change.
    font.SetSize(12);
    EXPECT_EQ(changes, 0);
    // The sign is dropped and the height is held between 1 and 1000. The first pair is spelled out
    // to fix the type of the list.
    for (const auto& [given, kept] : {std::pair(-20.0f, 20), {0.5f, 1}, {5000, 1000}}) {
        font.SetHeight(given);
        EXPECT_EQ(font.Height(), kept);
    }
    font.SetColor(clRed);
    // Three heights and one colour.
    EXPECT_EQ(changes, 4);
}

TEST(QuickFont, OutlivesTheClient) {
    TQuickFont font;
    font.SetName(u"P_Normal");
    const TSize size = font.MeasureText(u"Zone");
    // Without the client the font measures nothing, but it keeps its settings and measures the
    // same again once the client is back. The restart also leaves the client running for later
    // tests.
    DoneFontClient();
    EXPECT_EQ(font.MeasureText(u"Zone").Width, 0);
    InitFontClient();
    EXPECT_EQ(font.MeasureText(u"Zone"), size);
}

TEST(FontSheets, Presets) {
    TDIB sheet(1000, 520);
    sheet.FillRect(sheet.GetBoundsRect(), Panel);
    int y = 4;
    for (const auto& preset : FontPresets()) {
        TQuickFont font;
        font.AssignFont(*preset);
        // Symbol fonts get letters, as they could not spell their own name. The character U+E5A0
        // dims the text after it to 0xA0 of 255 and takes no room itself.
        const TString text = font.FontFlags() & ffSymbol ? u"abcdmnopq" : font.Name() + u": Velocity 127.5\uE5A0ms";
        sheet.DrawText(font, text, {6, y, 300, y + 28}, tfVCenter, Lettering);
        // The right column repeats the text at twice the height, in a box as low as the left one.
        font.SetHeight(font.Height() * 2);
        sheet.DrawText(font, text, {320, y, 1000, y + 28}, tfVCenter, Lettering);
        y += 30;
    }
    TQuickFont font;
    font.SetName(u"P_Large");
    sheet.FillRect({0, y, 1000, y + 40}, TARGB{0xFF707A80});
    // The filter's number is also its column, 100 pixels wide.
    for (int filter = QFF_None; filter <= QFF_OutGlow; ++filter) {
        font.SetFilter(static_cast<TQFFilter>(filter));
        sheet.DrawText(font, u"&Filter Ag", TRect::Bounds(filter * 100, y, 100, 40), tfCenter | tfVCenter, Lettering);
    }
    SavePicture(sheet, u"font-presets");
}

TEST(FontSheets, EveryGlyphFitsItsEm) {
    constexpr std::pair<int, int> Ranges[] = {{gcSubmenuArrow, gcCaptionize},
                                              {gcLink, gcLink},
                                              {gcIconPlaceholder, gcIconPlaceholder},
                                              {gcSearch, gcSearch},
                                              {gcTwoForward, gcTwoBack},
                                              {gcSample, gcNextFlag},
                                              {gcOptions, gcReset},
                                              {gcIcons + 1, gcIcons + 129},
                                              {gcIcons + 239, gcIcons + 239}};
    TQuickFont font;
    font.SetName(GlyphFontPreset);
    for (const int size : {16, 32, 56}) {
        font.SetHeight(static_cast<float>(size));
        // A cell leaves 9 pixels beyond the glyph: at size 16 it is 25, and glyph 20 lies in
        // column 1 of row 1, at (25, 25).
        const int cell = size + 9;
        TDIB sheet(19 * cell, 10 * cell);
        sheet.FillRect(sheet.GetBoundsRect(), Panel);
        int index = 0;
        for (const auto& [first, last] : Ranges) {
            // The index runs on across the ranges, so the sheet has no holes where codes are
            // skipped.
            for (int code = first; code <= last; ++code, ++index) {
                const TRect box = TRect::Bounds(index % 19 * cell, index / 19 * cell, cell, cell);
                const TRect ink =
                    sheet.DrawText(font, GlyphText(code), box, tfCenter | tfVCenter | tfInkBox, Lettering);
                // A glyph of this font is as wide as the font is high. The ink may reach 1.5
                // pixels beyond that on each side, as the cell less 3 all round is size + 3.
                EXPECT_EQ(font.MeasureText(GlyphText(code)).Width, size) << "a fallback draws " << code;
                EXPECT_TRUE(!ink.IsEmpty() && box.Inflated(-3).Encloses(ink)) << code;
            }
        }
        SavePicture(sheet, u"glyphs-" + IntToStr(size));
    }
}

TEST(FontSheets, Cursors) {
    TQuickFont font;
    font.SetFileName(CursorFontFile);
    font.SetFontFlags(ffSymbol);
    font.SetWeightAspect(1);
    TDIB sheet(17 * 66, 220);
    sheet.FillRect(sheet.GetBoundsRect(), TARGB{0xFF707A80});
    for (const int scale : {1, 2}) {
        font.SetHeight(16.0f * scale);
        int index = 0;
        for (const char16_t code : TStringView(u"ACDEFGHIJLMNOPQRTUVWXZalmnopqstuv")) {
            // The 33 codes fill two rows of 17 columns. Scale 1 puts them at y = 20 and 56, scale
            // 2 at 100 and 172.
            const TPoint origin{24 + index % 17 * 66, scale * 80 - 60 + index / 17 * 36 * scale};
            const TRect box = TRect::Bounds(origin.X, origin.Y, 64, 64);
            // The heavier black goes first and the white over it, which leaves a black rim. In the
            // other order the white would be covered.
            for (const bool outline : {true, false}) {
                font.SetWeight(outline ? 1.25f : 0);
                sheet.DrawText(font, GlyphText(code), box, tfBaseLine, ToARGB(outline ? clBlack : clWhite));
            }
            // With tfBaseLine the top of the box is the baseline, so the red pixel marks where the
            // glyph's origin lies.
            sheet.SetPixel(origin.X, origin.Y + 1, ToARGB(clRed));
            EXPECT_EQ(font.MeasureText(GlyphText(code)).Width, 16 * scale) << "a fallback draws " << char(code);
            ++index;
        }
    }
    SavePicture(sheet, u"cursors");
}

} // namespace
} // namespace kestrin
