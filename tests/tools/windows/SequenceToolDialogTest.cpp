/*
 * Runs the sequence dialog on the fixture's map and checks the points it generates, its mode menu,
 * its level tabs and the painted level bars. Input goes through real screen positions, which the
 * fixture's helpers work out from the controls. The step pattern lives outside the dialog, so a
 * change made in one run is still there after it closes. Where a check depends on a click, it
 * stands in a later step of RunTool, once that input has been handled.
 */
#include "ToolDialogs.h"
#include "controls/combo/QuickCombo.h"
#include "controls/core/PaintEngine.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "controls/tabs/QuickTabSelector.h"
#include "tools/windows/MEArpToolForm.h"

namespace kestrin {
namespace {

class SequenceDialog : public ToolDialog {
protected:
    // The pattern outlives the fixture too, so it is reset before and after each test; a step left
    // on by one test would change the point counts of the next.
    SequenceDialog() { ResetSequencePattern(SequencePattern()); }
    ~SequenceDialog() override { ResetSequencePattern(SequencePattern()); }

    /// The middle of a step in a view of the pattern, on the screen.
    static TPoint StepCentre(TQuickPaintBox& view, int step, int y) {
        // Steps have equal widths in whole pixels: in a view with steps 10 wide, step 8 has its
        // centre at 8 * 10 + 5 = 85.
        const int width = view.Width() / SequenceStepCount;
        return view.ClientToScreen({step * width + width / 2, y});
    }
    static TPoint Middle(const TControl& control) { return control.ClientToScreen(control.ClientRect().Center()); }
    // Returns the first popup menu window among the open forms, or null when no menu is open.
    static TQuickPopupMenuWindow* OpenMenu() {
        for (TCustomForm* form : Screen().Forms())
            if (auto* window = dynamic_cast<TQuickPopupMenuWindow*>(form)) return window;
        return nullptr;
    }
};

TEST_F(SequenceDialog, TheDefaultPatternOnAMapGivesThirtyThreePointsAndCancelRestoresTheMap) {
    const TBytes before = BytesOf(*Map);
    RunTool<TMEArpToolForm>(etCreateSequence, [&](TMEArpToolForm& form) {
        // Eight steps of four points each and a closing point: 8 * 4 + 1 = 33. The map is 1 long,
        // so points 0 and 4 lie one step, 1 / 8 = 0.125, apart.
        EXPECT_EQ(Map->PointCount(), 33);
        EXPECT_NEAR(Map->GetPointTime(4) - Map->GetPointTime(0), 0.125, 1e-6) << "the period";
        EXPECT_FALSE(form.TimeMulWheel->Visible()) << "a map is stretched over its length";
        EXPECT_FALSE(form.BreakVisual->Visible()) << "a map takes no arpeggiator breaks";
        TypeKey(VK_ESCAPE);
    });
    EXPECT_EQ(BytesOf(*Map), before);
}

TEST_F(SequenceDialog, ClickingAStepTurnsItOnAndAcceptKeepsTheSequenceAsOneStep) {
    RunTool<TMEArpToolForm>(etCreateSequence,
                            {[](TMEArpToolForm& form) {
                                 // Step 9 on: nine steps, and the period shrinks to a ninth.
                                 ClickMouse(StepCentre(*form.StepVisual, 8, form.StepVisual->Height() / 2));
                             },
                             [&](TMEArpToolForm&) {
                                 EXPECT_EQ(SequencePattern()[8].State, ssOn);
                                 TypeKey(VK_RETURN);
                             }});
    // Nine steps now: 9 * 4 + 1 = 37 points.
    EXPECT_EQ(Map->PointCount(), 37);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo create sequence");
    EXPECT_EQ(SequencePattern()[8].State, ssOn) << "the pattern outlives the dialog";
}

TEST_F(SequenceDialog, PingPongChosenFromTheModeMenuDoublesTheSequenceAndIsOfferedAgain) {
    // Opening the menu, choosing from it and checking the result are separate steps, since the
    // menu's window is there only after the first click has been handled.
    RunTool<TMEArpToolForm>(
        etCreateSequence,
        {[](TMEArpToolForm& form) {
             EXPECT_EQ(form.ModeSel->Caption(), u"Normal");
             ClickMouse(Middle(*form.ModeSel));
         },
         [](TMEArpToolForm&) {
             TQuickPopupMenuWindow* window = OpenMenu();
             // A failed assertion returns from this lambda alone; the next step still runs and
             // closes the dialog.
             ASSERT_NE(window, nullptr);
             ClickMouse(window->ClientToScreen(window->ItemRect(*window->Menu()->Items().Item(1)).Center()));
         },
         [&](TMEArpToolForm& form) {
             EXPECT_EQ(form.ModeSel->Caption(), u"Ping-pong");
             // Eight steps there and back over the map's length.
             EXPECT_NEAR(Map->GetPointTime(4) - Map->GetPointTime(0), 0.0625, 1e-6);
             TypeKey(VK_RETURN);
         }});
    EXPECT_EQ(TQuickRegIniFile(ToolTestKey).ReadInteger(u"Tools\\MEArpToolForm", u"ModeSel", 0), 1);
    RunTool<TMEArpToolForm>(etCreateSequence, [](TMEArpToolForm& form) {
        EXPECT_EQ(form.ModeSel->GetItemIndex(), 1);
        TypeKey(VK_ESCAPE);
    });
}

TEST_F(SequenceDialog, TheSelectedLevelTabShowsItsCaptionInTheRowsColour) {
    RunTool<TMEArpToolForm>(etCreateSequence, [](TMEArpToolForm& form) {
        // The pointer stays over the level view, so each wheel turn below lands there and moves
        // the tab selection on by one.
        MoveMouse(Middle(*form.LevelVisual));
        for (int turn = 0; turn < 4; ++turn) {
            const TQuickTabSelector& tabs = *form.TargetSelect;
            for (int tab = 0; tab < 4; ++tab)
                EXPECT_EQ(tabs.GetTab(tab)->QuickFont()->Color() == tabs.Color(), tab == tabs.TabIndex())
                    << "tab " << tab << " with " << tabs.TabIndex() << " selected";
            // Holds only while the level rows follow srAttackLevel in the order of the tabs.
            EXPECT_EQ(form.LevelRow(), TSequenceRow(srAttackLevel + tabs.TabIndex()));
            TurnWheel(-120);
        }
        EXPECT_EQ(form.TargetSelect->TabIndex(), 0) << "round from the last tab to the first";
        TypeKey(VK_ESCAPE);
    });
}

TEST_F(SequenceDialog, TheLevelViewShowsTheBarsOfStepsThatAreOffDim) {
    RunTool<TMEArpToolForm>(etCreateSequence, [](TMEArpToolForm& form) {
        TDIB picture(form.Width(), form.Height());
        PaintWindowToDIB(form, picture, 0, 0);
        const TQuickPaintBox& view = *form.LevelVisual;
        // Attack levels grow from the bottom, and every step stands at full level.
        const auto bar = [&](int step) {
            // The picture begins at the form's client origin, so the screen position is made
            // relative to that before the pixel is read.
            const TPoint at = StepCentre(*form.LevelVisual, step, view.Height() - 4) - form.ClientToScreen({0, 0});
            return picture.GetPixel(at.X, at.Y);
        };
        const TARGB row = SequenceRows[srAttackLevel].Color;
        EXPECT_EQ(bar(0).Value, row.Value) << "on";
        // Step 20 lies beyond the eight steps that the default pattern turns on.
        const TARGB dim = bar(20);
        EXPECT_EQ(dim.Value, BlendColors(row, TARGB(0xFF2D3337), 64).Value) << "off";
        TypeKey(VK_ESCAPE);
    });
}

} // namespace
} // namespace kestrin
