/*
 * Retunes the loop of the editor's sample in place while the dialog is open and the owner plays
 * it. ToolCreated remembers the selection, makes the tuner for the selected range and starts
 * playback; until then SettingsChanged and ApplyTool do nothing. Each later change goes through
 * the timer to ApplyTool, which restores the sample and the selection before it tunes again, so
 * changes do not pile up. EndTool stops the timer and the playback before the base form finishes.
 */
#include "tools/windows/MELoopToolForm.h"

#include "base/windows/QuickTimer.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "tools/audio/ToolHints.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = NarrowFormWidth;
constexpr int BoxWidth = FormWidth;

/// The note symbol of the caption font.
constexpr char16_t NoteGlyph = u'\xE409';

} // namespace

TString NoteNameOf(int note) {
    static constexpr std::u16string_view Names[] = {u"C",  u"C#", u"D",  u"D#", u"E",  u"F",
                                                    u"F#", u"G",  u"G#", u"A",  u"A#", u"B"};
    const int n = note + 1200; // Above 0 for every note a sample can have, so that % and / floor.
    // The 1200 added above is 100 octaves, taken off again here. For 60, n is 1260: the remainder
    // 0 gives "C" and 105 - 100 gives 5. For -1, n is 1199: the remainder 11 gives "B" and 99 -
    // 100 gives -1, where plain division of -1 would have given octave 0 and a negative index.
    return TString(Names[n % 12]) + IntToStr(n / 12 - 100);
}

void TMELoopToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(TString(TLoopTunerSettings::FormName));
    SetCaption(u"Loop tuner");
    UpdateTimer = AddUpdateTimer();

    CFPanel = AddBox(u"CFPanel", u"Crossfade", {Margin, CaptionHeight, BoxWidth, BoxHeight(3)});
    AddLabel(CFPanel, u"CFLabel", u"Length", LabelPlace(0));
    AddLabel(CFPanel, u"TensionLabel", u"tension", LabelPlace(1));
    AddLabel(CFPanel, u"SnapLabel", u"snap", LabelPlace(2));
    CFWheel =
        AddSlider(CFPanel, u"CFWheel", RowPlace(0, SliderLeft, NarrowSliderWidth), 0, 5000, 2500, u"|Crossfade length");
    TensionWheel = AddSlider(CFPanel, u"TensionWheel", RowPlace(1, SliderLeft, NarrowSliderWidth), 0, 1000, 250,
                             u"|Crossfade tension");
    SnapWheel = AddSlider(CFPanel, u"SnapWheel", RowPlace(2, SliderLeft, NarrowSliderWidth), 1, 7, 5,
                          u"|^^See middle note^Period snap");

    const int blurTop = BelowFirstBox(3);
    BlurPanel = AddBox(u"BlurPanel", u"Blur", {Margin, blurTop, BoxWidth, BoxHeight(3)});
    AddLabel(BlurPanel, u"OrderLabel", u"Order", LabelPlace(0));
    AddLabel(BlurPanel, u"ScaleLabel", u"scale", LabelPlace(1));
    AddLabel(BlurPanel, u"AmpLabel", u"amp", LabelPlace(2));
    BlurOrderWheel =
        AddSlider(BlurPanel, u"BlurOrderWheel", RowPlace(0, SliderLeft, NarrowSliderWidth), 1, 25, 5, u"|Blur order");
    BlurWheel =
        AddSlider(BlurPanel, u"BlurWheel", RowPlace(1, SliderLeft, NarrowSliderWidth), -1000, 1000, 0, u"|Blur scale");
    AmpWheel =
        AddSlider(BlurPanel, u"AmpWheel", RowPlace(2, SliderLeft, NarrowSliderWidth), 64, 192, 128, u"|Blur gain");
    for (TVectorSlider* slider : {CFWheel, TensionWheel, SnapWheel, BlurOrderWheel}) slider->SetOptions({wwSmoothing});
    for (TVectorPanel* box : {CFPanel, BlurPanel}) KeepFolding(box);

    Bind(&TLoopTunerSettings::CFWheel, CFWheel, 0);
    Bind(&TLoopTunerSettings::TensionWheel, TensionWheel, 0);
    Bind(&TLoopTunerSettings::SnapWheel, SnapWheel, 1);
    Bind(&TLoopTunerSettings::BlurOrderWheel, BlurOrderWheel, 2);
    Bind(&TLoopTunerSettings::BlurWheel, BlurWheel, 3);
    Bind(&TLoopTunerSettings::AmpWheel, AmpWheel, 4);
    // The form's own positions, until settings load; Reset goes to the defaults.
    BlurOrderWheel->SetValue(1);
    BlurWheel->SetValue(-250);
    AddToolButtons(false);
    SetToolClientSize(FormWidth, blurTop + BoxHeight(3) + Margin + ButtonHeight + Margin);
}

// Needs an editor that is in sample mode, since both are used here without a check.
void TMELoopToolForm::ToolCreated() {
    TSampleEditor& mode = *Editor()->SampleEditor();
    TWAVSample& sample = mode.Sample();
    SetCaption(u"Loop tuner - " + TString(1, NoteGlyph) + NoteNameOf(sample.RootNote()));
    // Kept because ApplyTool moves the selection to the tuned loop and has to put this one back
    // before each run.
    FSelection = Editor()->Document.Selection();
    int start = 0, end = 0;
    mode.GetSelection(start, end);
    FTuner = std::make_unique<TLoopTuner>(sample, start, end);
    const int loopStart = sample.HasLoop() ? sample.Loop().Start : start;
    const int loopEnd = sample.HasLoop() ? sample.Loop().End : end;
    // The end is the last frame inside the loop, so one is added to show that frame whole: a loop
    // from 100 to 199 is zoomed from the time of frame 100 to that of frame 200.
    Editor()->View.ZoomTo(mode.FramesToTime(loopStart), mode.FramesToTime(loopEnd + 1.0));
    // The owner plays the loop while it is being tuned, so that every turn of a knob is heard.
    const TEditorDocument& document = Editor()->Document;
    document.DoEvent(erBeginTuning);
    document.DoEvent(erSetPlaying, 0, 1);
    document.DoEvent(erSetLooping, 0, 1);
}

void TMELoopToolForm::ApplyTool(bool process, bool saveUndo) {
    if (!FTuner || !Editor() || !Editor()->SampleEditor()) return;
    UpdateTimer->SetEnabled(false);
    TEditorCore& editor = *Editor();
    TSampleEditor& mode = *editor.SampleEditor();
    const TEditScope edit(editor.Document, SampleEditFlags, false);
    // Has to come before SaveSampleUndo below, or the undo step would hold a sample that is
    // already tuned. With process false, this is all that happens to the sample, which is how a
    // cancel gets the original back.
    FTuner->Restore();
    if (FSelection.Exists()) editor.View.SetSelection(FSelection.Start, FSelection.End);
    // Without its undo step the tool leaves the sample untuned.
    if (saveUndo && !editor.Undo.SaveSampleUndo(UndoName())) process = false;
    if (process) {
        const TLoopTuning tuning = FTuner->Retune(ReadSettings());
        // A negative start means there is no loop to select, and the selection restored above
        // stays. The end is again the last frame, hence the added one.
        if (tuning.LoopStart >= 0)
            editor.View.SetSelection(mode.FramesToTime(tuning.LoopStart), mode.FramesToTime(tuning.LoopEnd + 1.0));
    }
    // Also reached when nothing was tuned, because Restore may have changed the sample.
    mode.SampleChanged();
}

// Controls can change while the form is being set up, before there is a tuner; such changes are
// dropped. The argument is not needed, as ApplyTool reads the settings itself when it runs.
void TMELoopToolForm::SettingsChanged(const TLoopTunerSettings&) {
    if (FTuner) ScheduleApply(*UpdateTimer, false);
}

void TMELoopToolForm::EndTool() {
    UpdateTimer->SetEnabled(false);
    // However the tool closes, the loop that played while it was tuned stops; an editor that went has no owner left.
    if (FTuner && Editor()) Editor()->Document.DoEvent(erSetPlaying, 0, 0);
    TSampleToolForm::EndTool();
}

TString TMELoopToolForm::HintOf(const TLoopTunerSettings& settings, int tag) const {
    return LoopTunerHint(settings, tag);
}

} // namespace kestrin
