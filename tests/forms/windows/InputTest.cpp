/*
 * Sends mouse and keyboard input to small probe controls and compares the order of their events
 * with a log. The probes note what reaches them under their own names; reading the log empties it,
 * so each comparison covers only what came since the last one. Graphic probes have no window and
 * custom ones do, and both must behave alike.
 */
#include "forms/Captions.h"
#include "forms/controls/ControlTools.h"
#include "forms/controls/Mouse.h"
#include "forms/menus/Menu.h"
#include "forms/windows/Probes.h"

namespace kestrin {
namespace {

class Mouse : public THostedTest {
protected:
    // Makes a control without a window unless T says otherwise. An asterisk after the button
    // number marks the second press of a double click.
    template <class T = TGraphicControl>
    T* AddProbe(const TString& name, const TRect& bounds) {
        T* probe = Add<T>(Form.get(), name, bounds);
        probe->OnClick = [this](TObject* sender) { Note(sender, "click"); };
        probe->OnDblClick = [this](TObject* sender) { Note(sender, "double"); };
        probe->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int, int) {
            Note(sender, "down" + std::to_string(button) + (shift.Has(ssDouble) ? "*" : ""));
        };
        probe->OnMouseUp = [this](TObject* sender, TMouseButton, TShiftState, int x, int y) {
            Note(sender, "up " + std::to_string(x) + " " + std::to_string(y));
        };
        return probe;
    }
};

TEST_F(Mouse, EntersAndLeavesWithoutHelpFromTheLoop) {
    TControl* const controls[] = {AddProbe(u"A", {0, 0, 40, 40}), AddProbe<TCustomControl>(u"B", {50, 0, 90, 40})};
    for (TControl* control : controls) {
        control->OnMouseEnter = [this](TObject* sender) { Note(sender, "in"); };
        control->OnMouseLeave = [this](TObject* sender) { Note(sender, "out"); };
    }
    for (TControl* control : controls) MoveMouse(Middle(control));
    MoveMouse({650, 550});
    // The last leave may arrive later than the move, so messages are pumped until no control is
    // hovered.
    EXPECT_TRUE(PumpUntil([] { return !HoveredControl(); }));
    EXPECT_EQ(Log(), "A in, A out, B in, B out");
}

TEST_F(Mouse, ClicksOnlyWhenReleasedInside) {
    const TControl* a = AddProbe(u"A", {0, 0, 40, 40});
    const TControl* b = AddProbe(u"B", {50, 0, 90, 40});
    // Lies exactly over A, so the mouse has to pass through it.
    AddProbe(u"Disabled", {0, 0, 40, 40})->SetEnabled(false);
    DragMouse(Middle(a), Middle(b));
    // The release goes to A, which holds the capture, at B's middle in A's coordinates. Being
    // outside, it makes no click.
    EXPECT_EQ(Log(), "A down0, A up 70 20");
    DoubleClickMouse(Middle(b));
    // The second press reports the double click before the button going down, and its release
    // brings no second click.
    EXPECT_EQ(Log(), "B down0, B click, B up 20 20, B double, B down0*, B up 20 20");
    ClickMouse(Middle(a), mbExtra2);
    // Another button than the left goes down and up but does not click.
    EXPECT_EQ(Log(), "A down4, A up 20 20");
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Mouse, LosingTheCaptureEndsTheDrag) {
    TControl* a = AddProbe(u"A", {0, 0, 40, 40});
    // Hiding has to come second, as A must be visible for both rounds.
    const std::function<void()> thefts[] = {[&] { SetCapture(Host.Handle()); }, [&] { a->Hide(); }};
    for (const auto& steal : thefts) {
        MoveMouse(Middle(a));
        PressMouse();
        steal();
        ReleaseMouse();
        // After the first theft the host still holds the capture.
        ReleaseCapture();
        // The lost capture is reported as a release at -1, -1, and the real release that follows
        // must not add another.
        EXPECT_EQ(Log(), "A down0, A up -1 -1");
    }
}

TEST_F(Mouse, AButtonIsHandedOver) {
    TControl* a = AddProbe(u"A", {0, 0, 40, 40});
    TControl* b = AddProbe(u"B", {10, 10, 90, 40});
    HandOverMouseButton(*a, *b, mbLeft, {}, 5, 5);
    // A is told of a release although the button is still held; from here on B has the capture.
    EXPECT_EQ(Log(), "A up 5 5, B down0");
    EXPECT_EQ(GetCaptureControl(), b);
}

TEST_F(Mouse, WheelAndContextMenuClimbTheParents) {
    TControl* inner =
        Add<TGraphicControl>(Add<TCustomControl>(Form.get(), u"Panel", {0, 0, 90, 90}), u"A", {0, 0, 40, 40});
    MoveMouse(Middle(inner));
    Form->SetFocus();
    TurnWheel(120);
    // Nobody on the way from A through the panel and the form handles the wheel, so it ends at the
    // host.
    EXPECT_EQ(Host.Received(WM_MOUSEWHEEL), 1);

    Form->OnMouseWheel = [this](TObject*, TShiftState shift, int delta, TPoint, bool& handled) {
        // ssDouble marks a sideways wheel here.
        Note((shift.Has(ssDouble) ? "sideways " : "wheel ") + std::to_string(delta));
        handled = true;
    };
    auto* menu = Own<TPopupMenu>(Form.get());
    menu->OnPopup = [this](TObject*) { Note("menu"); };
    Form->SetPopupMenu(menu);
    TurnWheel(-120);
    TurnWheel(120, true);
    // Neither A nor the panel has a menu, so the form's opens, at the mouse position on the
    // screen.
    ClickMouse(Middle(inner), mbRight);
    EXPECT_EQ(Log(), "wheel -120, sideways 120, menu");
    EXPECT_EQ(menu->PopupPoint(), Middle(inner));
    // The count is unchanged, because the form's handler said it had dealt with the wheel.
    EXPECT_EQ(Host.Received(WM_MOUSEWHEEL), 1);
}

TEST_F(Mouse, AHandlerMayFreeItsControlOrThrow) {
    TControl* const doomed[] = {AddProbe(u"A", {0, 0, 40, 40}), AddProbe<TCustomControl>(u"B", {50, 0, 90, 40})};
    for (TControl* control : doomed) {
        // The click comes before the mouse-up event, so the control is gone while its release is
        // still being handled. That is why no "up" appears in the log.
        control->OnClick = [](TObject* sender) { sender->Free(); };
        ClickMouse(Middle(control));
    }
    EXPECT_EQ(Form->ControlCount(), 0);

    TControl* c = AddProbe(u"C", {0, 0, 40, 40});
    // The exception is noted instead of leaving the message loop, and the mouse-up event is
    // dropped with it.
    c->OnClick = [](TObject*) { throw EError(u"thrown"); };
    ClickMouse(Middle(c));
    // Takes away the form as well, from within a click on its child.
    c->OnClick = [this](TObject*) { Form.reset(); };
    ClickMouse(Middle(c));
    EXPECT_EQ(Log(), "A down0, B down0, C down0, exception thrown, C down0");
    EXPECT_EQ(GetCapture(), nullptr);
}

class TDialogButton : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

    void Dispatch(TMessage& message) override {
        // Answers Enter and the accelerator G, with a result that tells the sender the key is used
        // up. Other messages go to the base class with the result cleared.
        message.Result = (message.Msg == CM_DIALOGKEY && message.CharCode() == VK_RETURN) ||
                         (message.Msg == CM_DIALOGCHAR && IsAccel(message.CharCode(), u"&Go"));
        message.Result ? Click() : TGraphicControl::Dispatch(message);
    }
};

class Keys : public THostedTest {
protected:
    TWinControl* AddField(TWinControl* parent, const TString& name) {
        auto* field = Add<TCustomControl>(parent, name, {0, 0, 20, 20});
        field->SetTabStop(true);
        field->OnEnter = [this](TObject* sender) { Note(sender, "enter"); };
        field->OnKeyPress = [this](TObject* sender, char16_t& key) {
            // The narrowing cast is enough for the plain letters typed here.
            Note(sender, std::string(1, static_cast<char>(key)));
        };
        return field;
    }
};

TEST_F(Keys, TabFollowsTheOrderAndSkipsWhatCannotHaveTheFocus) {
    TWinControl* a = AddField(Form.get(), u"A");
    TWinControl* b = AddField(Add<TCustomControl>(Form.get(), u"Panel", {0, 0, 90, 90}), u"B");
    AddField(Form.get(), u"Hidden")->Hide();
    // The order becomes A, C, Panel, Hidden. Three tabs visit C, then B inside the panel, then
    // skip Hidden and wrap to A; Shift+Tab goes back to B.
    AddField(Form.get(), u"C")->SetTabOrder(1);
    a->SetFocus();
    for (int i = 0; i < 3; ++i) TypeKey(VK_TAB);
    TypeKey(VK_TAB, ssShift);
    EXPECT_EQ(Log(), "A enter, C enter, B enter, A enter, B enter");
    b->Free();
    // Freeing the focused control must hand the focus to the form.
    EXPECT_TRUE(Form->Focused());
}

TEST_F(Keys, ShortCutsAndDialogKeysComeBeforeTheFocusedControl) {
    Add<TDialogButton>(Form.get(), u"Go", {})->OnClick = [this](TObject*) { Note("go"); };
    auto* menu = Own<TPopupMenu>(Form.get());
    menu->Items().Add(u"Copy", [this](TObject*) { Note("copy"); })->SetShortCut(ShortCut('C', ssCtrl));
    Form->SetPopupMenu(menu);
    AddField(Form.get(), u"A")->SetFocus();
    TypeKey('C');
    TypeKey('C', ssCtrl);
    TypeKey(VK_RETURN);
    TypeKey('G', ssAlt);
    // Only the plain letter reaches A; the shortcut, Enter and Alt+G are taken before it.
    EXPECT_EQ(Log(), "A enter, A c, copy, go, go");

    Form->SetKeyPreview(true);
    // With the preview on, the form sees a key first. Zero swallows the x, and the changed y
    // reaches A as a capital.
    Form->OnKeyPress = [](TObject*, char16_t& key) { key = key == u'x' ? 0 : UpperCase(key); };
    TypeKey('X');
    TypeKey('Y');
    EXPECT_EQ(Log(), "A Y");
}

} // namespace
} // namespace kestrin
