#include "ToolDialogs.h"
#include "controls/knobs/VectorWheel.h"
#include "tools/windows/MEArpToolForm.h"

namespace kestrin {
namespace {

class SequenceDialog : public ToolDialog {
protected:
    SequenceDialog() { ResetSequencePattern(SequencePattern()); }
    ~SequenceDialog() override { ResetSequencePattern(SequencePattern()); }

    /// The middle of a step in a view of the pattern, on the screen.
    static TPoint StepCentre(TQuickPaintBox& view, int step, int y) {
        const int width = view.Width() / SequenceStepCount;
        return view.ClientToScreen({step * width + width / 2, y});
    }
};

TEST_F(SequenceDialog, TheDefaultPatternOnAMapGivesThirtyThreePointsAndCancelRestoresTheMap) {
    const TBytes before = BytesOf(*Map);
    RunTool<TMEArpToolForm>(etCreateSequence, [&](TMEArpToolForm& form) {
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
    EXPECT_EQ(Map->PointCount(), 37);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo create sequence");
    EXPECT_EQ(SequencePattern()[8].State, ssOn) << "the pattern outlives the dialog";
}

} // namespace
} // namespace kestrin
