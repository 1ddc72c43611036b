/*
 * Checks how values, which count only the selectable entries, map to lines of the list, which
 * count separators too, and how stepping moves through the menu's order. Entries that begin with a
 * dash are separators.
 */
#include "controls/combo/ComboEntries.h"
#include "support/Test.h"

namespace kestrin {
namespace {

TEST(ComboEntries, ValuesSkipSeparators) {
    const TComboEntries entries{{u"A", u"-Group", u"B", u"-", u"C"}};
    EXPECT_EQ(entries.ValueCount(), 3);
    const std::pair<int, int> valueAndIndex[] = {{0, 0}, {1, 2}, {2, 4}};
    for (const auto& [value, index] : valueAndIndex) {
        EXPECT_EQ(entries.IndexOfValue(value), index);
        EXPECT_EQ(entries.ValueOfIndex(index), value);
    }
    EXPECT_EQ(entries.IndexOfValue(-3), 0);
    EXPECT_EQ(entries.IndexOfValue(9), 5); // Past the values: the end of the list.
    EXPECT_EQ(TComboEntries{}.IndexOfValue(0), 0);
}

TEST(ComboEntries, TheWheelStepsInMenuOrderAndGoesRound) {
    const TComboEntries entries{{u"c", u"a", u"b"}};
    EXPECT_EQ(entries.MenuOrder(true), (std::vector<int>{1, 2, 0}));
    std::vector<int> values;
    for (int value = 1, i = 0; i < 4; ++i) values.push_back(value = entries.StepInMenu(value, 1, true));
    EXPECT_EQ(values, (std::vector<int>{2, 0, 1, 2})); // b, c, a, b
    EXPECT_EQ(entries.StepInMenu(0, -1, false), 2);

    const TComboEntries grouped{{u"-Filters", u"Low", u"High", u"-Other", u"Off"}};
    // Low, High and Off have the values 0, 1 and 2, so a step past Off skips both group lines and
    // lands on Low. An empty list gives 0.
    EXPECT_EQ(grouped.StepInMenu(2, 1, false), 0);
    EXPECT_EQ(grouped.StepInMenu(0, -1, false), 2);
    EXPECT_EQ(TComboEntries{}.StepInMenu(0, 1, false), 0);
}

} // namespace
} // namespace kestrin
