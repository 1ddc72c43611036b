/*
 * Drives the tab selector as a live control on a sheet: rows are filled or size themselves, and
 * the wheel, mouse clicks and new lists move the index. AddTabs gives the tests one look and the
 * same four captions. Measuring and clicking come after Load, which ends the loading and puts the
 * controls into the window. Clicks go to screen coordinates, so they pass through the control's
 * own hit test.
 */
#include "controls/tabs/QuickTabSelector.h"
#include "support/Ink.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

constexpr TColor Face{0x6A6258}, Lettering{0xE3DFD9};
const std::vector<TString> Captions = {u"Attack level", u"Decay slope", u"Sustain level", u"Release slope"};

TQuickTabSelector* AddTabs(TSheet& sheet, TPlacement place, TTabSelectorStyle style, TTabSelectorOptions options) {
    auto* tabs = sheet.Add<TQuickTabSelector>(place);
    tabs->SetColor(Face);
    tabs->NeedQuickFont().SetName(u"P_Normal");
    tabs->NeedQuickFont().SetColor(Lettering);
    tabs->SetStyle(style);
    tabs->SetBtnBorderStyle(bsOpaqueMiterSingle);
    tabs->SetBtnStyle(FS_Sober);
    tabs->SetTextSpacing(8);
    tabs->SetOptions(options);
    tabs->SetTabs(Captions);
    return tabs;
}

// GetTab returns null past the last tab, which ends the loop; a selector without tabs gives 0.
int RowRight(const TQuickTabSelector& tabs) {
    int right = 0;
    for (int i = 0; tabs.GetTab(i); ++i) right = std::max(right, tabs.GetTab(i)->BoundsRect().Right);
    return right;
}

TEST(TabSelector, FilledRowsOfEveryStyleEndAtTheClientWidth) {
    // Rows are 32 apart and 26 high, the first at 6, so the sheet has room for fifteen.
    TSheet sheet(520, 15 * 32 + 8);
    std::vector<TQuickTabSelector*> rows;
    for (int style = tsNormal; style <= tsArrowEndless; ++style) {
        // Odd styles are tried bottom up and even ones with tsShowPressed, so the picture shows
        // both. Style 5 lies at y = 166 with tab 1 down.
        const TTabSelectorOptions options = {tsStayDown, tsFillWidth, style % 2 ? tsBottomUp : tsShowPressed};
        rows.push_back(AddTabs(sheet, {8, 6 + style * 32, 500, 26}, TTabSelectorStyle(style), options));
        rows.back()->SetTabIndex(style % 4);
    }
    sheet.Load();
    sheet.Save(u"TabStyles");
    for (const TQuickTabSelector* tabs : rows) {
        EXPECT_EQ(RowRight(*tabs), tabs->ClientWidth()) << int(tabs->Style());
        EXPECT_TRUE(tabs->GetTab(tabs->TabIndex())->Down());
    }
}

TEST(TabSelector, ARowThatDoesNotFillSizesTheSelector) {
    TSheet sheet(600, 40);
    // The selector starts 100 wide, which is too little for the four captions. Without tsFillWidth
    // its width must follow the row instead.
    auto* tabs = AddTabs(sheet, {8, 6, 100, 27}, tsAltItalic, {tsStayDown, tsBottomUp, tsAltZOrder, tsRoughHitTest});
    sheet.Load();
    EXPECT_EQ(tabs->Width(), RowRight(*tabs));
    EXPECT_GT(tabs->Width(), 200);
    sheet.Save(u"TabsItalic", 2);
}

TEST(TabSelector, TheIndexFollowsTheListWheelAndClicksAndChangesAreTold) {
    TSheet sheet(600, 40);
    auto* tabs = AddTabs(sheet, {8, 6, 100, 27}, tsClassic, {tsStayDown});
    int changes = 0, arranged = 0;
    tabs->OnChange = [&changes](TObject*) { ++changes; };
    tabs->OnArrange = [&arranged](TObject*) { ++arranged; };
    sheet.Load();

    // A turn away from the user steps back, round the ends.
    const TPoint screen = tabs->ClientToScreen({5, 5});
    ASSERT_EQ(tabs->TabIndex(), 0);
    // Each step starts from the index the last one left: 0 goes back to 3, 3 goes on to 0, and 0
    // to 1. That makes three changes.
    const std::pair<int, int> wheel[] = {{120, 3}, {-120, 0}, {-120, 1}};
    for (const auto& [delta, expected] : wheel) {
        tabs->DoMouseWheel({}, delta, screen);
        EXPECT_EQ(tabs->TabIndex(), expected);
    }
    EXPECT_EQ(changes, 3);

    // From index 1, a click near the bottom edge of the last tab selects it and releases the one
    // that was down.
    const TRect last = tabs->GetTab(3)->BoundsRect();
    ClickMouse(tabs->ClientToScreen({(last.Left + last.Right) / 2, last.Bottom - 4}));
    EXPECT_EQ(tabs->TabIndex(), 3);
    EXPECT_TRUE(tabs->GetTab(3)->Down());
    EXPECT_FALSE(tabs->GetTab(1)->Down());
    EXPECT_EQ(changes, 4);

    // Index 3 doesn't exist in a list of two, so it drops to the last tab, 1. The count is still 4
    // further down, so neither this nor emptying the list calls OnChange.
    tabs->SetTabs({u"One", u"Two"});
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_TRUE(tabs->GetTab(1)->Down());
    EXPECT_EQ(tabs->GetTab(2), nullptr);
    // Earlier layouts have raised the count, so it starts again here to show that an empty list
    // arranges nothing.
    arranged = 0;
    tabs->SetTabs({});
    EXPECT_EQ(tabs->TabIndex(), -1);
    EXPECT_EQ(arranged, 0);
    // With no tabs there is nothing to step to, and the wheel changes nothing.
    tabs->DoMouseWheel({}, 120, screen);
    EXPECT_EQ(changes, 4);

    tabs->SetTabs(Captions);
    // An index past the end is accepted. It counts as a change, and no tab is down afterwards.
    tabs->SetTabIndex(7);
    EXPECT_EQ(changes, 5);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(tabs->GetTab(i)->Down());
}

TEST(TabSelector, AClickBetweenSlantedTabsFallsThrough) {
    TSheet sheet(600, 40);
    auto* tabs = AddTabs(sheet, {8, 6, 100, 27}, tsItalic, {tsStayDown});
    sheet.Load();
    int changes = 0;
    tabs->OnChange = [&changes](TObject*) { ++changes; };
    // The last tab's top right corner slants away, and the selector reaches there.
    const TRect last = tabs->GetTab(3)->BoundsRect();
    // The last tab ends where the selector ends, so the next click lands inside the control but
    // outside the tab's shape.
    ASSERT_EQ(last.Right, tabs->ClientWidth());
    ClickMouse(tabs->ClientToScreen({last.Right - 2, 2}));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(tabs->TabIndex(), 0);
    // The middle of the tab at half its height is well inside the slant, so this click does
    // select.
    ClickMouse(tabs->ClientToScreen({last.Left + last.Width() / 2, 13}));
    EXPECT_EQ(tabs->TabIndex(), 3);
}

} // namespace
} // namespace kestrin
