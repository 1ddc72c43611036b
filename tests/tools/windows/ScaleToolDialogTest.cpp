/*
 * Drives the level scaling dialog with simulated input and checks the envelope, the undo list and
 * the stored settings around it. RunTool opens the dialog on the fixture's three-point map, runs
 * the given steps while it is open and returns once it has closed, so checks after the call see
 * the final state. The wheels are set directly, while each run ends with a key or a click on the
 * OK button.
 */
#include "ToolDialogs.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/sliders/VectorSlider.h"
#include "tools/windows/MEScaleToolForm.h"

namespace kestrin {
namespace {

using ScaleDialog = ToolDialog;

TEST_F(ScaleDialog, EnterKeepsTheScaledLevelsAsOneUndoStepAndEscapeBringsThemBack) {
    // Together the two wheels map a level v to 0.5 + 2 * (v - 0.5): 0.25 becomes 0, 0.6 becomes
    // 0.7, and 0.9 would reach 1.3 but stops at 1.
    const auto doubleAroundTheMiddle = [](TMEScaleToolForm& form) {
        form.CenterWheel->SetValueEx(4096, true);
        form.MulWheel->SetValueEx(16384, true);
    };
    // Counted before the dialog opens, so that a preview taken back by Escape must leave no undo
    // step behind.
    const int steps = Core.Undo.UndoCount();
    RunTool<TMEScaleToolForm>(etScaleLevels, [&](TMEScaleToolForm& form) {
        doubleAroundTheMiddle(form);
        // The editor shows the result while the dialog is open.
        ExpectValues(*Map, {0, 0.7f, 1});
        TypeKey(VK_ESCAPE);
    });
    ExpectValues(*Map, {0.25f, 0.6f, 0.9f});
    EXPECT_EQ(Core.Undo.UndoCount(), steps);

    RunTool<TMEScaleToolForm>(etScaleLevels, [&](TMEScaleToolForm& form) {
        doubleAroundTheMiddle(form);
        TypeKey(VK_RETURN);
    });
    ExpectValues(*Map, {0, 0.7f, 1});
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo scale levels");
    Core.Undo.UndoToggle();
    ExpectValues(*Map, {0.25f, 0.6f, 0.9f});
}

TEST_F(ScaleDialog, AcceptedValuesComeBackAtTheNextOpeningButTheCentreFollowsTheEnvelope) {
    RunTool<TMEScaleToolForm>(etScaleLevels, [](TMEScaleToolForm& form) {
        form.CenterWheel->SetValueEx(4096, true);
        form.TensionWheel->SetValueEx(-2000, true);
        TypeKey(VK_ESCAPE);
    });
    RunTool<TMEScaleToolForm>(etScaleLevels, [](TMEScaleToolForm& form) {
        EXPECT_EQ(form.TensionWheel->Value(), 0) << "a cancelled tool keeps the values that it had before";
        form.TensionWheel->SetValueEx(-2000, true);
        form.OfsWheel->SetValueEx(1024, true);
        ClickMouse(form.OkBtn->ClientToScreen({4, 4}));
    });
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo scale levels");
    const TString section = u"Tools\\MEScaleToolForm";
    TQuickRegIniFile ini(ToolTestKey);
    EXPECT_EQ(ini.ReadInteger(section, u"TensionWheel", 0), -2000);
    // The centre is not stored, so the next opening has no old value of it to show.
    EXPECT_FALSE(ini.ValueExists(section, u"CenterWheel"));
    EXPECT_TRUE(ini.ValueExists(section, u"Left"));
    // Two steps, because the click on the reset button has to arrive before the wheels are read
    // again.
    RunTool<TMEScaleToolForm>(etScaleLevels, {[](TMEScaleToolForm& form) {
                                                  EXPECT_EQ(form.TensionWheel->Value(), -2000);
                                                  EXPECT_EQ(form.OfsWheel->Value(), 1024);
                                                  EXPECT_EQ(form.CenterWheel->Value(), 0);
                                                  ClickMouse(form.ResetBtn->ClientToScreen({4, 4}));
                                              },
                                              [](TMEScaleToolForm& form) {
                                                  EXPECT_EQ(form.TensionWheel->Value(), 0);
                                                  EXPECT_EQ(form.OfsWheel->Value(), 0);
                                                  TypeKey(VK_ESCAPE);
                                              }});
}

} // namespace
} // namespace kestrin
