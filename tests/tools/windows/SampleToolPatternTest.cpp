/*
 * Runs the audio tools' dialogs against an eight-second stereo sample and compares its bytes, its
 * selection and the undo names before and after. A test hands steps to RunSampleTool, which queues
 * them, opens the modal tool and returns after a step has typed Escape or Return; so results are
 * checked behind the call and the form's controls within it. ShowThePattern puts one form through
 * cancelling, accepting with undo, and reopening, while the other tests cover what differs between
 * tools. Previews arrive through the editor's dispatcher, which keeps the played copy in Played
 * and other requests in Requests.
 */
#include "SampleToolDialogs.h"
#include "controls/combo/QuickCombo.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/sliders/VectorSlider.h"
#include "editor/commands/SampleCommands.h"
#include "editor/commands/SampleMenus.h"
#include "forms/menus/Menu.h"
#include "graphics/display/DisplayScaling.h"
#include "support/QuietPrompts.h"
#include "support/WaitCursorCount.h"
#include "tools/windows/MEAmpToolForm.h"
#include "tools/windows/MEBlurToolForm.h"
#include "tools/windows/MEDrumStretchToolForm.h"
#include "tools/windows/MEEQToolForm.h"
#include "tools/windows/MELoopToolForm.h"
#include "tools/windows/MEPeriodToolForm.h"
#include "tools/windows/MEReverbToolForm.h"
#include "tools/windows/MEStretchToolForm.h"

namespace kestrin {
namespace {

using SampleToolPattern = SampleToolDialog;

/// Preview plays a processed copy of at most five seconds (times `previewShare` once processed) and leaves the sample
/// alone, as does Cancel; Accept processes the selection once, as one undo step that brings back every byte; the
/// accepted values come back.
template <class TToolForm>
void ShowThePattern(SampleToolDialog& test, TSampleToolKind tool, TStringView undoName,
                    std::function<void(TToolForm&)> change, std::function<int(TToolForm&)> changed,
                    double previewShare = 1) {
    SCOPED_TRACE(ToUTF8(undoName));
    // Frames 44100 to 308699 are six seconds, a second more than a preview takes, so the limit of
    // five shows; a second of the sample stays outside at either end.
    constexpr int Start = 44100, End = 44100 * 7 - 1;
    // One fixture serves several tools in a row, so the steps of the previous one have to go
    // before the empty name below can mean that nothing was recorded.
    test.Core.Undo.ClearUndo();
    test.SelectFrames(Start, End);
    const TSampleBytes before = BytesOf(test.Sample);

    // Two steps: the first sets the control and starts the preview with the space bar, the second
    // looks at the result while the dialog is still open.
    test.RunSampleTool<TToolForm>(tool, {[&](TToolForm& form) {
                                             change(form);
                                             TypeKey(VK_SPACE);
                                         },
                                         [&](TToolForm&) {
                                             ASSERT_TRUE(test.Played);
                                             // Within a block, for the tools that change the length; the reverb adds
                                             // its tail.
                                             EXPECT_NEAR(test.Played->Length(), 5 * 44100 * previewShare, 256);
                                             // Checked before Escape, since a restored sample
                                             // would hide a preview that had worked on the sample
                                             // itself.
                                             EXPECT_EQ(BytesOf(test.Sample), before);
                                             TypeKey(VK_ESCAPE);
                                         }});
    EXPECT_EQ(BytesOf(test.Sample), before) << "cancelled";
    EXPECT_EQ(test.Core.Undo.GetUndoRedoNames().first, u"");
    // Played empties when the dispatcher gets erPlayPreview with a zero value, which resets the
    // pointer.
    EXPECT_FALSE(test.Played) << "closing stops the preview";

    int value = 0;
    test.RunSampleTool<TToolForm>(tool, {[&](TToolForm& form) {
                                      change(form);
                                      // Reads the value back from the control rather than
                                      // repeating the constant, so the last run compares with what
                                      // the control really took.
                                      value = changed(form);
                                      form.PrevBtnClick(nullptr);
                                      TypeKey(VK_RETURN);
                                  }});
    EXPECT_NE(BytesOf(test.Sample), before) << "accepted";
    EXPECT_EQ(test.Core.Undo.GetUndoRedoNames().first, u"Undo " + TString(undoName));
    // Undoes the step just made, and the name then turns from Undo to Redo. It also hands the next
    // tool the sample with its first contents.
    test.Core.Undo.UndoToggle();
    EXPECT_EQ(BytesOf(test.Sample), before) << "undone";
    EXPECT_EQ(test.Core.Undo.GetUndoRedoNames().first, u"Redo " + TString(undoName)) << "one step";

    // This run changes nothing, so the control has to open at the value that the accepted run
    // stored.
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
    // The wheel doubles the length per 10000, so -5000 gives 2 to the power of -0.5, about 0.707:
    // the five seconds of 220500 frames shrink to about 155917.
    ShowThePattern<TMEStretchToolForm>(
        *this, stTimeStretch, u"time stretch / pitch shift",
        [](TMEStretchToolForm& form) { form.TimeMulWheel->SetValueEx(-5000, true); },
        [](TMEStretchToolForm& form) { return form.TimeMulWheel->Value(); }, std::sqrt(0.5));
    // This setting leaves three quarters of the length: 220500 * 0.75 = 165375 frames.
    ShowThePattern<TMEPeriodToolForm>(
        *this, stPeriodCutter, u"period cutter", [](TMEPeriodToolForm& form) { form.TrashSelect->SetValueEx(0, true); },
        [](TMEPeriodToolForm& form) { return form.TrashSelect->Value(); }, 0.75);
    ShowThePattern<TMEReverbToolForm>(
        *this, stReverb, u"reverb",
        [](TMEReverbToolForm& form) {
            // Convolving n frames with an impulse of 4410 gives n + 4409, hence the share: 220500
            // + 4409 = 224909 frames.
            form.SetImpulse(std::make_unique<TTestSample>(Noise(4410)));
            form.WetWheel->SetValueEx(128, true);
        },
        [](TMEReverbToolForm& form) { return form.WetWheel->Value(); }, (5 * 44100 + 4409) / (5 * 44100.0));
    ShowThePattern<TMEDrumStretchToolForm>(
        *this, stDrumStretch, u"Drum(loop) stretch",
        [](TMEDrumStretchToolForm& form) { form.TimeMulWheel->SetValueEx(10000, true); },
        [](TMEDrumStretchToolForm& form) { return form.TimeMulWheel->Value(); }, 2);
    // The clipboard's second of noise fills the five seconds of the preview, inserted before them.
    ASSERT_TRUE(TTestSample(Noise(44100)).CopyToClipboard(0, 44099));
    // Five stretched seconds and the five of the sample make ten, a share of 2. The clipboard's
    // noise also serves the replacing paste that follows.
    ShowThePattern<TMEStretchToolForm>(
        *this, stPasteStretch, u"paste stretch",
        [](TMEStretchToolForm& form) { form.PitchCoarseWheel->SetValueEx(2, true); },
        [](TMEStretchToolForm& form) { return form.PitchCoarseWheel->Value(); }, 2);
    // It takes the selection's place, stretched to its length.
    ShowThePattern<TMEDrumStretchToolForm>(
        *this, stPasteReplaceDrum, u"paste replace drum",
        [](TMEDrumStretchToolForm& form) { form.LoopBox->SetChecked(true); },
        [](TMEDrumStretchToolForm& form) { return int(form.LoopBox->Checked()); });
    // Both modes run on the same form class and differ in the tool kind and the undo name; neither
    // changes the length, so the share stays 1.
    for (const TEQMode mode : {TEQMode::Equalizer, TEQMode::SpectralMask})
        ShowThePattern<TMEEQToolForm>(
            *this, mode == TEQMode::Equalizer ? stEqualizer : stSpectralMask,
            mode == TEQMode::Equalizer ? u"equalize" : u"spectral mask",
            [](TMEEQToolForm& form) { form.FilterUnharmonics(THarmonicWidth::Normal); },
            [](TMEEQToolForm& form) { return form.ScaleWheel->Value(); });
}

// The loop tuner works on the sample itself while it is open.
TEST_F(SampleToolPattern, TheLoopTunerTunesAtOnceCancelsToTheUntunedSampleAndAcceptsAsOneStep) {
    Sample.SetLoop(44100, 44100 * 3 - 1);
    // Switched off beforehand, so that finding it on afterwards proves that the tuner did it.
    Core.Settings.ViewLoop = false;
    const TSampleBytes before = BytesOf(Sample);
    using TRequest = std::pair<TEditorRequest, intptr_t>;
    // The emptiness check comes first because back on an empty vector is undefined. The last
    // request counts, whatever else was asked while the tool was open.
    const auto stopsPlaying = [&] {
        ASSERT_FALSE(Requests.empty());
        EXPECT_EQ(Requests.back(), (TRequest{erSetPlaying, 0})) << "the loop stops with the tool";
    };
    RunSampleTool<TMELoopToolForm>(
        stLoopTuner, {[&](TMELoopToolForm& form) {
            EXPECT_EQ(form.PrevBtn, nullptr);
            // The literal is split because a hex escape takes in every hex digit that follows: C5
            // directly behind it would become part of the character.
            EXPECT_EQ(form.Caption(), u"Loop tuner - \xE409"
                                      u"C5");
            EXPECT_NE(BytesOf(Sample), before) << "tuned at once";
            // Relies on the order of the enumerators: what lies beyond erBeginTuning is dropped,
            // so erSetPlaying and erSetLooping have to stand before it. A new request placed
            // before it would show up in the comparison once the tool sends it.
            std::erase_if(Requests, [](const TRequest& request) { return request.first > erBeginTuning; });
            EXPECT_EQ(Requests, (std::vector<TRequest>{{erBeginTuning, 0}, {erSetPlaying, 1}, {erSetLooping, 1}}))
                << "the loop plays while it is tuned";
            TypeKey(VK_ESCAPE);
        }});
    stopsPlaying();
    EXPECT_EQ(BytesOf(Sample), before);
    // TSampleBytes holds channels, format and data but no loop, so the loop needs a check of its
    // own.
    EXPECT_EQ(Sample.Loop().Start, 44100);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"");
    // The loop showed while it was tuned, and is selected once the tuner has gone.
    EXPECT_TRUE(Core.Settings.ViewLoop);
    const TSampleEditor& mode = *Core.SampleEditor();
    // The loop's end is its last frame, 132299, while a selection in time ends where that frame
    // ends, at 132300.
    EXPECT_EQ(Core.Document.Selection(), (TSelection{mode.FramesToTime(44100), mode.FramesToTime(44100 * 3)}));

    RunSampleTool<TMELoopToolForm>(stLoopTuner, {[&](TMELoopToolForm& form) {
                                       form.CFWheel->SetValueEx(1000, true);
                                       TypeKey(VK_RETURN);
                                   }});
    stopsPlaying();
    EXPECT_NE(BytesOf(Sample), before);
    // Accepting can move the loop as well as rewrite the data; here its start lands later, and the
    // single undo step has to bring back both.
    EXPECT_GT(Sample.Loop().Start, 44100);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo tune loop");
    Core.Undo.UndoToggle();
    EXPECT_EQ(BytesOf(Sample), before);
    EXPECT_EQ(Sample.Loop().Start, 44100);
}

TEST_F(SampleToolPattern, AReplacementThatDoesNotLoadLeavesTheSampleAndTheUndoStepsAlone) {
    const TSampleBytes before = BytesOf(Sample);
    TScript script;
    script.Until([] { return OpenTool<TMEDrumStretchToolForm>() != nullptr; }).Then([] { TypeKey(VK_RETURN); });
    // The path names a file that nothing here has written. The dialog still opens, which the
    // finished script proves, and the refusal shows as a hint once it is accepted.
    RunDropReplaceDrum(Core, FreshFolder() + u"\\missing.wav");
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(BytesOf(Sample), before);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"");
    EXPECT_EQ(Editor.Hint, StretchResultText(TStretchResult::EmptySource));
}

// A length typed in milliseconds, times the multiplicator; it is not kept, and Reset empties it.
TEST_F(SampleToolPattern, TheStretchersTakeAnAbsoluteLengthTypedForTheOpening) {
    SelectFrames(44100, 44100 * 3 - 1);
    RunSampleTool<TMEStretchToolForm>(stTimeStretch, {[&](TMEStretchToolForm& form) {
                                          EXPECT_EQ(form.TimeLabel->Caption(), u"length \xE5A0(2000ms)");
                                          // 1000 ms typed, doubled by the wheel's 10000, is 2000
                                          // ms again, so the sample keeps its eight seconds. Had
                                          // the typed length been ignored, the two selected
                                          // seconds would have become four and the sample ten.
                                          form.TimeEdit->SetText(u"1000");
                                          form.TimeMulWheel->SetValueEx(10000, true);
                                          TypeKey(VK_RETURN);
                                      }});
    EXPECT_NEAR(Sample.Length(), 44100 * 8, 256);
    int start = 0, end = 0;
    Core.SampleEditor()->GetSelection(start, end);
    EXPECT_EQ(start, 44100);
    EXPECT_NEAR(end - start + 1, 2 * 44100, 256) << "the new block is selected";
    RunSampleTool<TMEStretchToolForm>(stTimeStretch, {[&](TMEStretchToolForm& form) {
                                          EXPECT_EQ(form.TimeEdit->Text(), u"");
                                          EXPECT_EQ(form.TimeMulWheel->Value(), 10000);
                                          form.TimeEdit->SetText(u"50");
                                          form.ResetBtnClick(nullptr);
                                          EXPECT_EQ(form.TimeEdit->Text(), u"");
                                          EXPECT_EQ(form.TimeMulWheel->Value(), 0);
                                          TypeKey(VK_ESCAPE);
                                      }});
}

// The target tempo applies to a whole sample that has a tempo, and shows only then.
TEST_F(SampleToolPattern, TheDrumStretcherAsksATargetTempoOfAWholeSampleWithATempo) {
    Sample.SetTempo(120);
    // The tempo is set after the fixture attached the sample, so the editor's derived state is
    // refreshed before the tool looks at it.
    Core.SampleEditor()->RecalcState();
    SelectFrames(0, 44100 - 1);
    RunSampleTool<TMEDrumStretchToolForm>(stDrumStretch, {[&](TMEDrumStretchToolForm& form) {
                                              EXPECT_FALSE(form.TempoEdit->Visible());
                                              EXPECT_FALSE(form.TempoLabel->Visible());
                                              TypeKey(VK_ESCAPE);
                                          }});
    // An empty selection stands for the whole sample.
    Core.View.SetSelection(0, 0);
    const int length = Sample.Length();
    RunSampleTool<TMEDrumStretchToolForm>(stDrumStretch, {[&](TMEDrumStretchToolForm& form) {
                                              EXPECT_TRUE(form.TempoEdit->Visible());
                                              EXPECT_EQ(form.TempoLabel->Caption(), u"tempo \xE5A0(120BPM)");
                                              form.AutoSliceBox->SetChecked(true);
                                              form.ResetBtnClick(nullptr);
                                              EXPECT_FALSE(form.AutoSliceBox->Checked());
                                              form.TempoEdit->SetText(u"100");
                                              TypeKey(VK_RETURN);
                                          }});
    // Slowing from 120 to 100 BPM stretches by 120 / 100 = 1.2: 352800 frames become about 423360,
    // give or take 3528.
    EXPECT_NEAR(Sample.Length(), length * 1.2, 0.01 * length);
}

// Its curve takes what the user adds to the form, above the buttons, and the size comes back at any scale.
TEST_F(SampleToolPattern, TheEqualizerIsSizedByTheUserAtAnyScale) {
    int width = 0, height = 0;
    RunSampleTool<TMEEQToolForm>(
        stEqualizer, {[&](TMEEQToolForm& form) {
            EXPECT_TRUE(form.MaxBtn->Visible());
            EXPECT_TRUE(form.IsResizable());
            EXPECT_GE(form.MinMax().Left, 420);
            const int editorWidth = form.EnvEditor->Width();
            const int editorHeight = form.EnvEditor->Height();
            form.SetBounds(form.Left(), form.Top(), form.Width() + 100, form.Height() + 150);
            // The editor takes the whole growth, 100 across and 150 down, so the margins and the
            // button row keep their size.
            EXPECT_EQ(form.EnvEditor->Width(), editorWidth + 100);
            EXPECT_EQ(form.EnvEditor->Height(), editorHeight + 150);
            EXPECT_EQ(form.OkBtn->BoundsRect().Bottom, form.ClientHeight() - form.Padding().Bottom);
            EXPECT_LT(form.EnvEditor->Parent()->BoundsRect().Bottom, form.OkBtn->BoundsRect().Top);
            width = form.Width(), height = form.Height();
            TypeKey(VK_ESCAPE);
        }});
    ApplyDisplayScaling({.MainPPI = 192, .PopupsPPI = 192}, {.DesktopHeight = 2048});
    // Runs at the end of the scope, also when an assertion leaves the test early, so the scaling
    // does not leak into later tests.
    const TFinally restore = [] { ApplyDisplayScaling({}); };
    RunSampleTool<TMEEQToolForm>(stEqualizer, {[&](TMEEQToolForm& form) {
                                     // The first run ended with Escape, so the size is kept
                                     // without accepting. At 192 PPI it comes back doubled; the 4
                                     // pixels allow for rounding.
                                     EXPECT_NEAR(form.Width(), 2 * width, 4);
                                     EXPECT_NEAR(form.Height(), 2 * height, 4);
                                     TypeKey(VK_ESCAPE);
                                 }});
}

// The mix stands upright right of the curve and spans its display, a little beyond both ends, as the form is sized;
// the mask, which has no mix, gives the curve that column. The curve snaps and steps on a grid of its own.
TEST_F(SampleToolPattern, TheEqualizersMixSpansTheCurveAtBothScales) {
    // The wheel and the label share the coordinates of the editor's parent, while the display's
    // are relative to the editor; hence editor.Top() is added to the display's bottom below.
    const auto expectLaidOut = [](TMEEQToolForm& form, int overhang, const std::string& where) {
        SCOPED_TRACE(where);
        const TMEnvEditor& editor = *form.EnvEditor;
        const TRect display = editor.EnvVisual->BoundsRect();
        EXPECT_EQ(display.Left, 0);
        EXPECT_EQ(display.Top, 0);
        EXPECT_EQ(display.Right, editor.Width());
        EXPECT_EQ(display.Bottom, editor.GlobalPanel->Top() - editor.Metrics().LineWidth());
        const TRect box = GetLocalRect(*editor.Parent());
        // Without the mix the editor runs on to the right edge, leaving the same margin there as
        // on its left, and the wheel's checks no longer apply.
        if (!form.MixWheel->Visible()) {
            EXPECT_FALSE(form.MixLabel->Visible());
            EXPECT_EQ(editor.BoundsRect().Right, box.Right - editor.Left());
            return;
        }
        const TRect wheel = form.MixWheel->BoundsRect(), label = form.MixLabel->BoundsRect();
        EXPECT_EQ(wheel.Left, label.Left);
        EXPECT_EQ(wheel.Top, editor.Top() - overhang);
        EXPECT_EQ(wheel.Bottom, editor.Top() + display.Bottom + overhang);
        EXPECT_GE(wheel.Left, editor.BoundsRect().Right);
        EXPECT_LE(wheel.Right, box.Right);
        EXPECT_EQ(label.Top, wheel.Bottom);
        EXPECT_LE(label.Bottom, box.Bottom);
        EXPECT_LT(wheel.Width(), wheel.Height());
    };
    for (const int ppi : {96, 192}) {
        ApplyDisplayScaling({.MainPPI = ppi, .PopupsPPI = ppi}, {.DesktopHeight = 2048});
        const TFinally restore = [] { ApplyDisplayScaling({}); };
        // Four pixels at 96 PPI, doubled with the scale.
        const int overhang = ppi == 96 ? 4 : 8;
        for (const TSampleToolKind tool : {stEqualizer, stSpectralMask})
            RunSampleTool<TMEEQToolForm>(
                tool, {[&](TMEEQToolForm& form) {
                    const std::string where = std::to_string(ppi) + " ppi, tool " + std::to_string(int(tool));
                    const TEditorCore& core = form.EnvEditor->Core();
                    for (const auto& [axis, step, count] :
                         {std::tuple(axTime, 0.02, 1), std::tuple(axLevel, 0.0625, 8)}) {
                        EXPECT_EQ(core.Grids[axis].Kind, gkNone);
                        EXPECT_EQ(core.Grids[axis].Step, step);
                        EXPECT_EQ(core.Grids[axis].MajorCount, count);
                    }
                    EXPECT_FALSE(form.EnvEditor->SlideBtn->Down());
                    EXPECT_TRUE(form.EnvEditor->SnapBtn->Down());
                    EXPECT_TRUE(form.EnvEditor->StepBtn->Down());
                    expectLaidOut(form, overhang, where);
                    form.SetBounds(form.Left(), form.Top(), form.Width() + 120, form.Height() + 90);
                    expectLaidOut(form, overhang, where + ", sized");
                    TypeKey(VK_ESCAPE);
                }});
    }
}

TEST_F(SampleToolPattern, ASpectralPasteAsksForItsMaskWithoutAPreviewAndCancelsToNothing) {
    // Copies the second second, then aims the paste at the first, so source and target differ in
    // place but not in length.
    SelectFrames(44100, 88199);
    RunSampleEdit(Core, seCopy);
    SelectFrames(0, 44099);
    const TSelection selection = Core.Document.Selection();
    const TSampleBytes before = BytesOf(Sample);
    const int steps = Core.Undo.UndoCount();
    // Cancelling goes first: it leaves the sample, selection and history as they were, which lets
    // the accepting pass start from the same state.
    for (const bool accept : {false, true}) {
        TScript script;
        script.Until([] { return OpenTool<TMEEQToolForm>() != nullptr; }).Then([this, accept] {
            Clock.Settle();
            TMEEQToolForm& form = *OpenTool<TMEEQToolForm>();
            EXPECT_EQ(form.Mode(), TEQMode::SpectralMask);
            EXPECT_FALSE(form.PrevBtn->Visible());
            TypeKey(accept ? VK_RETURN : VK_ESCAPE);
        });
        RunSampleEdit(Core, sePasteMixSpectral);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(OpenTool<TMEEQToolForm>(), nullptr);
        // An accepted paste changes what the checks below expect to find untouched; its own checks
        // stand behind the loop.
        if (accept) break;
        EXPECT_EQ(BytesOf(Sample), before);
        EXPECT_EQ(Core.Document.Selection(), selection);
        EXPECT_EQ(Core.Undo.UndoCount(), steps);
    }
    EXPECT_NE(BytesOf(Sample), before);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo paste mix (spectral)");
    Core.Undo.UndoToggle();
    EXPECT_EQ(BytesOf(Sample), before);
}

TEST(NoteNames, NameAndOctaveOfEveryNote) {
    EXPECT_EQ(NoteNameOf(60), u"C5");
    // Octaves round down, not toward zero: -1 is 11 above -12, so it is the B of octave -1.
    // Likewise 69 is 5 * 12 + 9, the A of octave 5.
    EXPECT_EQ(NoteNameOf(-1), u"B-1");
    EXPECT_EQ(NoteNameOf(69), u"A5");
    EXPECT_EQ(NoteNameOf(0), u"C0");
}

TEST_F(SampleToolPattern, AmpShowsEachControlsValueAndResetsThemAll) {
    RunSampleTool<TMEAmpToolForm>(stAmp, {[&](TMEAmpToolForm& form) {
                                      form.VolWheel->SetValueEx(512, true);
                                      // 512 is twice the resting 256, the 200% of the hint; the
                                      // gain shown is 4, and 20 * log10(4) = 12.04 dB.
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

// The processing waits, for a preview as for the sample, and ends as it began.
TEST_F(SampleToolPattern, WithoutASelectionAcceptProcessesTheWholeSample) {
    const TSignal before = ValuesOf(Sample);
    TWaitCursorCount count;
    RunSampleTool<TMEAmpToolForm>(stAmp, {[&](TMEAmpToolForm& form) {
                                      // -256 is the resting level with its sign turned, so a
                                      // processed value is the negative of the old one and an
                                      // untouched one stands out.
                                      form.VolWheel->SetValueEx(-256, true);
                                      form.PrevBtnClick(nullptr);
                                      EXPECT_GE(count.MostSeen, 1) << "preview";
                                      EXPECT_EQ(count.Depth, 0) << "preview";
                                      // Forgets the preview's wait, so that the count after the
                                      // call belongs to accepting.
                                      count.Restart();
                                      TypeKey(VK_RETURN);
                                  }});
    EXPECT_GE(count.MostSeen, 1);
    EXPECT_EQ(count.Depth, 0);
    const TSignal after = ValuesOf(Sample);
    ASSERT_EQ(after.size(), before.size());
    // Both ends and the middle, so a part left out would show. The tolerance of 1e-4 is about
    // three steps of 16 bits, each 1 / 32768.
    for (const size_t i : {size_t{0}, before.size() / 2, before.size() - 1})
        EXPECT_NEAR(after[i], -before[i], 1e-4) << i;
}

TEST_F(SampleToolPattern, TheSampleMenuOpensEachAudioToolsDialog) {
    Sample.SetTempo(120);
    Core.SampleEditor()->RecalcState();
    TQuietPrompts prompts; // the audio tools ask nothing of the editor's prompts
    TSampleMenus menus(Core, prompts);
    const TOwned<TPopupMenu> menu = Make<TPopupMenu>(nullptr);
    menus.BuildSampleMenu(menu->Items());
    menus.UpdateSampleMenu();
    struct TCase {
        TStringView Item;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        bool (*Opened)();
    };
    const TCase cases[] = {
        {u"AmpMenu", [] { return OpenTool<TMEAmpToolForm>() != nullptr; }},
        {u"BlurMenu", [] { return OpenTool<TMEBlurToolForm>() != nullptr; }},
        {u"StretchMenu", [] { return OpenTool<TMEStretchToolForm>() != nullptr; }},
        {u"DLStretchMenu", [] { return OpenTool<TMEDrumStretchToolForm>() != nullptr; }},
        {u"PeriodCutterMenu", [] { return OpenTool<TMEPeriodToolForm>() != nullptr; }},
        {u"ReverbMenu", [] { return OpenTool<TMEReverbToolForm>() != nullptr; }},
        {u"EqualizeMenu", [] { return OpenTool<TMEEQToolForm>() != nullptr; }},
        {u"LoopToolMenu", [] { return OpenTool<TMELoopToolForm>() != nullptr; }},
    };
    const TSampleBytes before = BytesOf(Sample);
    for (const TCase& item : cases) {
        SCOPED_TRACE(ToUTF8(item.Item));
        TScript script;
        // Queued before the click, which returns after the dialog has closed again.
        script.Until(item.Opened).Then([this] { Clock.Settle(); }).Then([] { TypeKey(VK_ESCAPE); });
        ASSERT_TRUE(menus.Item(item.Item));
        menus.Item(item.Item)->Click();
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(item.Opened());
        // Opening and leaving a tool must not touch the data. That includes the loop tuner, which
        // can change the sample while it is open.
        EXPECT_EQ(BytesOf(Sample), before);
    }
}

} // namespace
} // namespace kestrin
