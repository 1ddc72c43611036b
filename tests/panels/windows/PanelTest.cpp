/*
 * Builds small sheets of vector panels and checks what they draw and how they react to scrolling,
 * the wheel, clicks and time. A test adds its panels, loads the sheet, drives them through setters
 * or simulated input, then reads back positions, sizes or pixels. Smoothed scrolling is stopped
 * before its result is read, and the animated test runs on a manual clock, so neither hangs on
 * real time. The animation setting is shared between tests, so the one that raises it puts it
 * back.
 */
#include "controls/buttons/QuickBtn.h"
#include "controls/panels/VectorPanel.h"
#include "graphics/display/DisplaySettings.h"
#include "support/ManualClock.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

constexpr TColor Face{0x6A6258}, Lettering{0xE3DFD9};

TVectorPanel* AddPanel(TSheet& sheet, TPlacement place, const TString& caption, TVectorPanelStyle style = psSober) {
    auto* panel = sheet.Add<TVectorPanel>(place);
    panel->SetColor(Face);
    panel->NeedQuickFont().SetName(u"P_Normal");
    panel->NeedQuickFont().SetColor(Lettering);
    panel->SetStyle(style);
    panel->SetCaption(caption);
    return panel;
}

/// Buttons in a grid, more than the panel shows.
void FillWithButtons(TSheet& sheet, TVectorPanel& panel, int columns, int rows) {
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // Buttons of 64 by 24 stand on a step of 70 by 30. Six columns end at 6 + 5 * 70 + 64
            // = 420 and six rows at 200, which overflows a panel of 300 by 100 in both directions.
            auto* button = sheet.Add<TQuickBtn>({6 + column * 70, 26 + row * 30, 64, 24}, &panel);
            button->SetStyle(FS_Sober);
            button->NeedQuickFont().SetColor(Lettering);
            // Each row has its own colour, so a strip that lands at the wrong height shows in a
            // pixel comparison. Up to row 5 no byte carries into the next: 0x80 + 5 * 0x0C is
            // 0xBC.
            button->SetColor(TColor(0x807060 + row * 0x0C0600));
            button->SetCaption(IntToStr(row * columns + column));
        }
}

TEST(VectorPanel, LooksAndScrollsLikeAFullRepaint) {
    SetFancyAnimations(1);
    TSheet sheet(560, 220);
    AddPanel(sheet, {8, 8, 160, 90}, u"Format");
    auto* gradient = AddPanel(sheet, {184, 8, 160, 90}, u"Sampler");
    gradient->SetGradColor(TColor(0x403A34));
    gradient->SetBorderStyle(bsDouble);
    auto* collapsible = AddPanel(sheet, {360, 8, 180, 90}, u"Info");
    collapsible->SetScrollOptions({sbScrollChildren, sbCollapsible, sbFullCaption});
    auto* scrolled = AddPanel(sheet, {8, 110, 300, 100}, u"Scrolled");
    scrolled->SetScrollOptions({sbScrollChildren, sbAutoHMax, sbAutoVMax});
    scrolled->SetScrollerSize(12);
    FillWithButtons(sheet, *scrolled, 6, 6);
    sheet.Load();
    sheet.Save(u"Panels", 2);

    ASSERT_NE(scrolled->Scroller(trVertical), nullptr);
    EXPECT_TRUE(scrolled->ScrollerShown(trVertical));
    EXPECT_TRUE(scrolled->ScrollerShown(trHorizontal));
    // The automatic range ends at the bottom edge of the last row, at 200.
    EXPECT_EQ(scrolled->VMax(), 26 + 5 * 30 + 24);

    // The moved pixels and a fresh paint of everything agree.
    scrolled->ScrollTo(trVertical, 37, {});
    // Neither 37 nor 23 is a multiple of the button step, so content shifted by whole cells would
    // not match.
    scrolled->ScrollTo(trHorizontal, 23, {});
    PumpMessages();
    EXPECT_EQ(scrolled->VPos(), 37);
    const HWND window = sheet.Host().Handle();
    // This has to be taken before the forced redraw below, which would paint over any pixels that
    // scrolling had moved wrongly.
    const TOwned<TDIB> moved = Screenshot(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    const TOwned<TDIB> repainted = Screenshot(window);
    const TRect difference = Difference(*moved, *repainted);
    EXPECT_TRUE(difference.IsEmpty()) << scrolled->GetCaptionRect().Bottom << " " << difference.Left << " "
                                      << difference.Top << " " << difference.Right << " " << difference.Bottom;
    // A failed EXPECT does not end the test, so both pictures are saved for comparison even when
    // they differ.
    SavePicture(*moved, u"PanelMoved");
    SavePicture(*repainted, u"PanelRepainted");
    sheet.Save(u"PanelScrolled", 2);
}

TEST(VectorPanel, ScrollersComeGoAndHide) {
    TSheet sheet(300, 200);
    auto* panel = AddPanel(sheet, {8, 8, 200, 150}, u"");
    sheet.Load();
    // Without a range there is nowhere to scroll to, so the position stays 0.
    panel->SetHPos(40);
    EXPECT_EQ(panel->HPos(), 0);
    panel->SetHMax(600);
    ASSERT_NE(panel->Scroller(trHorizontal), nullptr);
    EXPECT_TRUE(panel->ScrollerShown(trHorizontal));
    panel->ScrollTo(trHorizontal, 5000, {});
    // The position is clamped to the range less the panel's width, so the last page still fills
    // the panel.
    EXPECT_EQ(panel->HPos(), 600 - 200);
    panel->SetHMax(-1);
    EXPECT_EQ(panel->Scroller(trHorizontal), nullptr);
    EXPECT_EQ(panel->HPos(), 0);

    // Too short a bar for its thickness is not shown.
    panel->SetVMax(900);
    // A bar 120 thick does not fit a panel 150 high. The range survives while the bar is hidden: a
    // smaller size brings it back without another SetVMax.
    panel->SetVScrollerSize(120);
    EXPECT_FALSE(panel->ScrollerShown(trVertical));
    panel->SetVScrollerSize(17);
    EXPECT_TRUE(panel->ScrollerShown(trVertical));

    // The wheel turns the vertical bar, and with Alt or without a vertical range the horizontal one.
    panel->SetHMax(600);
    const TPoint at = panel->ClientToScreen({50, 50});
    EXPECT_TRUE(panel->DoMouseWheel({}, -120, at));
    // Wheel scrolling is smoothed, so the position is read after the smoothing has been stopped,
    // not at some moment on the way.
    panel->StopScrollerSmoothing();
    EXPECT_GT(panel->VPos(), 0);
    EXPECT_EQ(panel->HPos(), 0);
    EXPECT_TRUE(panel->DoMouseWheel({ssAlt}, -120, at));
    panel->StopScrollerSmoothing();
    EXPECT_GT(panel->HPos(), 0);
    panel->SetVMax(-1);
    panel->SetHMax(-1);
    // With no range in either direction the panel reports the wheel as not handled.
    EXPECT_FALSE(panel->DoMouseWheel({}, -120, at));
}

TEST(VectorPanel, CollapsingShrinksToTheCaptionAndExpandingRestores) {
    SetFancyAnimations(1);
    TSheet sheet(300, 200);
    auto* panel = AddPanel(sheet, {8, 8, 200, 150}, u"Info");
    panel->SetScrollOptions({sbScrollChildren, sbCollapsible, sbCollapseArrowOnly});
    FillWithButtons(sheet, *panel, 1, 1);
    // Collapsing comes before loading, so the full height of 150 has to be remembered from here
    // until the click that expands the panel.
    panel->SetCollapsed(true);
    sheet.Load();
    const int captionBottom = panel->GetCaptionRect().Bottom;
    // The clicks below aim at half this height, so a missing caption has to stop the test here.
    ASSERT_GT(captionBottom, 10);
    EXPECT_EQ(panel->Height(), captionBottom - panel->Metrics().ThinLineWidth());

    // Only the arrow's end of the caption expands it.
    const TPoint text = panel->ClientToScreen({20, captionBottom / 2});
    ClickMouse(text);
    EXPECT_TRUE(panel->Collapsed());
    ClickMouse(panel->ClientToScreen({panel->Width() - 4, captionBottom / 2}));
    EXPECT_FALSE(panel->Collapsed());
    EXPECT_EQ(panel->Height(), 150);
    EXPECT_EQ(panel->Controls(0)->Top(), 26);
}

TEST(VectorPanel, TheMiddleButtonPansTheContent) {
    SetFancyAnimations(1);
    TSheet sheet(300, 200);
    auto* panel = AddPanel(sheet, {8, 8, 200, 150}, u"");
    panel->SetScrollOptions({sbScrollChildren, sbPan});
    sheet.Load();
    panel->SetVMax(900);
    panel->SetHMax(700);
    const TPoint start = panel->ClientToScreen({100, 100});
    MoveMouse(start);
    PressMouse(mbMiddle);
    // The content follows the mouse: dragging 30 left and 60 up raises the positions by the same
    // amounts, well inside the ranges set above.
    MoveMouse(start + TPoint{-30, -60});
    ReleaseMouse(mbMiddle);
    panel->StopScrollerSmoothing();
    EXPECT_EQ(panel->VPos(), 60);
    EXPECT_EQ(panel->HPos(), 30);
}

TEST(VectorPanel, FancyCollapsingAnimatesAndWidensTheCaption) {
    // Declared first, so the clock is in place before the panel exists and outlives it.
    TManualClock clock;
    SetFancyAnimations(2);
    TSheet sheet(300, 200);
    auto* panel = AddPanel(sheet, {8, 8, 200, 150}, u"Info");
    panel->SetScrollOptions({sbScrollChildren, sbCollapsible});
    sheet.Load();
    const int tabWidth = panel->GetCaptionRect().Width();
    // The panel is 200 wide, so a tab narrower than 150 leaves room to see the caption widen.
    ASSERT_LT(tabWidth, 150);

    panel->SetCollapsed(true);
    // Six ticks stop the animation on its way: the height lies between the two end states and the
    // caption has already begun to widen.
    clock.Tick(6);
    EXPECT_LT(panel->Height(), 150);
    EXPECT_GT(panel->Height(), panel->GetCaptionRect().Bottom);
    EXPECT_GT(panel->GetCaptionRect().Width(), tabWidth);
    sheet.Save(u"PanelCollapsing", 2);
    ASSERT_TRUE(clock.Settle());
    EXPECT_EQ(panel->Height(), panel->GetCaptionRect().Bottom - panel->Metrics().ThinLineWidth());

    panel->SetCollapsed(false);
    ASSERT_TRUE(clock.Settle());
    EXPECT_EQ(panel->Height(), 150);
    EXPECT_EQ(panel->GetCaptionRect().Width(), tabWidth);
    // Other tests expect a panel to reach its final height without a clock, and not every test
    // sets this for itself.
    SetFancyAnimations(1);
}

} // namespace
} // namespace kestrin
