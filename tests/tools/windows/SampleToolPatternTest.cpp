#include "SampleToolDialogs.h"
#include "controls/combo/QuickCombo.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/sliders/VectorSlider.h"
#include "tools/windows/MEAmpToolForm.h"
#include "tools/windows/MEBlurToolForm.h"

namespace kestrin {
namespace {

using SampleToolPattern = SampleToolDialog;

/// Preview plays a processed copy of at most five seconds and leaves the sample alone, as does Cancel; Accept
/// processes the selection once, as one undo step that brings back every byte; the accepted values come back.
template <class TToolForm>
void ShowThePattern(SampleToolDialog& test, TSampleToolKind tool, TStringView undoName,
                    std::function<void(TToolForm&)> change, std::function<int(TToolForm&)> changed) {
    SCOPED_TRACE(ToUTF8(undoName));
    constexpr int Start = 44100, End = 44100 * 7 - 1;
    test.Core.Undo.ClearUndo();
    test.SelectFrames(Start, End);
    const TSampleBytes before = BytesOf(test.Sample);

    test.RunSampleTool<TToolForm>(tool, {[&](TToolForm& form) {
                                             change(form);
                                             TypeKey(VK_SPACE);
                                         },
                                         [&](TToolForm&) {
                                             ASSERT_TRUE(test.Played);
                                             EXPECT_EQ(test.Played->Length(), 5 * 44100);
                                             EXPECT_EQ(BytesOf(test.Sample), before);
                                             TypeKey(VK_ESCAPE);
                                         }});
    EXPECT_EQ(BytesOf(test.Sample), before) << "cancelled";
    EXPECT_EQ(test.Core.Undo.GetUndoRedoNames().first, u"");
    EXPECT_FALSE(test.Played) << "closing stops the preview";

    int value = 0;
    test.RunSampleTool<TToolForm>(tool, {[&](TToolForm& form) {
                                      change(form);
                                      value = changed(form);
                                      form.PrevBtnClick(nullptr);
                                      TypeKey(VK_RETURN);
                                  }});
    EXPECT_NE(BytesOf(test.Sample), before) << "accepted";
    EXPECT_EQ(test.Core.Undo.GetUndoRedoNames().first, u"Undo " + TString(undoName));
    test.Core.Undo.UndoToggle();
    EXPECT_EQ(BytesOf(test.Sample), before) << "undone";
    EXPECT_EQ(test.Core.Undo.GetUndoRedoNames().first, u"Redo " + TString(undoName)) << "one step";

    test.RunSampleTool<TToolForm>(tool, {[&](TToolForm& form) {
                                      EXPECT_EQ(changed(form), value) << "remembered";
                                      TypeKey(VK_ESCAPE);
                                  }});
}

TEST_F(SampleToolPattern, EveryToolPreviewsOnACopyAndAcceptsAsOneUndoStep) {
    ShowThePattern<TMEAmpToolForm>(
        *this, stAmp, u"amp", [](TMEAmpToolForm& form) { form.VolWheel->SetValueEx(128, true); },
        [](TMEAmpToolForm& form) { return form.VolWheel->Value(); });
    ShowThePattern<TMEBlurToolForm>(
        *this, stBlur, u"blur", [](TMEBlurToolForm& form) { form.AmountWheel->SetValueEx(1000, true); },
        [](TMEBlurToolForm& form) { return form.AmountWheel->Value(); });
}

TEST_F(SampleToolPattern, AmpShowsEachControlsValueAndResetsThemAll) {
    RunSampleTool<TMEAmpToolForm>(stAmp, {[&](TMEAmpToolForm& form) {
                                      form.VolWheel->SetValueEx(512, true);
                                      EXPECT_EQ(Editor.Hint, u"^^12.04dB  4.00^200%");
                                      form.PanWheel->SetValueEx(-128, true);
                                      EXPECT_EQ(Editor.Hint, u"50% left");
                                      form.CircPanBox->SetValueEx(1, true);
                                      form.ResetBtnClick(nullptr);
                                      EXPECT_EQ(form.VolWheel->Value(), 256);
                                      EXPECT_EQ(form.PanWheel->Value(), 0);
                                      EXPECT_EQ(form.CircPanBox->Value(), 0);
                                      TypeKey(VK_ESCAPE);
                                  }});
}

TEST_F(SampleToolPattern, WithoutASelectionAcceptProcessesTheWholeSample) {
    const TSignal before = ValuesOf(Sample);
    RunSampleTool<TMEAmpToolForm>(stAmp, {[&](TMEAmpToolForm& form) {
                                      form.VolWheel->SetValueEx(-256, true);
                                      TypeKey(VK_RETURN);
                                  }});
    const TSignal after = ValuesOf(Sample);
    ASSERT_EQ(after.size(), before.size());
    for (const size_t i : {size_t{0}, before.size() / 2, before.size() - 1})
        EXPECT_NEAR(after[i], -before[i], 1e-4) << i;
}

} // namespace
} // namespace kestrin
