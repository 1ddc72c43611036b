/*
 * Checks, without opening a window, how menu items are built from names and changed by flags, and
 * how a menu is divided into columns and walked by key. The layout tests fill a root item and call
 * Build before asking for rows, and again after an item changes.
 */
#include "controls/menus/MenuLayout.h"
#include "support/Test.h"

namespace kestrin {
namespace {

// Children follow their parent in brackets by recursion: H holding S holding D gives H(S(D)).
std::string Outline(const TMenuItem& parent) {
    std::string text;
    for (const TMenuItem* item : parent.Items())
        text += (text.empty() ? "" : " ") + ToUTF8(item->Caption()) + (item->Count() ? "(" + Outline(*item) + ")" : "");
    return text;
}

TEST(MenuItems, AListIsGroupedByItsPaths) {
    const std::vector<TString> names = {u"A", u"G\\B", u"H\\S\\D", u"G\\C", u"default"};
    const std::tuple<TGroupStyle, TStringView, std::string> cases[] = {
        {gsSubmenus, u"\\", "Old G(B C) H(S(D)) A default"},
        {gsAlternating, u"\\", "Old A default -G B C -H S(D)"},
        {gsLabels, u"\\", "Old A default -G B C -H -S D"},
        {gsSubmenus, u"", "Old A G\\B H\\S\\D G\\C default"},
    };
    for (const auto& [style, separator, expected] : cases) {
        const auto root = Make<TQuickMenuItem>(nullptr);
        AddQuickMenuItem(*root, -1, u"Old");
        root->AddFromList({.Names = names, .GroupStyle = style, .GroupSeparator = separator, .TagBase = 10});
        EXPECT_EQ(Outline(*root), expected);
        const auto favourite = std::ranges::find_if(root->Items(), &TMenuItem::Default);
        ASSERT_NE(favourite, root->Items().end());
        // The tag is TagBase plus the index in Names, 10 + 4, wherever grouping has put the item.
        EXPECT_EQ((*favourite)->Tag, 14);
    }
}

TEST(MenuItems, FlagsAndRadioChecksChangeWhatRuns) {
    int clicks = 0;
    const auto item = Make<TQuickMenuItem>(nullptr);
    item->OnClick = [&clicks](TObject*) { ++clicks; };
    item->SetRadioItem(true);
    item->SetAutoCheck(true);
    item->Click();
    item->Click();
    // The second click finds the radio item already checked and does not run the handler.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(item->Checked());

    item->SetCaption(u"-12 dB");
    item->SetVisible(false);
    EXPECT_EQ(SeparatorKindOf(*item), skLabel);
    EXPECT_FALSE(item->IsShortCutLive());
    // The leading dash makes the caption a label until qmfNormalCaption has it read as text;
    // qmfClickIfInvisible keeps the shortcut live on a hidden item.
    item->Flags = {qmfNormalCaption, qmfClickIfInvisible};
    EXPECT_EQ(SeparatorKindOf(*item), skNone);
    EXPECT_TRUE(item->IsShortCutLive());
}

class MenuLayout : public testing::Test {
protected:
    MenuLayout() { Props.LoadDefaults(1); }

    void Fill(std::initializer_list<TString> captions) {
        for (const TString& caption : captions) AddQuickMenuItem(*Root, -1, caption);
    }

    TOwned<TQuickMenuItem> Root = Make<TQuickMenuItem>(nullptr);
    // Layout refers to this and must come after it; a MinWidth set later still counts in the next
    // Build.
    TQuickMenuProp Props;
    TMenuLayout Layout{Props};
};

TEST_F(MenuLayout, ColumnsBeginAtBreaksAndWhenFull) {
    Fill({u"A", u"B", u"C", u"A much wider one", u"E"});
    Root->Item(4)->SetBreak(mbBreak);
    Layout.Build(*Root, {.ColumnHeight = 4 + 3 * Props.RowHeight});
    // Column 0 is full after three rows, so the fourth item starts column 1; the fifth starts
    // column 2 by its break.
    ASSERT_EQ(Layout.ColumnCount(), 3);
    EXPECT_EQ(Layout.Columns[0].Gap, 4 + Props.BarGap);
    EXPECT_EQ(Layout.Columns[1].Gap, 4 + Props.Border);
    EXPECT_EQ(Layout.Size.Height, 8 + 3 * Props.RowHeight);
    EXPECT_EQ(Layout.Size.Width, Layout.Infos[4].Rect.Right + 4);
    for (int row = 0; row < 5; ++row) EXPECT_EQ(Layout.RowAt(Layout.Infos[row].Rect.Center()), row);
    EXPECT_EQ(Layout.RowAt({Layout.Infos[3].Rect.Left, Layout.Infos[2].Rect.Top}), TMenuLayout::NoRow);
    // Row 2 is third in its column, but the next column has just row 3. Going left from column 0
    // wraps to the last column.
    EXPECT_EQ(Layout.RowInAdjacentColumn(2, 1), 3);
    EXPECT_EQ(Layout.RowInAdjacentColumn(0, -1), 4);
}

TEST_F(MenuLayout, TheGutterIsKeptOnlyWhereAnItemNeedsIt) {
    Fill({u"A", u"B"});
    Props.MinWidth = 200;
    Layout.Build(*Root, {.HideGutter = true});
    EXPECT_EQ(Layout.GutterWidth(), 3);
    EXPECT_EQ(Layout.Infos[1].Rect.Right, 196);
    Root->Item(1)->SetChecked(true);
    Layout.Build(*Root, {.HideGutter = true});
    EXPECT_EQ(Layout.GutterWidth(), 16);
}

TEST_F(MenuLayout, KeysSkipWhatCannotBeSelected) {
    Fill({u"-Title", u"&Save", u"Off", u"&Select", u"-", u"Sort", u"E&xit", u"Eject"});
    Root->Item(2)->SetEnabled(false);
    Layout.Build(*Root, {});
    // Rows 1, 3, 5, 6 and 7 can be selected, and -1 means no row yet. Eight steps from row 1 visit
    // 3, 5, 6, 7, 1, 3, 5 and end at 6.
    const int steps[][3] = {{-1, 1, 1}, {-1, -1, 7}, {1, 1, 3}, {7, 1, 1}, {1, -1, 7}, {1, 8, 6}};
    for (const auto& [from, count, expected] : steps)
        EXPECT_EQ(Layout.Step(from, count), expected) << from << " " << count;

    // Marked letters count before first letters: S goes round Save and Select and passes over
    // Sort. E finds Eject, as Exit is marked at its x, and O finds nothing because Off is
    // disabled.
    const std::tuple<char16_t, int, int, bool> accels[] = {{u'S', -1, 1, true},  {u'S', 1, 3, true},
                                                           {u'S', 3, 1, true},   {u'X', 6, 6, false},
                                                           {u'E', -1, 7, false}, {u'O', -1, -1, false}};
    for (const auto& [character, from, row, ambiguous] : accels) {
        EXPECT_EQ(Layout.FindAccel(character, from).Row, row);
        EXPECT_EQ(Layout.FindAccel(character, from).Ambiguous, ambiguous);
    }
    // Build is not called again, so Step has to notice by itself that the items are gone.
    Root->Clear();
    EXPECT_EQ(Layout.Step(1, 1), TMenuLayout::NoRow);
}

} // namespace
} // namespace kestrin
