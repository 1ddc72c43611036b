/*
 * Runs a TQuickScroller on a real sheet window and drives it with simulated mouse, wheel and key
 * input as well as direct messages. The fixture lays the track out so that pixels and units agree,
 * which lets expected positions be read from the pointer's coordinates. Tests compare the
 * resulting range, the counts of change and release events and the rendered pixels. The gallery at
 * the end saves images of the styles and checks no values.
 */
#include "controls/core/HiddenDrag.h"
#include "controls/scrollers/QuickScroller.h"
#include "support/ManualClock.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

/// With a selection and no arrows, a pixel of the track is one unit.
struct Scroller : testing::Test {
    TManualClock Clock;
    TSheet Sheet{300, 120};
    // Weak, so that it turns null once the control is freed.
    TWeak<TQuickScroller> S = Sheet.Add<TQuickScroller>({20, 40, 202, 17});
    int Changes = 0, Releases = 0;

    Scroller() {
        Sheet.Load();
        S->SetOptions({nbCanSelect, nbSlideKnob, nbHideArrows});
        S->SetLimits(0, 200, 10);
        S->SetViewRange(50, 100, false);
        // The handlers are attached last, so setting up the range does not count as a change or
        // release.
        S->OnChange = [this](TObject*) { ++Changes; };
        S->OnRelease = [this](TObject*) { ++Releases; };
    }

    TPoint At(int x, int y = 8) const { return S->ClientToScreen({x, y}); }
    std::pair<double, double> Range() const { return {S->Position(), S->Position() + S->SelLength()}; }
    static std::pair<double, double> Span(double from, double to) { return {from, to}; }
};

TEST_F(Scroller, TheKnobItsEdgesAndANewSelectionAreDragged) {
    // The knob spans 50 to 100. Gripped in the middle it moves by 30 to 80..130; gripped near its
    // end, at 128, only the end moves, to 160. The third drag pulls the start far to the right,
    // where it stops at 150 to keep the minimum length of 10.
    DragMouse(At(70), At(100));
    EXPECT_EQ(Range(), Span(80, 130));
    EXPECT_EQ(Releases, 1);
    DragMouse(At(128), At(158));
    EXPECT_EQ(Range(), Span(80, 160));
    DragMouse(At(82), At(250));
    EXPECT_EQ(Range(), Span(150, 160));

    // The messages carry the control key in their own flags, so the real key need not be down.
    // Client x 61 stands for 60 and 21 for 20; dragging backwards still gives a sorted range.
    S->Perform(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, PointToLParam({61, 8}));
    S->Perform(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, PointToLParam({21, 8}));
    S->Perform(WM_LBUTTONUP, 0, PointToLParam({21, 8}));
    EXPECT_EQ(Range(), Span(20, 60));
    // A click on the bare track centres the knob there: 120 less half of the length 40 is 100.
    ClickMouse(At(121));
    EXPECT_EQ(Range(), Span(100, 140));
    EXPECT_EQ(Releases, 5);
    EXPECT_FALSE(S->Knob().Down());
}

TEST_F(Scroller, RepaintsWhatAMoveChanges) {
    for (const TQuickScrollerStyle style : {ssDefault, ssSoberOpaque, ssSober}) {
        S->SetStyle(style);
        S->SetBtnStyle(style == ssDefault ? FS_ZorvFlat2 : FS_Sober);
        // The style change has to be painted before the move. A repaint still pending from it
        // could cover an area that the move failed to invalidate, and the comparison of the window
        // with a full render would miss it.
        PumpMessages();
        S->SetPosition(S->Position() + 7);
        EXPECT_EQ(Difference(*Screenshot(Sheet.Root().Handle()), *Sheet.Render()), TRect{}) << style;
    }
}

TEST_F(Scroller, APanMovesAlongAndZoomsAcrossUntilTheCaptureGoes) {
    S->SetMoveSpeed(0.05f);
    MoveMouse(At(70, 60));
    // The pan starts below the control, so its origin is given in the coordinates of the root that
    // it starts from.
    const TPoint start = Sheet.Root().ScreenToClient(At(70, 60));
    S->StartPanFrom(Sheet.Root(), start.X, start.Y);
    MoveMouse(At(90, 60));
    EXPECT_NEAR(S->Position(), 75, 0.01);
    MoveMouse(At(90, 40));
    EXPECT_NEAR(S->SelLength(), 25, 0.01);

    ReleaseCapture();
    EXPECT_FALSE(S->IsDragging() || IsHiddenDragRunning());
    EXPECT_EQ(Releases, 1);
}

TEST_F(Scroller, AnArrowRepeatsWhileItIsHeld) {
    S->SetOptions({nbCanSelect});
    MoveMouse(At(195));
    PressMouse();
    // The pointer rests while messages are pumped, so getting from 50 to 53 shows the press
    // repeating.
    EXPECT_TRUE(PumpUntil([&] { return S->Position() >= 53; }));
    ReleaseMouse();
    EXPECT_EQ(Releases, 1);

    S->SetOptions({nbCanSelect, nbIncrementalScroll});
    const double before = S->Position();
    MoveMouse(At(30));
    PressMouse();
    EXPECT_TRUE(S->Arrow(false)->Down());
    ReleaseMouse();
    EXPECT_FALSE(S->Arrow(false)->Down());
    // How often the press repeats depends on timing, so anything from 1 to 9 units back is
    // accepted.
    EXPECT_NEAR(S->Position(), before - 5, 4);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Scroller, KeysAndTheWheelStep) {
    S->SetTabStop(true);
    S->SetFocus();
    // Each position follows from the one before. VK_DOWN leaves this horizontal bar at 51 and
    // causes no release, hence 4 releases for 5 keys. VK_END stops at 150 because the knob's
    // length of 50 has to fit below 200.
    const std::pair<TKey, int> keys[] = {
        {VK_RIGHT, 51}, {VK_DOWN, 51}, {VK_PRIOR, 41}, {VK_END, 150}, {VK_INSERT, 100}};
    for (const auto& [key, position] : keys) {
        TypeKey(key);
        EXPECT_EQ(S->Position(), position) << key;
    }
    EXPECT_EQ(Releases, 4);

    S->SetLineSize(-4);
    MoveMouse(At(20));
    TurnWheel(WHEEL_DELTA);
    EXPECT_EQ(S->Position(), 96);
    SendMessageW(S->Handle(), WM_MOUSEHWHEEL, MAKEWPARAM(0, WHEEL_DELTA), PointToLParam(At(20)));
    EXPECT_EQ(S->Position(), 100);
}

TEST_F(Scroller, NoRangeOrNoRoomDoesNoHarm) {
    S->SetOptions({nbPages});
    S->SetPageSize(0);
    S->SetRange(5, 5);
    EXPECT_FALSE(S->Enabled() || S->Knob().Visible() || S->Arrow(true)->Visible());
    S->SetRange(0, 1e12);
    // Widths of 0, 1 and 3 leave no room for a track, yet a press has to turn a pixel into a
    // position over a range of 1e12 without producing infinity or NaN.
    for (const int width : {0, 1, 3, 202}) {
        S->SetWidth(width);
        S->MouseDownEx(mbLeft, {}, 2, 2);
        S->MouseUp(mbLeft, {}, 2, 2);
        Sheet.Render();
        EXPECT_TRUE(std::isfinite(S->Position()));
    }
}

TEST_F(Scroller, TheHandlerPaintsAroundTheDefault) {
    const auto plain = Sheet.Render();
    S->SetOptions(S->Options() | TNumBarOptions{nbPaint_Handle, nbPaint_Background});
    S->OnPaintKnob = [this](TObject*, TCanvas& canvas, TRect&, int drawWhat, int) {
        // The default part is painted first, or it would cover the square. The control sits at 20,
        // 40 and the knob starts 50 pixels along, so the square at 4, 4 of its canvas appears at
        // 74, 44, the only place where the two renders differ.
        S->PaintPartDefault(drawWhat);
        if (drawWhat == spKnob) static_cast<TQuickControlCanvasEx&>(canvas).DIB->FillRect({4, 4, 6, 6}, ToARGB(clRed));
    };
    EXPECT_EQ(Difference(*plain, *Sheet.Render()), TRect::Bounds(74, 44, 2, 2));
}

TEST_F(Scroller, MayBeFreedInTheMiddleOfADrag) {
    // The first change frees the control while the drag is still being handled; the rest of the
    // mouse input then arrives without it, and the capture must not stay behind.
    S->OnChange = [](TObject* sender) { sender->Free(); };
    DragMouse(At(70), At(100));
    EXPECT_FALSE(S);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(ScrollerGallery, TracksAndKnobs) {
    const struct {
        TQuickScrollerStyle Track;
        TBtnFrameStyle Buttons;
        TNumBarOptions Options;
    } looks[] = {
        {ssDefault, FS_ZorvFlat2, {nbCanSelect}},
        {ssDefault, FS_ZorvFlat2, {nbShowNumber}},
        {ssSimple, FS_SoberLight, {nbCanSelect}},
        {ssSimpleOpaque, FS_SoberLightFill, {nbHideArrows}},
        {ssSimpleTransparent, FS_Transparent, {nbCanSelect}},
        {ssSober, FS_Sober, {nbCanSelect}},
        {ssSoberOpaque, FS_SoberLight, {nbCanSelect}},
        {ssArrowEnds, FS_Sober, {}},
        {ssRoundedEnds, FS_SoberGlass, {nbCanSelect}},
        {ssSimple, FS_Transparent, {nbPages}},
        {ssSober, FS_Sober, {nbArrowsOnly}},
    };
    for (const int ppi : {96, 144, 192}) {
        TSheet sheet(500, 260, ppi);
        // Bars 17 wide at a pitch of 23 leave gaps of 6. The eleventh look ends at 6 + 10 * 23 +
        // 17 = 253, within the sheet's height of 260, so a further look needs a larger sheet.
        for (int i = 0; const auto& look : looks) {
            const int length = look.Options.Has(nbArrowsOnly) ? 45 : 220;
            for (const bool vertical : {false, true}) {
                auto* scroller = sheet.Add<TQuickScroller>(vertical ? TPlacement{240 + i * 23, 6, 17, length}
                                                                    : TPlacement{6, 6 + i * 23, length, 17});
                scroller->SetOrientation(vertical ? trVertical : trHorizontal);
                scroller->SetColor(look.Track == ssDefault ? clSilver : TColor{0x5C554C});
                scroller->NeedQuickFont().SetName(u"P_Normal");
                scroller->NeedQuickFont().SetColor(look.Track == ssDefault ? clBlack : clWhite);
                scroller->SetStyle(look.Track);
                scroller->SetBtnStyle(look.Buttons);
                scroller->SetOptions(look.Options);
                scroller->SetPageSize(20);
                scroller->SetViewRange(20, 55, false);
                // Only the vertical bars are shown hovered, so each image has both states of a
                // look.
                if (vertical) scroller->Knob().SetHover(true);
            }
            ++i;
        }
        sheet.Load();
        sheet.Save(u"Scrollers" + IntToStr(ppi));
    }
}

} // namespace
} // namespace kestrin
