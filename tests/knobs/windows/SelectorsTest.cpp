/*
 * Drives a cell selector and a track slider with simulated mouse, wheel and keys, then checks the
 * values that come out. The selector tests build a one-row grid through a shared fixture, which
 * loads the sheet before properties are changed further. Their fades are stepped by a manual
 * clock, while the slider test pumps messages until its value arrives.
 */
#include "controls/selectors/CellSelector.h"
#include "controls/sliders/TrackSlider.h"
#include "forms/application/Application.h"
#include "support/ManualClock.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

class Selectors : public testing::Test {
protected:
    /// One row of cells 20 wide.
    TPaintBoxSelector* AddSelector(int cells, TSelectorOptions options) {
        auto* selector = Sheet.Add<TPaintBoxSelector>({10, 10, 20 * cells, 20});
        selector->SetNumCols(cells);
        selector->SetNumRows(1);
        selector->SetOptions(options);
        Sheet.Load();
        return selector;
    }

    static TPoint Cell(const TPaintBoxSelector& selector, int index) {
        return selector.ClientToScreen(selector.GetCellRect(index).Center());
    }

    // Declared ahead of the sheet and so destroyed after it: whatever the sheet tears down can
    // still reach the clock.
    TManualClock Clock;
    TSheet Sheet{300, 100};
};

TEST_F(Selectors, SlideWheelAndReset) {
    TPaintBoxSelector* selector = AddSelector(5, {seCanSlide, seEndless});
    // The drag ends 60 pixels right of the last cell's middle, outside the control, and the value
    // holds at 4. From there one wheel notch down wraps to 0 because of seEndless.
    DragMouse(Cell(*selector, 1), Cell(*selector, 4) + TPoint{60, 30});
    EXPECT_EQ(selector->Value(), 4);
    MoveMouse(Cell(*selector, 2));
    TurnWheel(-WHEEL_DELTA);
    EXPECT_EQ(selector->Value(), 0);
    ClickMouse(Cell(*selector, 2), mbMiddle);
    EXPECT_EQ(selector->Value(), 2);
    selector->SetDefaultValue(3);
    ClickMouse(Cell(*selector, 0), mbMiddle);
    EXPECT_EQ(selector->Value(), 3);
    EXPECT_FALSE(GetCapture());
    // A minimum of 9 lies above the last cell, 4; the value then stays at 3, even against
    // SetValue(1).
    selector->SetMin(9);
    selector->SetValue(1);
    EXPECT_EQ(selector->Value(), 3);
}

TEST_F(Selectors, TwoValuesToggleAndTheHintNamesTheCell) {
    TPaintBoxSelector* selector = AddSelector(2, {});
    selector->SetHint(u"|Current mapping");
    selector->SetHints({u"Keyboard", u"Velocity"});
    MoveMouse(Cell(*selector, 0));
    TString hint;
    // The handler captures a local by reference, so the earlier one must be back before the test
    // ends. The hint names cell 0, under the pointer, although the press turns the value to 1.
    const auto before = std::exchange(Application().OnHint, [&hint](TObject*) { hint = Application().Hint(); });
    PressMouse();
    Application().OnHint = before;
    ReleaseMouse();
    EXPECT_EQ(selector->Value(), 1);
    EXPECT_EQ(hint, u"Current mapping: Keyboard");
}

TEST_F(Selectors, TheHighlightFadesAndTheSelectedCellIsPaintedLast) {
    TPaintBoxSelector* selector = AddSelector(3, seAnimate);
    std::vector<int> painted;
    selector->OnPaintCell = [&painted](TObject*, int cell, float, const TRect&) { painted.push_back(cell); };
    selector->SetValue(1);
    Clock.Tick(2);
    // In mid-fade the two levels add up to more than 1: the new cell brightens faster than the old
    // one dims.
    EXPECT_GT(selector->GetCellInfo(0).CellValue, 1 - selector->GetCellInfo(1).CellValue);
    EXPECT_LT(selector->GetCellInfo(1).CellValue, 1);
    EXPECT_TRUE(Clock.Settle());
    EXPECT_EQ(selector->GetCellInfo(0).CellValue, 0);
    Sheet.Render();
    EXPECT_EQ(painted, (std::vector{0, 2, 1}));
}

TEST_F(Selectors, ARangeUpToTheLargestNumberKeepsOnlyTheCellsOfItsGrid) {
    TPaintBoxSelector* selector = AddSelector(4, {seNoAutoMax, seCacheCellRect, seAnimate});
    selector->SetMax(MaxInt);
    // Five columns share the 80 pixels made for four, so each is 16 wide and cell 4 runs from 64
    // to 80. With seNoAutoMax the new column count leaves the maximum alone.
    selector->SetNumCols(5);
    EXPECT_EQ(selector->Max(), MaxInt);
    EXPECT_EQ(selector->GetCellInfo(4).Rect, (TRect{64, 0, 80, 20}));
    selector->SetValue(MaxInt);
    EXPECT_EQ(selector->Value(), MaxInt);
    EXPECT_EQ(selector->GetCellInfo(MaxInt).CellValue, 1);
    EXPECT_TRUE(Clock.Settle());
    EXPECT_EQ(selector->GetCellInfo(0).CellValue, 0);
}

TEST(TrackSlider, PagesDragsAndTakesKeys) {
    TSheet sheet(200, 160);
    auto* knobs = Own<TDIBmpList>(&sheet.Root());
    knobs->Glyph().SetSizeAndDepth(30, 16, 32);
    knobs->Glyph().FillGradientV({0, 0, 30, 16}, ToARGB(clWhite), ToARGB(clGray), FullOpacity);
    knobs->Glyph().SetStripCells(3);
    auto* slider = sheet.Add<TTrackSlider>({10, 10, 120, 40});
    slider->SetOrientation(trHorizontal);
    slider->SetBmpList(knobs); // A track of 100 pixels, from 10 on.
    int releases = 0;
    slider->OnRelease = [&releases](TObject*) { ++releases; };
    auto* upright = sheet.Add<TTrackSlider>({150, 10, 40, 140});
    upright->SetBmpList(knobs);
    upright->SetTickMarks(tmTopLeft);
    sheet.Add<TTrackSlider>({10, 60, 3, 3})->SetFrequency(0);
    sheet.Load();

    MoveMouse(slider->ClientToScreen({45, 20}));
    PressMouse();
    // The press lies 45 - 10 = 35 pixels along the track, which is 350 at 10 units a pixel.
    EXPECT_TRUE(PumpUntil([&] { return slider->Position() == 350; }));
    ReleaseMouse();
    EXPECT_EQ(releases, 1);
    // Grabbing the handle 2 pixels off its middle does not shift it: the 20 pixels travelled add
    // 200 to 350.
    DragMouse(slider->ClientToScreen({47, 20}), slider->ClientToScreen({67, 25}));
    EXPECT_EQ(slider->Position(), 550);
    TypeKey(VK_LEFT);
    EXPECT_EQ(slider->Position(), 540);
    EXPECT_EQ(releases, 3);
    sheet.Save(u"TrackSliders", 3);
}

} // namespace
} // namespace kestrin
