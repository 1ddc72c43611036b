/*
 * Opens the smoothing, decimating and scaling tools on an envelope and checks previews, linked
 * controls, stored settings and the way the tools end. The steps run while the tool's dialog is
 * open, and the call that opened it returns once a step has closed it. Enter keeps the change and
 * stores the control values, while Escape restores the envelope and leaves the stored values
 * alone. One test closes the tools by destroying their editor instead.
 */
#include "ToolDialogs.h"
#include "controls/buttons/QuickBtn.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/sliders/VectorSlider.h"
#include "editor/commands/ToolLauncher.h"
#include "editor/windows/MEnvEditor.h"
#include "support/windows/Sheet.h"
#include "tools/windows/MEDecimateToolForm.h"
#include "tools/windows/MEScaleToolForm.h"
#include "tools/windows/MESmoothToolForm.h"

namespace kestrin {
namespace {

using LevelToolDialog = ToolDialog;

TEST_F(LevelToolDialog, SmoothUpKeepsLinkedTimesAfterAcceptAndShowsThemAgain) {
    const TBytes before = BytesOf(*Map);
    // Only one wheel is set. While the link box is down the other follows it, so both read 700.
    RunTool<TMESmoothToolForm>(etSmoothUp, [&](TMESmoothToolForm& form) {
        form.AttWheel->SetValueEx(700, true);
        EXPECT_EQ(form.DecWheel->Value(), 700) << "linked";
        TypeKey(VK_RETURN);
    });
    EXPECT_NE(BytesOf(*Map), before);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo smooth up");
    TQuickRegIniFile ini(ToolTestKey);
    EXPECT_EQ(ini.ReadInteger(u"Tools\\MESmoothToolForm", u"AttWheel", 0), 700);

    // The link is released in one step and its effect checked in the next, after the click has
    // been handled. With the link off, 100 on one wheel leaves the other at 700.
    RunTool<TMESmoothToolForm>(etSmoothUp, {[&](TMESmoothToolForm& form) {
                                                EXPECT_EQ(form.AttWheel->Value(), 700);
                                                EXPECT_EQ(form.DecWheel->Value(), 700);
                                                ClickMouse(form.LinkBox->ClientToScreen({4, 4}));
                                            },
                                            [&](TMESmoothToolForm& form) {
                                                EXPECT_FALSE(form.LinkBox->Down());
                                                form.AttWheel->SetValueEx(100, true);
                                                EXPECT_EQ(form.DecWheel->Value(), 700) << "unlinked";
                                                TypeKey(VK_ESCAPE);
                                            }});
    // The box was released in the cancelled run, so true can only come from the accepted one; the
    // fallback of false makes a missing entry fail.
    EXPECT_TRUE(TQuickRegIniFile(ToolTestKey).ReadBool(u"Tools\\MESmoothToolForm", u"LinkBox", false))
        << "a cancelled tool keeps the values that it had";
}

// With the decimation set low, a changed value is not applied at once but waits for the form's
// timer.
TEST_F(LevelToolDialog, SmoothUpAtLowDecimationGathersChangesAndAppliesThemLater) {
    TScript script;
    TBytes applied;
    script.Until([] { return OpenTool<TMESmoothToolForm>() != nullptr; })
        .Then([&] {
            TMESmoothToolForm& form = *OpenTool<TMESmoothToolForm>();
            // The tool has already applied its first preview here, so this differs from the
            // untouched envelope. It is kept outside the step because the wait that follows
            // compares against it.
            applied = BytesOf(*Map);
            // The decimation is lowered first, so that the wheel change after it is already one
            // that waits.
            form.DecimateWheel->SetValueEx(50, true);
            form.AttWheel->SetValueEx(900, true);
            EXPECT_EQ(BytesOf(*Map), applied) << "not yet";
            EXPECT_TRUE(form.UpdateTimer->Enabled());
        })
        .Until([&] { return BytesOf(*Map) != applied; })
        .Then([] { TypeKey(VK_ESCAPE); });
    // Taken before the tool runs: the steps above are only queued until the next call opens the
    // dialog.
    const TBytes before = BytesOf(*Map);
    RunEnvelopeTool(etSmoothUp, Core);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(BytesOf(*Map), before) << "cancelled";
}

TEST_F(LevelToolDialog, DecimateRemovesPointsOnTheCurveAndResetGoesBackToItsDefault) {
    // The points at 0.25 and 0.5 lie exactly on the line from 0, 0 to 1, 1. Removing them changes
    // nothing in the curve, so four points become two even with the amount at 0.
    SetPoints(*Map, {{0, 0}, {0.25, 0.25f}, {0.5, 0.5f}, {1, 1}});
    RunTool<TMEDecimateToolForm>(etDecimate, {[&](TMEDecimateToolForm& form) {
                                                  EXPECT_EQ(Map->PointCount(), 2) << "the preview at once";
                                                  form.AmtWheel->SetValueEx(0, true);
                                                  EXPECT_EQ(Map->PointCount(), 2) << "exactly on the line";
                                                  ClickMouse(form.ResetBtn->ClientToScreen({4, 4}));
                                              },
                                              [&](TMEDecimateToolForm& form) {
                                                  // The amount was set to 0 in the step before, so 500
                                                  // shows that the reset brought the default back.
                                                  EXPECT_EQ(form.AmtWheel->Value(), 500);
                                                  TypeKey(VK_RETURN);
                                              }});
    EXPECT_EQ(Map->PointCount(), 2);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo decimate points");
}

TEST(ToolLifetime, FreeingTheEditorWhileAToolIsOpenClosesTheToolAsCancelled) {
    TSheet sheet(400, 200);
    sheet.Load();
    // The envelope is made outside the loop and outlives the editors, which are created and
    // destroyed once for each tool.
    TOwned<TMMap> map = MakeEnvelope({{0, 0.25f}, {1, 0.9f}});
    for (const TEnvelopeToolKind tool : {etScaleLevels, etDecimate, etSmoothUp}) {
        TOwned<TMEnvEditor> editor = Make<TMEnvEditor>(nullptr);
        editor->SetParent(&sheet.Root());
        editor->SetBounds(0, 0, 400, 200);
        editor->SetEnvelope(map.get());
        TScript script;
        // Looking for the common base class finds whichever of the three tools is open. The editor
        // is then destroyed from within that tool's own loop.
        script.Until([] { return OpenTool<TMEBaseModalForm>() != nullptr; }).Then([&] { editor.reset(); });
        // The core passed here goes away together with the editor during the call, so only the
        // script and the open forms are checked afterwards.
        LaunchEnvelopeTool(tool, editor->Core());
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(OpenTool<TMEBaseModalForm>(), nullptr);
    }
}

} // namespace
} // namespace kestrin
