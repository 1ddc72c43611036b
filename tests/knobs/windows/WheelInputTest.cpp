/*
 * Checks how knobs and sliders turn mouse drags, clicks, wheel notches, touches and held presses
 * into values. The fixture's Add gives each control the same range and start and counts its
 * changes and releases, so the expected numbers follow from pixels moved. Most tests finish their
 * setup, load the sheet, send input and then read the value, the release count or the state of the
 * capture.
 */
#include "controls/core/HiddenDrag.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/sliders/VectorSlider.h"
#include "dsp/Random.h"
#include "graphics/touch/windows/TouchEngine.h"
#include "support/ManualClock.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

class Wheels : public testing::Test {
protected:
    /// From 0 to 200, at 50.
    template <class T>
    T* Add(TPlacement place, TWheelOptions options = {}) {
        T* wheel = Sheet.Add<T>(place);
        wheel->SetOptions(options);
        wheel->SetMax(200);
        wheel->SetValue(50);
        // The counters are attached after SetValue, so the setup itself is not counted. Both
        // counters belong to the fixture and add up over all the controls of a test.
        wheel->OnChange = [this](TObject*) { ++Changes; };
        wheel->OnRelease = [this](TObject*) { ++Releases; };
        return wheel;
    }

    TVectorWheel* AddKnob(TWheelOptions options = {}) { return Add<TVectorWheel>({100, 100, 41, 41}, options); }
    static TPoint Middle(const TControl& control) { return control.ClientToScreen(GetLocalRect(control).Center()); }

    TManualClock Clock;
    TSheet Sheet{300, 300};
    int Changes = 0;
    int Releases = 0;
};

TEST_F(Wheels, ADragSticksOnAPauseAndGivesTheCursorBack) {
    TVectorWheel* knob = AddKnob();
    knob->SetPauses({64});
    Sheet.Load();
    const TPoint start = Middle(*knob);
    MoveMouse(start);
    PressMouse();
    for (int pixels = 1; pixels <= 30; ++pixels) {
        MoveMouse(start - TPoint{0, pixels});
        // Each pixel is worth 2 units, so 7 pixels reach the pause at 50 + 14 = 64. The value then
        // sticks for 20 more pixels and goes on with 66 at pixel 28, ending at 70.
        EXPECT_EQ(knob->Value() == 64, pixels >= 7 && pixels <= 27) << pixels;
    }
    EXPECT_EQ(knob->SmoothPos(), 0.35);
    ReleaseMouse();
    EXPECT_EQ(knob->Value(), 70);
    // Seven changes lead from 50 to 64 and three more to 70; the pixels spent on the pause report
    // nothing.
    EXPECT_EQ(Changes, 10);
    EXPECT_EQ(Releases, 1);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(ToPoint(cursor), start);

    // A click without movement is no release, so the count stays at 1.
    ClickMouse(start);
    EXPECT_EQ(Releases, 1);
    EXPECT_TRUE(Clock.Settle());
    EXPECT_EQ(knob->FXLevel(), 0);
}

TEST_F(Wheels, JumpResetAndNotches) {
    TVectorWheel* knob = AddKnob();
    knob->SetDefaultValue(20);
    Sheet.Load();
    ClickMouse(knob->ClientToScreen({20, 2}), mbRight);
    EXPECT_EQ(knob->Value(), 100);
    ClickMouse(knob->ClientToScreen({19, 39}), mbRight);
    EXPECT_EQ(knob->Value(), 200);
    ClickMouse(Middle(*knob), mbMiddle);
    EXPECT_EQ(knob->Value(), 20);
    EXPECT_TRUE(Clock.Settle());
    // A notch adds 16, from 20 to 36. The value jumps at once while SmoothPos glides from 20 / 200
    // = 0.1 to 0.18, which is why the clock is settled both before and after.
    TurnWheel(WHEEL_DELTA);
    EXPECT_EQ(knob->Value(), 36);
    EXPECT_EQ(Releases, 4);
    EXPECT_LT(knob->SmoothPos(), 0.18);
    EXPECT_TRUE(Clock.Settle());
    EXPECT_EQ(knob->SmoothPos(), 0.18);
    EXPECT_FALSE(GetCapture());
}

TEST_F(Wheels, TheOtherAxisMovesALinkedKnob) {
    TVectorWheel *knob = AddKnob(), *linked = Add<TVectorWheel>({10, 10, 30, 30});
    knob->SetLinkedWheel(linked);
    Sheet.Load();
    // The 4 pixels down take 8 from the knob, and the 8 pixels to the right add 16 to the linked
    // one.
    DragMouse(Middle(*knob), Middle(*knob) + TPoint{8, 4});
    EXPECT_EQ(knob->Value(), 42);
    EXPECT_EQ(linked->Value(), 66);
}

TEST_F(Wheels, ARefusedDragLeavesNothingPressed) {
    TVectorWheel* knob = AddKnob();
    Sheet.Load();
    MoveMouse(Middle(*knob));
    // A hidden drag that belongs to no control is already running, so the knob's press cannot
    // start its own. The final EndHiddenDrag returns true only if the knob's release has left that
    // drag alone.
    ASSERT_TRUE(BeginHiddenDrag(nullptr, Middle(*knob), {}));
    PressMouse();
    EXPECT_FALSE(knob->Pressed());
    EXPECT_FALSE(GetCapture());
    ReleaseMouse();
    EXPECT_TRUE(EndHiddenDrag());
}

TEST_F(Wheels, MayBeFreedByItsOwnHandlerInMidDrag) {
    TVectorWheel* knob = AddKnob(wwDelayedChange);
    // The pointer dangles once this handler has run, so the checks below look only at the shared
    // drag state and at the clock's handlers.
    knob->OnChange = [](TObject* sender) { sender->Free(); };
    Sheet.Load();
    DragMouse(Middle(*knob), Middle(*knob) + TPoint{0, 8});
    EXPECT_FALSE(IsHiddenDragRunning());
    EXPECT_EQ(Clock.HandlerCount(), 0);
}

TEST_F(Wheels, AHotZoneRepeatsUntilTheRelease) {
    TVectorWheel* knob = AddKnob(wwIncMode);
    Sheet.Load();
    MoveMouse(knob->ClientToScreen({20, 2}));
    PressMouse();
    EXPECT_TRUE(PumpUntil([&] { return knob->Value() >= 56; }));
    ReleaseMouse();
    EXPECT_EQ(Releases, 1);
    MoveMouse(Middle(*knob));
    EXPECT_EQ(knob->Cursor(), crDefault);
}

TEST_F(Wheels, FingersDragAndPinch) {
    TVectorWheel* knob = AddKnob();
    knob->ControlStyle().Include(csTouch);
    Sheet.Load();
    const auto touch = [&](int up, DWORD flags) {
        const TPoint at = Middle(*knob) - TPoint{0, up};
        // TOUCHINPUT counts in hundredths of a pixel. The finger's 5 pixels add 20, twice what the
        // mouse would get.
        const TOUCHINPUT input{.x = at.X * 100, .y = at.Y * 100, .dwID = 1, .dwFlags = flags};
        TouchEngine().DispatchInputs(Sheet.Root(), {&input, 1});
    };
    touch(0, TOUCHEVENTF_DOWN);
    touch(5, TOUCHEVENTF_MOVE);
    touch(5, TOUCHEVENTF_UP);
    EXPECT_EQ(knob->Value(), 70);

    bool handled = false;
    knob->DoGesture({.GestureID = igiZoom, .Flags = gfBegin, .Distance = 100}, handled);
    knob->DoGesture({.GestureID = igiZoom, .Flags = gfEnd, .Distance = 110}, handled);
    EXPECT_EQ(knob->Value(), 80);
    EXPECT_EQ(Releases, 2);
    EXPECT_FALSE(knob->Pressed());
}

TEST_F(Wheels, SliderTravelFitsItsStepsAndNeverVanishes) {
    auto* slider = Add<TVectorSlider>({10, 10, 29, 131});
    Sheet.Load();
    EXPECT_EQ(slider->GetTravelPixels(), 101);
    int pixels = 0;
    // A step of 0.001 is about a tenth of a pixel on this travel, too small to fit, so the slider
    // keeps its size. A step of 0.25 gets 25 whole pixels, which makes the travel 100 and the
    // control one pixel shorter.
    slider->FitTravelToSteps(0.001, pixels, -0.5f);
    EXPECT_EQ(slider->GetTravelPixels(), 101);
    slider->FitTravelToSteps(0.25, pixels, -0.5f);
    EXPECT_EQ(pixels, 25);
    EXPECT_EQ(slider->BoundsRect(), (TRect{10, 10, 39, 140}));

    // The ends take 131 - 101 = 30 pixels, so a height of 12 leaves no travel. Setting the speed
    // and jumping must still give a value in range.
    slider->SetHeight(12);
    slider->SyncMoveSpeed(1);
    ClickMouse(Middle(*slider), mbRight);
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(Wheels, AHorizontalSliderFollowsThePointerAndPutsItOnTheHandle) {
    auto* slider = Add<TVectorSlider>({10, 10, 130, 29});
    slider->SetOrientation(trHorizontal);
    Sheet.Load();
    slider->SyncMoveSpeed(1);
    const TPoint start = slider->ClientToScreen({100, 10});
    DragMouse(start, start + TPoint{20, 0});
    EXPECT_EQ(slider->Value(), 90);
    POINT cursor;
    GetCursorPos(&cursor);
    // The drag began away from the handle and is relative: 20 of 100 pixels add 40 to 50. The
    // cursor is then put on the handle, at 45 pixels of the travel, not where the mouse went.
    EXPECT_EQ(slider->ScreenToClient(ToPoint(cursor)), (TPoint{15 + 45, 10}));
    ClickMouse(slider->ClientToScreen({15 + 80, 10}), mbRight);
    EXPECT_EQ(slider->Value(), 160);
}

TEST_F(Wheels, APressBesideTheHandleStepsToThePointerAndStops) {
    auto* slider = Add<TVectorSlider>({10, 10, 29, 130}, wwSliderIncMode);
    slider->SetMoveSpeed(16 * 7);
    Sheet.Load();
    MoveMouse(slider->ClientToScreen({14, 114 - 60}));
    PressMouse();
    // The target is 60 pixels above the zero point at 114, so 60% of 200. The wait accepts more
    // than 120 and the last check does not, which catches a step too far.
    EXPECT_TRUE(PumpUntil([&] { return slider->Value() >= 120; }));
    ReleaseMouse();
    EXPECT_EQ(slider->Value(), 120);
}

TEST_F(Wheels, WhatIsRepaintedMatchesAFreshPainting) {
    TVectorWheel* knob = AddKnob(wwRulerPauses);
    auto* slider = Add<TVectorSlider>({10, 10, 29, 130}, wwInvalidateHandle);
    Sheet.Load();
    for (const int round : {1, 2, 3, 4, 5, 6, 7, 8, 68, 171, 382, 580}) {
        SharedRandom().Seed(round);
        knob->RandomizeStyle();
        knob->SetValue(round * 17 % 200);
        slider->SetValue(round * 47 % 200);
        EXPECT_TRUE(Clock.Settle());
        PumpMessages();
        // The screenshot holds what successive partial repaints have left on the screen, while
        // Render paints everything anew. Pending paint messages must be pumped first, or the two
        // would differ.
        EXPECT_EQ(Difference(*Screenshot(Sheet.Root().Handle()), *Sheet.Render()), TRect{}) << round;
    }
}

} // namespace
} // namespace kestrin
