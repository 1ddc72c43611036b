/*
 * Feeds real mouse moves, made-up touch records and timer messages to a small selector control and
 * checks what arrives. The dial turns a press into a hidden drag, adds the drag's vertical
 * distance to its value, and logs its fingers as short strings that can be compared whole. The
 * hidden drag, the touch engine and the repeat timer are each shared by all controls, so the tests
 * also end them by freeing the control in the middle of use.
 */
#include "controls/core/ControlRoutines.h"
#include "controls/core/CustomSelector.h"
#include "controls/core/HiddenDrag.h"
#include "controls/core/RepeatTimer.h"
#include "forms/application/Screen.h"
#include "forms/controls/Mouse.h"
#include "graphics/touch/windows/TouchEngine.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

/// Adds up a hidden drag, and notes the fingers that it is handed.
class TDial : public TCustomSelector {
public:
    explicit TDial(TComponent* owner) : TCustomSelector(owner) { ControlStyle().Include(csTouch); }

    // Stores the number as given, without clamping, so the limits seen in the selector test come
    // from the base class.
    void SetValueEx(int value, bool) override { FValue = value; }
    void MouseDown(TMouseButton, TShiftState shift, int x, int y) override {
        BeginHiddenDrag(this, ClientToScreen({x, y}), shift);
    }
    void MouseMove(TShiftState, int, int) override { FValue += HiddenDragDelta().Y; }
    void MouseUp(TMouseButton, TShiftState, int, int) override { EndHiddenDrag(); }

    // Adds one string for each call: v for down, ^ for up, - for anything else, then x within the
    // control and * for the primary finger. Two new fingers at 10 and 20 give "v10*v20". The dash
    // is a mark, not a minus sign.
    void DoTouch() override {
        std::string& fingers = Touches.emplace_back();
        for (int i = 0; i < TouchEngine().Count(); ++i) {
            const TTouchPoint& p = TouchEngine().GetPoint(i);
            fingers += (p.IsDown() ? "v"
                        : p.IsUp() ? "^"
                                   : "-") +
                       std::to_string(Round(p.X)) + (p.IsPrimary() ? "*" : "");
        }
    }

    std::vector<std::string> Touches;
};

bool CursorShows() {
    // ShowCursor changes a counter and returns the new count, so raising and then lowering it
    // reads the count without altering it. The cursor shows from 0 upwards.
    ShowCursor(true);
    return ShowCursor(false) >= 0;
}

} // namespace

TEST(HiddenDrag, WrapsAtTheScreensEdgeWithoutAJumpAndAlwaysGivesTheCursorBack) {
    TSheet sheet(200, 150);
    auto* dial = sheet.Add<TDial>({10, 10, 40, 40});
    sheet.Load();
    const TPoint start = dial->ClientToScreen({20, 20});

    MoveMouse(start);
    PressMouse();
    EXPECT_FALSE(CursorShows());
    // Only one hidden drag can run at a time, so a second one is refused while the dial holds the
    // first.
    EXPECT_FALSE(BeginHiddenDrag(nullptr, {}, {}));
    // Each move starts from where the cursor is now, since wrapping may have put it elsewhere. Ten
    // moves of 20 upwards add up to 200, although the cursor ends in the lower half of the
    // desktop.
    for (int step = 0; step < 10; ++step) MoveMouse(MouseCursorPos() - TPoint{0, 20});
    EXPECT_EQ(dial->Value(), 200);
    EXPECT_GT(MouseCursorPos().Y, Screen().DesktopRect().Center().Y);
    ReleaseMouse();
    EXPECT_TRUE(CursorShows());
    EXPECT_EQ(MouseCursorPos(), start);

    // Losing the capture and losing the control must both end the drag. Freeing comes last because
    // the dial cannot be pressed again after it.
    const std::function<void()> interruptions[] = {[&] { SetCapture(sheet.Host().Handle()); }, [&] { dial->Free(); }};
    for (const auto& interrupt : interruptions) {
        PressMouse();
        EXPECT_FALSE(CursorShows());
        interrupt();
        EXPECT_TRUE(CursorShows());
        ReleaseMouse();
        ReleaseCapture();
    }
}

TEST(Touch, EachControlGetsItsOwnFingersAndEveryStepOfThem) {
    TSheet sheet(200, 150);
    auto* left = sheet.Add<TDial>({0, 0, 50, 50});
    auto* right = sheet.Add<TDial>({100, 0, 50, 50});
    sheet.Load();
    const auto finger = [&](DWORD id, int x, DWORD flags) {
        const TPoint p = sheet.Root().ClientToScreen({x, 10});
        // TOUCHINPUT counts in hundredths of a pixel on the screen, hence the conversion from the
        // sheet and the factor of 100.
        return TOUCHINPUT{.x = p.X * 100, .y = p.Y * 100, .dwID = id, .dwFlags = flags};
    };
    const auto send = [&](std::vector<TOUCHINPUT> inputs) { TouchEngine().DispatchInputs(sheet.Root(), inputs); };
    constexpr DWORD Down = TOUCHEVENTF_DOWN, Move = TOUCHEVENTF_MOVE, Up = TOUCHEVENTF_UP;

    // Finger 4 lands at 70, between the controls (0 to 50 and 100 to 150), so it belongs to
    // neither, even when it later slides over the left one.
    send({finger(1, 10, Down), finger(2, 110, Down), finger(3, 20, Down), finger(4, 70, Down)});
    send({finger(1, 10, Move), finger(3, 20, Move)});
    send({finger(1, 120, Move), finger(1, 130, Up), finger(4, 10, Move)});
    // The second batch moved nothing and left no entry. The third holds two steps of finger 1 and
    // gives two entries, each repeating the resting finger 3. Finger 1 stays with the left control
    // at 120 and 130, where it began.
    EXPECT_EQ(left->Touches, (std::vector<std::string>{"v10*v20", "-120*-20", "^130*-20"}));
    EXPECT_EQ(right->Touches.front(), "v10*");

    right->Free();
    send({finger(2, 115, Move), finger(3, 20, Up)});
    // Finger 3 does not become primary after finger 1 has left, so there is no star.
    EXPECT_EQ(left->Touches.back(), "^20");
    EXPECT_EQ(TouchEngine().IndexOfControl(nullptr), -1);
}

TEST(Selector, StepsStopAtTheEndsOrGoRound) {
    const auto dial = Make<TDial>(nullptr);
    // A Max of 9 means ten positions: 9 + 1 goes round to 0, and 0 - 23 to 7. Without wrapping, 8
    // + 5 stops at 9. A Max of -1 leaves no range to step in, so 4 stays, and 5 + MaxInt must stop
    // at MaxInt rather than overflow.
    const struct {
        int Max, From, Delta;
        bool Wrap;
        int Expected;
    } cases[] = {{9, 9, 1, true, 0},
                 {9, 0, -23, true, 7},
                 {9, 8, 5, false, 9},
                 {-1, 4, 1, true, 4},
                 {MaxInt, 5, MaxInt, false, MaxInt}};
    for (const auto& c : cases) {
        dial->SetMax(c.Max);
        dial->SetValue(c.From);
        dial->StepValue(c.Delta, c.Wrap);
        EXPECT_EQ(dial->Value(), c.Expected);
    }
}

TEST(RepeatTimer, ServesOneClientAndEndsWithIt) {
    auto dial = Make<TDial>(nullptr);
    int replaced = 0;
    StartRepeatTimer(1, [&replaced](TObject*) { ++replaced; });
    // Starting again replaces the first handler, so its counter stays at 0 and there is nothing
    // left to stop for it.
    StartRepeatTimer(1, [self = dial.get()](TObject*) { self->SetValue(self->Value() + 1); });
    EXPECT_FALSE(StopRepeatTimerOf(&replaced));
    EXPECT_TRUE(PumpUntil([&] { return dial->Value() >= 3; }));
    EXPECT_EQ(replaced, 0);

    // Kept as a bare address, since dial.get() is null after the reset. It serves only to ask
    // whether the timer still knows this client.
    const void* client = dial.get();
    dial.reset();
    EXPECT_FALSE(StopRepeatTimerOf(client));
}

} // namespace kestrin
