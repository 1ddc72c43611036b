/*
 * Checks the arithmetic of tab rows without a window. Tabs and Row build plain values, LayOutTabs
 * writes each tab's place, width and corners into the vector and returns the row's width, and the
 * tests compare both. The expected widths follow from the numbers set in the two builders, so a
 * change there changes the results below.
 */
#include "controls/tabs/TabLayout.h"
#include "support/Test.h"

#include <numeric>

namespace kestrin {
namespace {

std::vector<TTabPlace> Tabs(std::initializer_list<int> captionWidths) {
    std::vector<TTabPlace> tabs;
    // A border of 1 on both sides adds 2 to the caption width.
    for (const int width : captionWidths) tabs.push_back({.CaptionWidth = width, .Border = 1});
    return tabs;
}

// With these defaults a plain tab is its caption plus 2 for borders and 10 for text spacing, and
// the gap of -1 makes neighbours overlap by one pixel.
TTabRow Row(TTabSelectorStyle style, TTabSelectorOptions options = {}) {
    return {.Style = style, .Options = options, .Height = 24, .TextSpacing = 10, .Gap = -1, .ClientWidth = 300};
}

// Takes the largest right edge, not that of the last tab, and looks at hidden tabs too. No tabs
// give 0.
int RightEdge(const std::vector<TTabPlace>& tabs) {
    return std::accumulate(tabs.begin(), tabs.end(), 0,
                           [](int edge, const TTabPlace& tab) { return std::max(edge, tab.Left + tab.Width); });
}

TEST(TabLayout, FilledRowsEndAtTheClientWidthInEveryStyle) {
    for (int style = tsNormal; style <= tsArrowEndless; ++style) {
        // 300 and 301 differ by one, so at least one of them leaves a remainder when three equal
        // tabs share the row.
        for (const int clientWidth : {120, 300, 301}) {
            for (const bool fixed : {false, true}) {
                std::vector<TTabPlace> tabs = Tabs({40, 17, 66, 5});
                tabs[1].Visible = false;
                TTabRow row = Row(TTabSelectorStyle(style), {tsFillWidth});
                if (fixed) row.Options.Include(tsFixedWidth);
                row.ClientWidth = clientWidth;
                EXPECT_EQ(LayOutTabs(row, tabs), clientWidth) << style;
                EXPECT_EQ(RightEdge(tabs), clientWidth) << style << " " << clientWidth;
            }
        }
    }
}

TEST(TabLayout, AMaximumWidthOnlyShrinksTheRow) {
    std::vector<TTabPlace> tabs = Tabs({40, 50});
    TTabRow row = Row(tsNormal, {tsFillWidth});
    row.MaxWidth = 500;
    // 40 + 12 and 50 + 12, less the overlap of 1, make 113. The maximum of 500 is above that, and
    // the row stays there although it is to fill a client width of 300.
    EXPECT_EQ(LayOutTabs(row, tabs), 52 + 62 - 1);
    row.MaxWidth = 80;
    EXPECT_EQ(LayOutTabs(row, tabs), 80);
    // The widths add up to 81, because the shared pixel counts in both tabs.
    EXPECT_EQ(tabs[0].Width + tabs[1].Width - 1, 80);
}

// The extra 7 comes from 11 * 0.371 = 4.08, rounded to 4, and 4 + 2.75 = 6.75, rounded to 7. The
// outer tabs get the 89 of the middle one despite their shorter captions.
TEST(TabLayout, FixedWidthTakesTheWidestTabWithItsExtras) {
    std::vector<TTabPlace> tabs = Tabs({10, 70, 20});
    LayOutTabs(Row(tsArrow, {tsFixedWidth}), tabs);
    // The middle tab is pointed at both ends: 70 + 2 + 10 and Round(Round(11 * 0.371) + 11 * 0.25).
    for (const TTabPlace& tab : tabs) EXPECT_EQ(tab.Width, 82 + 7);
    // Its point reaches under the next tab.
    EXPECT_EQ(tabs[1].Left, tabs[0].Left - 3 + 89 - 1);
}

TEST(TabLayout, StylesShapeTheCornersOfTheirTabs) {
    const auto corners = [](TTabSelectorStyle style, TTabSelectorOptions options, int gap = -1) {
        std::vector<TTabPlace> tabs = Tabs({30, 30, 30});
        TTabRow row = Row(style, options);
        // The gap argument only decides Sharp: the default of -1 sets it and 5 clears it, while
        // the row keeps the Gap from Row.
        row.Sharp = gap < 5;
        LayOutTabs(row, tabs);
        std::vector<TBtnCorners> result;
        for (const TTabPlace& tab : tabs) result.push_back(tab.Corners);
        return result;
    };
    constexpr TBtnCornerStyle Q = BC_Square;
    EXPECT_EQ(corners(tsAltNormalLeft, {}),
              (std::vector<TBtnCorners>{{Q, Q, Q, Q}, {Q, Q, Q, Q}, {Q, BC_AltSkew_H, Q, Q}}));
    EXPECT_EQ(corners(tsRoundEnds, {})[2], (TBtnCorners{Q, BC_Rounded_Rel_Light, BC_Rounded_Rel_Light, Q}));
    EXPECT_EQ(corners(tsItalic, {tsBottomUp})[1], (TBtnCorners{BC_SharpSkew_H, Q, BC_SharpSkew_H, Q}));
    EXPECT_EQ(corners(tsAltItalic, {}, 5)[2], (TBtnCorners{Q, BC_AltSkew_H, Q, BC_AltSkew_H}));
    EXPECT_EQ(corners(tsClassicClipped, {})[0], (TBtnCorners{Q, BC_Skew_H, Q, Q}));
    EXPECT_EQ(corners(tsHybridRight, {})[0], (TBtnCorners{BC_Skew_H, BC_Rounded_Medium, Q, Q}));
    EXPECT_EQ(corners(tsArrowEndless, {})[2],
              (TBtnCorners{BC_Arrow_In_H, BC_Arrow_Out_H, BC_Arrow_Out_H, BC_Arrow_In_H}));

    // In this style only the last tab has a corner that isn't square, and Shaped tells it from the
    // plain one.
    std::vector<TTabPlace> tabs = Tabs({30, 30});
    LayOutTabs(Row(tsAltNormalLeft), tabs);
    EXPECT_FALSE(tabs[0].Shaped);
    EXPECT_TRUE(tabs[1].Shaped);
}

TEST(TabLayout, ARowWithoutVisibleTabsOrHeightHasNoWidthToDivide) {
    std::vector<TTabPlace> none;
    EXPECT_EQ(LayOutTabs(Row(tsItalic, {tsFillWidth}), none), std::nullopt);
    std::vector<TTabPlace> hidden = Tabs({10});
    hidden[0].Visible = false;
    EXPECT_EQ(LayOutTabs(Row(tsNormal, {tsFillWidth}), hidden), std::nullopt);

    // These tabs are visible, so there is a result: a width of 0, which differs from the nullopt
    // above.
    std::vector<TTabPlace> flat = Tabs({0, 0});
    TTabRow row = Row(tsArrow, {tsFillWidth});
    row.Height = 0;
    row.ClientWidth = 0;
    EXPECT_EQ(LayOutTabs(row, flat), 0);
}

} // namespace
} // namespace kestrin
