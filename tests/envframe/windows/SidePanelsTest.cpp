/*
 * Drives an envelope editor frame with simulated mouse and keyboard input and checks which side
 * panel shows, what the knobs and switches write back, and what undo records. The fixture owns the
 * envelope, the LFO and a hand-driven clock, while a test builds its own frame harness around one
 * of them. Input reaches the frame's controls, which change the shared envelope object, and the
 * tests then compare that object with the controls. Animated state is read after the clock has
 * settled, and some stages are saved as pictures.
 */
#include "controls/menus/QuickPopupMenu.h"
#include "editor/commands/EnvelopeCommands.h"
#include "support/ManualClock.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"
#include "support/windows/FrameHarness.h"

namespace kestrin {
namespace {

// The frame harness takes its envelope by reference, so the envelopes live in the fixture and
// outlast a frame local to a test. GoogleTest builds a new fixture for each test, so modes and
// switches changed in one do not reach the next.
class SidePanels : public testing::Test {
protected:
    TOwned<TMEnvelope> Envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {0.5, 1}, {1.5, 0.6f}, {3, 0}});
    TOwned<TMLFO> LFO = MakeEnvelope<TMLFO>({{0, 0.5f}, {1, 1}});
    TManualClock Clock;

    SidePanels() {
        // Counted from zero, decay is the point {0.5, 1} and sustain the point {1.5, 0.6}.
        Envelope->SetDecayIndex(1);
        Envelope->SetSustainIndex(2);
        Envelope->Changed();
        LFO->SetSetting(lsSpeed, 30000);
    }
};

TEST_F(SidePanels, EachKindShowsItsOwnPanel) {
    TFrameHarness frame(*Envelope);
    EXPECT_TRUE(frame.Editor->EnvPanel->Visible());
    EXPECT_FALSE(frame.Editor->LFOPanel->Visible());
    // The bar starts one pixel past the visible panel: a panel 120 wide puts it at 121. With no
    // panel it moves to 0, as the map shows below.
    EXPECT_EQ(frame.Editor->GlobalPanel->Left(), frame.Editor->EnvPanel->Width() + 1);
    frame.Editor->SetEnvelope(LFO.get());
    EXPECT_FALSE(frame.Editor->EnvPanel->Visible());
    EXPECT_TRUE(frame.Editor->LFOPanel->Visible());
    EXPECT_EQ(frame.Knob(pkLFOSpeed).Value(), LFO->Setting(lsSpeed));
    // A map has neither.
    const auto map = MakeEnvelope({{0, 0}, {1, 1}});
    frame.Editor->SetEnvelope(map.get());
    EXPECT_FALSE(frame.Editor->EnvPanel->Visible() || frame.Editor->LFOPanel->Visible());
    EXPECT_EQ(frame.Editor->GlobalPanel->Left(), 0);
}

TEST_F(SidePanels, TurningAKnobPreviewsItsStageAndEnables) {
    Envelope->SetEnabled(false);
    TFrameHarness frame(*Envelope);
    TSidePanels& panels = frame.Panels();
    EXPECT_FALSE(panels.EnvEnableBtn->Down());
    // Kept to show at the end that previewing the knob's stage leaves the editor on the same
    // envelope object.
    TCustomMEnvelope* before = frame.Editor->Envelope();

    const TPoint start = TFrameHarness::Middle(frame.Knob(pkAttack));
    MoveMouse(start);
    PressMouse();
    EXPECT_EQ(frame.Editor->Core().Pointer.HeldWheel, aiAttack);
    // Screen y grows downwards, so subtracting moves the pointer up: ten moves, from 4 to 40
    // pixels above the start. Small steps make it a drag with the button held instead of one jump.
    for (int pixels = 4; pixels <= 40; pixels += 4) MoveMouse(start - TPoint{0, pixels});
    // The drawn position trails the knob's value until the clock has run, so the two are compared
    // only after settling.
    EXPECT_TRUE(Clock.Settle());
    EXPECT_EQ(frame.Knob(pkAttack).SmoothPos(), frame.Knob(pkAttack).GetPosition());
    frame.Sheet.Save(u"EnvelopeFrameAttackHeld");
    ReleaseMouse();
    EXPECT_FALSE(frame.Editor->Core().Pointer.HeldWheel);
    EXPECT_GT(Envelope->Setting(aiAttack), 128);
    EXPECT_EQ(Envelope->Setting(aiAttack), frame.Knob(pkAttack).Value());
    EXPECT_TRUE(frame.Hint.ends_with(u"%^Attack time scale")) << ToUTF8(frame.Hint);
    EXPECT_TRUE(Envelope->Enabled());
    EXPECT_TRUE(panels.EnvEnableBtn->Down());
    EXPECT_EQ(frame.Editor->Envelope(), before);

    // The switch turns it off again, and undo brings back the knob and the switch alike.
    ClickMouse(TFrameHarness::Middle(*panels.EnvEnableBtn));
    EXPECT_FALSE(Envelope->Enabled());
    frame.Editor->Core().Undo.UndoTo(2);
    EXPECT_FALSE(Envelope->Enabled());
    EXPECT_FALSE(panels.EnvEnableBtn->Down());
}

TEST_F(SidePanels, TempoClearsAnEnvelopesOtherModesButNotAnLFOs) {
    Envelope->SetModeFlags({emGlobal, emBipolarTension});
    TFrameHarness frame(*Envelope);
    TSidePanels& panels = frame.Panels();
    EXPECT_TRUE(panels.EnvGlobalBtn->Down());
    ClickMouse(TFrameHarness::Middle(*panels.EnvTempoBtn));
    // Of the two modes set at the start, bipolar tension goes and global stays; the LFO below
    // keeps its bipolar tension through the same click.
    EXPECT_EQ(Envelope->ModeFlags(), (TEnvelopeModes{emTempoBased, emGlobal}));
    EXPECT_TRUE(frame.Editor->Core().Document.TempoBased());
    EXPECT_EQ(frame.Knob(pkDecay).Pauses(), (std::vector<int>{16, 32, 64, 128}));

    LFO->SetModeFlags({emBipolarTension});
    frame.Editor->SetEnvelope(LFO.get());
    EXPECT_TRUE(frame.Knob(pkLFOSpeed).Pauses().empty());
    ClickMouse(TFrameHarness::Middle(*panels.LFOTempoBtn));
    EXPECT_EQ(LFO->ModeFlags(), (TEnvelopeModes{emTempoBased, emBipolarTension}));
    EXPECT_EQ(frame.Knob(pkLFOSpeed).Pauses().size(), 10u);
    EXPECT_EQ(frame.Editor->Core().Undo.GetUndoRedoNames().first, u"Undo change sync");

    // Freezing from the menu needs global mode, and the switch shows it; thawing leaves it on.
    SetLFOFrozen(frame.Editor->Core(), true);
    EXPECT_TRUE(panels.LFOGlobalBtn->Down());
    SetLFOFrozen(frame.Editor->Core(), false);
    EXPECT_TRUE(panels.LFOGlobalBtn->Down());
    EXPECT_FALSE(LFO->ModeFlags().Has(emFrozen));
}

/// Each of the LFO's mode switches, in its menu and in its panel, also turns a disabled LFO on, and its switch shows
/// it.
TEST_F(SidePanels, EveryLFOModeSwitchEnablesTheLFO) {
    struct TCase {
        const char* Name;
        std::function<void(TFrameHarness&)> Switch;
    };
    // Both factories return a function that runs later, against the frame of its own case, so the
    // name or member pointer is captured by value. Here a match clicks the item and returns at
    // once; the failure is reached only when no item of the menu's top level has the name.
    const auto menuItem = [](TStringView name) {
        return [name](TFrameHarness& frame) {
            TQuickPopupMenu& menu = *frame.Editor->EnvOptionsMenu;
            menu.DoPopup();
            for (TMenuItem* item : menu.Items().Items())
                if (item->Name() == name) return item->Click();
            ADD_FAILURE() << "no item " << ToUTF8(name);
        };
    };
    const auto button = [](TQuickBtn* TSidePanels::*member) {
        return [member](TFrameHarness& frame) { ClickMouse(TFrameHarness::Middle(*(frame.Panels().*member))); };
    };
    const TCase cases[] = {
        {"bipolar tension", menuItem(u"LFOBipolarTensionMenu")},
        {"frozen", menuItem(u"LFOFrozenMenu")},
        {"tempo", button(&TSidePanels::LFOTempoBtn)},
        {"global", button(&TSidePanels::LFOGlobalBtn)},
    };
    for (const TCase& test : cases) {
        // A new LFO for each case, so that a switch left on by one cannot enable the next. It is
        // declared before the frame that refers to it and so is destroyed after it.
        const TOwned<TMLFO> lfo = MakeEnvelope<TMLFO>({{0, 0.5f}, {1, 1}});
        lfo->SetEnabled(false);
        TFrameHarness frame(*lfo);
        TQuickBtn& enable = *frame.Panels().LFOEnableBtn;
        ASSERT_FALSE(enable.Down()) << test.Name;
        test.Switch(frame);
        EXPECT_TRUE(lfo->Enabled()) << test.Name;
        EXPECT_TRUE(enable.Down()) << test.Name;
        if (std::string_view(test.Name) == "frozen") frame.Sheet.Save(u"LFOFrameEnabledByFrozen");
        // The switch itself turns it off again.
        ClickMouse(TFrameHarness::Middle(enable));
        EXPECT_FALSE(lfo->Enabled()) << test.Name;
        EXPECT_FALSE(enable.Down()) << test.Name;
    }
}

/// The bar opens a state file on a double click; the dialog's cancel leaves the envelope as it was.
TEST_F(SidePanels, ADoubleClickOnTheBarOpensAStateFile) {
    TFrameHarness frame(*Envelope);
    const TWPControl& bar = *frame.Editor->GlobalPanel;
    const TBytes before = BytesOf(*Envelope);
    bool shown = false;
    {
        // The script is set up before the double click, because the dialog has to be answered
        // while it is open. Its steps write to a local by reference, so that local stands outside
        // the script's scope.
        TScript script;
        script.Until([] { return ShownSystemDialog() != nullptr; }).Then([&shown] {
            shown = true;
            // Posted, not sent, so this step returns before the dialog handles the cancel.
            PostMessageW(ShownSystemDialog(), WM_COMMAND, IDCANCEL, 0);
        });
        // Between the bar's buttons.
        DoubleClickMouse(bar.ClientToScreen({bar.Width() / 2, bar.Height() / 2}));
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(BytesOf(*Envelope), before);
    // The undo step is there even though the dialog was cancelled.
    EXPECT_EQ(frame.Editor->Core().Undo.GetUndoRedoNames().first, u"Undo load state");
}

/// On an LFO, Shift and the left button drag the phase, though the view could pan.
TEST_F(SidePanels, ShiftDragsAnLFOsPhase) {
    TFrameHarness frame(*LFO);
    TEditorCore& core = frame.Editor->Core();
    core.View.ZoomTo(0, 0.5);
    // The time at the left edge, compared again after the drag: a pan would have moved it.
    const double viewStart = core.Viewport.PixelToTime(0);
    const TQuickPaintBox& display = *frame.Editor->EnvVisual;
    // Turns a fraction of the display's width into a screen point three quarters of the way down;
    // with a width of 400, 0.6 gives x = 240.
    const auto at = [&display](double x) {
        return display.ClientToScreen({int(display.Width() * x), display.Height() * 3 / 4});
    };
    MoveMouse(at(0.6));
    // Pressed after the move, which would bring the keys back to the state that the display server knows.
    PressKey(VK_SHIFT);
    PressMouse();
    // Shift is let go before the first drag move, so the phase drag has to be chosen at the press
    // and last until the button is released.
    ReleaseKey(VK_SHIFT);
    MoveMouse(at(0.5));
    MoveMouse(at(0.4));
    ReleaseMouse();
    EXPECT_NE(LFO->GetPhase(), 0);
    EXPECT_EQ(core.Viewport.PixelToTime(0), viewStart);
    EXPECT_EQ(core.Undo.GetUndoRedoNames().first, u"Undo change LFO phase");
}

TEST_F(SidePanels, LookRightAtBothSizes) {
    Envelope->SetModeFlags({emTempoBased});
    // 96 pixels per inch is 100% scaling and 192 is 200%, which gives the pictures their suffix.
    for (const int ppi : {96, 192}) {
        const TString size = ppi == 96 ? u"100" : u"200";
        TFrameHarness frame(*Envelope, ppi);
        frame.Sheet.Save(u"EnvelopeFrame" + size);
        // The knobs light up, and open their notches, while the pointer is over them.
        MoveMouse(TFrameHarness::Middle(frame.Knob(pkDecay)));
        EXPECT_TRUE(Clock.Settle());
        EXPECT_EQ(frame.Knob(pkDecay).FXLevel(), 1);
        frame.Sheet.Save(u"EnvelopeFrameOverKnob" + size);
        MoveMouse(TFrameHarness::Middle(*frame.Editor->GlobalPanel));
        EXPECT_TRUE(Clock.Settle());
        EXPECT_EQ(frame.Knob(pkDecay).FXLevel(), 0);
        frame.Editor->SetEnvelope(LFO.get());
        frame.Sheet.Save(u"LFOFrame" + size);
        for (TVectorWheel* knob : frame.Panels().Knobs) {
            // The list also holds knobs that are hidden while the LFO shows; only those on view
            // have to fit.
            if (!knob->Visible()) continue;
            // Both rectangles are in the parent's client coordinates, so they compare directly. A
            // knob that ends exactly on the edge still fits.
            const TRect room = knob->Parent()->ClientRect(), place = knob->BoundsRect();
            EXPECT_TRUE(place.Left >= room.Left && place.Top >= room.Top && place.Right <= room.Right &&
                        place.Bottom <= room.Bottom)
                << ToUTF8(knob->Name());
        }
        // Detaches the LFO before this round's frame goes; the next round shows the same LFO in a
        // new frame.
        frame.Editor->SetEnvelope(nullptr);
    }
}

} // namespace
} // namespace kestrin
