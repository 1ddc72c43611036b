/*
 * Checks how simple controls and the display scale work out their sizes, and saves a gallery of
 * labels and bevels. Most sheets here are made for 192 PPI, so positions given at design size come
 * out doubled once the sheet has loaded, and the tests compare values read before and after that.
 */
#include "controls/core/BorderedControl.h"
#include "controls/core/ControlRoutines.h"
#include "controls/simple/QuickLabel.h"
#include "controls/simple/VectorBevel.h"
#include "graphics/display/DisplayScaling.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {

TEST(DisplayScaling, ComesInStepsAndFitsTheDesktop) {
    // The scale is shared by the whole program, so it is put back even if an expectation ends the
    // test early.
    const TFinally restore = [] { ApplyDisplayScaling({}); };
    // 108 PPI is 1.125 times 96 and still gives 1, while 110 already gives 1.25. 500 would be
    // above 5 and stops at 4. 384 asks for 4, but a desktop 1080 high allows only 2.
    const struct {
        int PPI, DesktopHeight;
        float Scale;
    } cases[] = {{0, 1080, 1}, {108, 1080, 1}, {110, 1080, 1.25}, {216, 2048, 2}, {500, 2048, 4}, {384, 1080, 2}};
    for (const auto& c : cases) {
        ApplyDisplayScaling({.MainPPI = c.PPI}, {.DesktopHeight = c.DesktopHeight});
        EXPECT_EQ(MainMetrics().ScaleFactor(), c.Scale);
        EXPECT_EQ(PopupMetrics().Scale(4), 4 * c.Scale);
    }
    // Relies on the last case being one that the desktop height cut down.
    EXPECT_FALSE(ScalingClippedMessage().empty());
}

TEST(Label, GrowsAwayFromItsAlignedEdgeAndScalesOnce) {
    TSheet sheet(300, 100, 192);
    sheet.Root().NeedQuickFont().SetName(u"P_Normal");
    // Read before Load, which applies the scale. A label that scaled its inherited font again
    // would end up at four times this height.
    const float designed = sheet.Root().QuickFont()->Height();
    auto* label = sheet.Add<TQuickLabel>({100, 10, 50, 16});
    label->SetAlignment(taRightJustify);
    label->SetCaption(u"Key");
    sheet.Load();
    EXPECT_EQ(label->QuickFont()->Height(), 2 * designed);

    const TRect before = label->BoundsRect();
    label->SetCaption(u"Keyboard mapping");
    // The right edge is designed at 100 + 50 and doubles to 300. Right-aligned text must grow to
    // the left from there.
    EXPECT_EQ(before.Right, 300);
    EXPECT_EQ(label->BoundsRect().Right, 300);
    EXPECT_LT(label->Left(), before.Left - 50);
    // An empty caption leaves the old text's area behind, which has to be repainted for the screen
    // to match a full render.
    label->SetCaption(u"");
    EXPECT_EQ(Difference(*Screenshot(sheet.Root().Handle()), *sheet.Render()), TRect{});
}

TEST(BorderedControl, HasABorderOnlyOutsideAPaintRoot) {
    TSheet sheet(200, 100);
    auto* inside = sheet.Add<TQuickBorderedControl>({0, 0, 50, 50});
    const auto alone = Make<TQuickBorderedControl>(nullptr);
    alone->SetBounds(100, 0, 50, 50);
    // Placed straight into the host window, this control is outside a paint root. Its double
    // border takes two pixels on each side, 50 - 4 = 46, while the one on the sheet keeps its full
    // width.
    alone->ReparentToWindow(sheet.Host().Handle());
    sheet.Load();
    for (TQuickBorderedControl* control : {inside, alone.get()}) control->SetBorderStyle(bsDouble);
    EXPECT_EQ(inside->ClientWidth(), 50);
    EXPECT_EQ(alone->ClientWidth(), 46);
}

TEST(SimpleControls, Gallery) {
    TSheet sheet(560, 190, 192);
    for (int style = VB_Single; style <= VB_PlainRoundedGradient; ++style) {
        // Six bevels to a row: 92 apart at a width of 84 leaves gaps of 8.
        auto* bevel = sheet.Add<TVectorBevel>({8 + style % 6 * 92, 8 + style / 6 * 44, 84, 36});
        bevel->SetStyle(static_cast<TVectorBevelStyle>(style));
        bevel->SetColor(style == VB_ShadowSplit_Up || style == VB_ShadowSplit_Down ? clBlack : TColor(0x3060C0));
    }
    const TQuickLabelOptions options[] = {{loVCenter, loEndEllipsis},
                                          {loVCenterUpper, loHCenter, loPathEllipsis},
                                          {loWordWrap},
                                          {loVCenter, loShowDisabled},
                                          {loAutoWidth, loVCenter},
                                          {loAutoSize, loTransparent}};
    for (int i = 0; i < 6; ++i) {
        auto* label = sheet.Add<TQuickLabel>({8 + i % 3 * 184, 100 + i / 3 * 44, 110, 36});
        label->SetStyle(static_cast<TQuickLabelStyle>(i % 5));
        label->SetOptions(options[i]);
        label->SetColor(TColor(0x706860));
        label->QuickFont()->SetName(u"P_Normal");
        label->QuickFont()->SetColor(clWhite);
        // The long caption does not fit a width of 110, so the ellipsis, wrapping and auto-size
        // options have something to do.
        label->SetCaption(i == 3 ? u"Disabled" : u"Velocity mapping of the zone");
    }
    sheet.Load();
    sheet.Save(u"Labels and bevels");
}

} // namespace kestrin
