/*
 * Checks the arithmetic behind wheels, rulers and cell grids on plain values, without controls. A
 * TWheelDrag keeps its state between calls, so a chain of MoveBy follows a Start, and later
 * results depend on earlier moves.
 */
#include "controls/knobs/Ruler.h"
#include "controls/selectors/CellGrid.h"
#include "support/Test.h"

namespace kestrin {
namespace {

TEST(WheelDrag, LeavesAPauseAtOnceButCrossesOneSlowly) {
    const TWheelRange range{.Max = 200, .Pauses = {64}};
    TWheelDrag drag;
    for (const int direction : {1, -1}) {
        drag.Start(range, 64, false);
        EXPECT_EQ(drag.MoveBy(range, direction, false, false), 64 + 2 * direction);
    }
    drag.Start(range, 70, false);
    // Movement counts double here, so -22 would reach 26, but the pause holds it at 64.
    EXPECT_EQ(drag.MoveBy(range, -22, false, false), 64);
    EXPECT_EQ(drag.MoveBy(range, -8, true, false), 62);
    drag.Start(range, 70, true);
    EXPECT_EQ(drag.MoveBy(range, -10, false, true), 50);
}

TEST(WheelDrag, OvershootIsDraggedBackUnlessTheRangeIsEndless) {
    TWheelRange range{.Min = 10, .Max = 19, .MoveSpeed = 16};
    TWheelDrag drag;
    drag.Start(range, 18, false);
    drag.MoveBy(range, 30, false, false);
    // MoveBy hands back the overshoot instead of clamping it: after 30 up, 20 back still leaves it
    // above Max.
    EXPECT_GT(drag.MoveBy(range, -20, false, false), 19);

    range.Endless = true;
    range.Pauses = {10};
    drag.Start(range, 10, false);
    // Below 10 comes 19; moving up again wraps to 10, where the pause holds it.
    EXPECT_EQ(drag.MoveBy(range, -1, false, false), 19);
    EXPECT_EQ(drag.MoveBy(range, 15, false, false), 10);
    EXPECT_EQ(drag.MoveBy(range, 8, false, false), 12);
}

TEST(WheelRange, StepsStopAtPausesAndWrap) {
    TWheelRange range{.Max = 100, .Pauses = {10, 20}};
    // A step of 8 is worth 16, so 0 would reach 16 and 25 would reach 9 if no pause lay between.
    EXPECT_EQ(range.Stepped(0, 8), 10);
    EXPECT_EQ(range.Stepped(20, 8), 36);
    EXPECT_EQ(range.Stepped(25, -8), 20);
    EXPECT_EQ(range.NextPause(10, 1), 20);
    EXPECT_EQ(range.NextPause(10, -1), 0);
    range.Endless = true;
    EXPECT_EQ(range.NextPause(10, -1), 20);
    EXPECT_EQ(range.Wrapped(-1), 100);
    range.Pauses.clear();
    EXPECT_EQ(range.NextPause(10, 1), std::nullopt);
    // One past MaxInt does not fit an int, hence the 64-bit argument.
    EXPECT_EQ((TWheelRange{MinInt, MaxInt, true}).Wrapped(int64_t{MaxInt} + 1), MinInt);
}

TEST(WheelRange, RepeatGetsFasterAndThenLarger) {
    const TWheelRange range{.Max = 1000};
    int interval = 30;
    EXPECT_EQ(range.Repeated(100, -33, 1, interval), 98);
    EXPECT_EQ(interval, 15);
    EXPECT_EQ(range.Repeated(100, 65, 1, interval), 104);
    EXPECT_EQ(interval, 8);
}

TEST(Ruler, TicksBecomePausesOnWholeValuesButNotAtTheEnds) {
    TRuler ruler = MakeRuler(4, 3);
    ASSERT_EQ(ruler.size(), 13u);
    // The quarters of 10 fall at 2.5, 5 and 7.5, and the ties go to the even values 2 and 8. Tick
    // 3 moves along with its pause, to 2 / 10.
    EXPECT_EQ(SnapRulerToValues(ruler, {.Max = 10}, 0), (std::vector{2, 5, 8}));
    EXPECT_EQ(ruler[3].Pos, 0.2f);
    PutRulerStep(ruler, {0.2f, 0.5f});
    PutRulerStep(ruler, {0.21f, 1});
    EXPECT_EQ(ruler.size(), 14u);
    EXPECT_EQ(ruler[3].Level, 0.5f);
    EXPECT_TRUE(MakeRuler(0, 0).empty());
}

TEST(CellGrid, EdgesAndOrder) {
    TCellGrid grid{.Width = 100, .Height = 10, .NumCols = 3, .MustFit = true};
    // The edges are rounded thirds, 33 and 67, so neighbours meet without a gap and the last cell
    // ends at 100.
    EXPECT_EQ(grid.CellRect(1), (TRect{33, 0, 67, 10}));
    EXPECT_EQ(grid.CellRect(2).Right, 100);
    grid = {.Width = 40, .Height = 20, .NumCols = 4, .NumRows = 2, .ByColumns = true, .MustFit = true};
    EXPECT_EQ(grid.CellRect(3), (TRect{10, 10, 20, 20}));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(grid.CellAt(grid.CellRect(i).TopLeft()), i);
    // Clamped to column 3, row 0; with two rows to a column that is 3 * 2 = 6.
    EXPECT_EQ(grid.CellAt({999, -5}), 6);
    EXPECT_EQ(TCellGrid{.MustFit = true}.CellAt({5, 5}), 0);
}

} // namespace
} // namespace kestrin
