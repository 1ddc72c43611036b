/*
 * Serves two tools with one form: stretching the selection and, after SetPasteMode, stretching the
 * clipboard's audio into the editor. Build binds the settings to their controls, and Process turns
 * them into a request for StretchRange or PasteStretched. Either returns a TStretchOutcome, whose
 * result goes to ShowFailure and whose range is selected once the editor's own sample has changed.
 * FPasteMode and FPasteSample carry the choice of tool, so SetPasteMode has to come before
 * ToolCreated and Process.
 */
#include "tools/windows/MEStretchToolForm.h"

#include "audio/formats/AudioClipboard.h"
#include "controls/buttons/QuickBtn.h"
#include "controls/combo/QuickCombo.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "tools/audio/ToolHints.h"
#include "tools/windows/MEPeriodToolForm.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = NarrowFormWidth;
constexpr int BoxWidth = FormWidth;
/// Right of labels a little longer than the other tools'.
constexpr int ControlLeft = SliderLeft + 16;
constexpr int ControlWidth = BoxWidth - ControlLeft - Margin;
constexpr int KnobSize = 44;
// Two knobs share the width that one slider takes, so each gets half of it.
constexpr int KnobColumn = ControlWidth / 2;
constexpr int TimeRows = 6;
constexpr int FormantRows = 5;

/// A knob in the two rows from `row`, in the first or second half of the controls' column, with its label left.
TPlacement KnobPlace(int row, int column) {
    // The first knob starts at the column's left edge and the second ends at its right edge. With
    // a ControlWidth of 200, KnobColumn is 100 and the second knob starts 100 + 100 - 44 = 156
    // pixels in, ending at 200.
    return {ControlLeft + column * KnobColumn + (column ? KnobColumn - KnobSize : 0),
            RowTop(row) + (2 * RowHeight - KnobSize) / 2, KnobSize, KnobSize};
}
TPlacement LabelAt(int row) {
    // Ends one Margin before ControlLeft.
    return RowPlace(row, Margin, ControlLeft - 2 * Margin);
}
TPlacement KnobLabelPlace(int row, int column) {
    // The second label starts 8 pixels after the first knob, the first one stands in the label
    // column. Half a row down puts a label of one row in the middle of the knob's two rows.
    return column ? TPlacement{ControlLeft + KnobSize + 8, RowTop(row) + RowHeight / 2, KnobColumn, RowHeight}
                  : TPlacement{Margin, RowTop(row) + RowHeight / 2, ControlLeft - 2 * Margin, RowHeight};
}

} // namespace

void TMEStretchToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(TString(TStretchSettings::FormName));
    SetCaption(u"Time stretcher / pitch shifter");

    TimePanel = AddBox(u"TimePanel", u"Amount", {Margin, CaptionHeight, BoxWidth, BoxHeight(TimeRows)});
    AddLabel(TimePanel, u"CoarseLabel", u"Pitch coarse", LabelAt(0));
    AddLabel(TimePanel, u"FineLabel", u"fine", LabelAt(1));
    AddLabel(TimePanel, u"MulLabel", u"mul", KnobLabelPlace(2, 0));
    AddLabel(TimePanel, u"TimeMulLabel", u"Time mul", KnobLabelPlace(2, 1));
    AddLabel(TimePanel, u"MethodLabel", u"Method", LabelAt(4));
    PitchCoarseWheel = AddSlider(TimePanel, u"PitchCoarseWheel", RowPlace(0, ControlLeft, ControlWidth), -12, 12, 0,
                                 u"|Pitch shift coarse (semitones)");
    PitchFineWheel = AddSlider(TimePanel, u"PitchFineWheel", RowPlace(1, ControlLeft, ControlWidth), -100, 100, 0,
                               u"|Pitch shift fine (cents)");
    PitchMulWheel =
        AddKnob(TimePanel, u"PitchMulWheel", KnobPlace(2, 0), -20000, 20000, 0, u"|Pitch shift multiplicator");
    TimeMulWheel =
        AddKnob(TimePanel, u"TimeMulWheel", KnobPlace(2, 1), -20000, 20000, 0, u"|Time stretch multiplicator");
    // The list comes from the period cutter's form, so both tools offer the same methods.
    StretchModeSelect = AddCombo(TimePanel, u"StretchModeSelect", ComboPlace(4, ControlLeft, ControlWidth),
                                 StretchMethodList(), u"|Stretching method");
    InsBox = AddCheckBox(TimePanel, u"InsBox", u"Insert", RowPlace(5, Margin, ControlLeft - 2 * Margin));
    InsBox->SetHint(u"|Insert or paste over");
    // Worked out before the label, whose width runs from ControlLeft to half a margin before this
    // field.
    const TPlacement timeField = FieldPlace(5, BoxWidth);
    TimeLabel = AddLabel(TimePanel, u"TimeLabel", u"length",
                         RowPlace(5, ControlLeft, timeField.Left - ControlLeft - Margin / 2));
    TimeEdit = AddEdit(TimePanel, u"TimeEdit", timeField, u"|Time stretch absolute length");

    const int formantTop = BelowFirstBox(TimeRows);
    FormantPanel =
        AddBox(u"FormantPanel", u"Formant preservation", {Margin, formantTop, BoxWidth, BoxHeight(FormantRows)});
    AddLabel(FormantPanel, u"FPCoarseLabel", u"Factor coarse", LabelAt(0));
    AddLabel(FormantPanel, u"FPFineLabel", u"fine", LabelAt(1));
    AddLabel(FormantPanel, u"FPMulLabel", u"mul", KnobLabelPlace(2, 0));
    AddLabel(FormantPanel, u"FPOrderLabel", u"Order", KnobLabelPlace(2, 1));
    FPCoarseWheel = AddSlider(FormantPanel, u"FPCoarseWheel", RowPlace(0, ControlLeft, ControlWidth), -12, 12, 0,
                              u"|Envelope factor coarse (semitones)");
    FPFineWheel = AddSlider(FormantPanel, u"FPFineWheel", RowPlace(1, ControlLeft, ControlWidth), -100, 100, 0,
                            u"|Envelope factor fine (cents)");
    FPMulWheel =
        AddKnob(FormantPanel, u"FPMulWheel", KnobPlace(2, 0), -20000, 20000, 0, u"|Envelope factor multiplicator");
    FPOrderWheel = AddKnob(FormantPanel, u"FPOrderWheel", KnobPlace(2, 1), 8, 512, 128, u"|Envelope order");
    FPOrderWheel->SetOptions({wwSmoothing});
    for (TVectorPanel* box : {TimePanel, FormantPanel}) KeepFolding(box);

    // The last argument is the tag that HintOf receives. Tags 0 to 7 have a hint text; the method
    // list takes 8, for which HintOf returns an empty one.
    Bind(&TStretchSettings::PitchCoarseWheel, PitchCoarseWheel, 0);
    Bind(&TStretchSettings::PitchFineWheel, PitchFineWheel, 1);
    Bind(&TStretchSettings::PitchMulWheel, PitchMulWheel, 2);
    Bind(&TStretchSettings::TimeMulWheel, TimeMulWheel, 3);
    Bind(&TStretchSettings::StretchModeSelect, StretchModeSelect, 8);
    Bind(&TStretchSettings::InsBox, InsBox);
    Bind(&TStretchSettings::FPCoarseWheel, FPCoarseWheel, 4);
    Bind(&TStretchSettings::FPFineWheel, FPFineWheel, 5);
    Bind(&TStretchSettings::FPMulWheel, FPMulWheel, 6);
    Bind(&TStretchSettings::FPOrderWheel, FPOrderWheel, 7);
    Bind(&TStretchSettings::TimeEdit, TimeEdit);

    CopyFromPitchBtn = AddToggle(FormantPanel, u"CopyFromPitchBtn", u"Copy from pitch",
                                 {BoxWidth - Margin - 2 * ButtonWidth, RowTop(4) + 2, 2 * ButtonWidth, ButtonHeight},
                                 u"|Formants move as the pitch does");
    // Made as a toggle but used as a push button: it does not stay down, and it is not bound,
    // because it starts an action and holds no setting.
    CopyFromPitchBtn->SetStayDown(false);
    CopyFromPitchBtn->OnClick = Method<&TMEStretchToolForm::CopyFromPitchBtnClick>(this);
    AddToolButtons();
    SetToolClientSize(FormWidth, formantTop + BoxHeight(FormantRows) + Margin + ButtonHeight + Margin);
}

void TMEStretchToolForm::DoCreate() {
    // The three multiplier knobs have the same range and so share their pauses; the order knob
    // counts from 8 to 512 and gets none here.
    const std::vector<int> pauses(std::begin(TStretchSettings::MultiplicatorPauses),
                                  std::end(TStretchSettings::MultiplicatorPauses));
    for (TVectorWheel* knob : {PitchMulWheel, TimeMulWheel, FPMulWheel}) knob->SetPauses(pauses);
    TMEBaseModalForm::DoCreate();
}

// Has to run after Build, which would set the plain caption and name again.
void TMEStretchToolForm::SetPasteMode(const TWAVSample& editorSample) {
    FPasteMode = true;
    SetCaption(u"Paste stretch");
    SetName(TString(TStretchSettings::PasteFormName));
    auto paste = std::make_unique<TWAVSample>();
    if (ClipboardHasAudio()) LoadSampleFromClipboard(*paste);
    // FPasteSample stays null if the clipboard has no audio or yields no frames. ToolCreated then
    // shows a length of 0 ms and Process reports an empty source, so a sample that is set has at
    // least one frame.
    if (paste->Length() > 0) {
        PrepareReplacement(*paste, editorSample.SampleRate());
        FPasteSample = std::move(paste);
    }
}

void TMEStretchToolForm::ToolCreated() {
    // Insert or paste over is a choice for a paste only; the box stays bound either way.
    InsBox->SetVisible(FPasteMode);
    TSampleEditor& mode = *Editor()->SampleEditor();
    int start = 0, end = 0;
    mode.GetSelection(start, end);
    // The end frame belongs to the selection, hence the + 1: frames 0 to 44099 at 44100 Hz make
    // 1000 ms.
    double ms = (end - start + 1) * 1000.0 / mode.Sample().SampleRate();
    // A paste stretches the clipboard's audio, so its length counts here and not the selection's,
    // at its own sample rate.
    if (FPasteMode) ms = FPasteSample ? FPasteSample->Length() * 1000.0 / FPasteSample->SampleRate() : 0;
    TimeLabel->SetCaption(u"length " + TString(NarrowSpace) + u"(" + IntToStr(Round64(ms)) + u"ms)");
}

void TMEStretchToolForm::SettingsChanged(const TStretchSettings& settings) {
    const bool formants = settings.PreservesFormants();
    // Children of another type cannot be shown disabled and are passed over. With formants
    // preserved the same loop brings the normal look back.
    for (int i = 0; i < FormantPanel->ControlCount(); ++i)
        if (auto* control = dynamic_cast<TQuickGraphicControl*>(FormantPanel->Controls(i)))
            control->SetShowDisabled(!formants);
}

void TMEStretchToolForm::CopyFromPitchBtnClick(TObject*) {
    // Goes through a settings object, so that the rule for the copy stays in TStretchSettings and
    // the controls only show its outcome.
    TStretchSettings settings = ReadSettings();
    settings.CopyPitchToFormants();
    ShowSettings(settings);
}

void TMEStretchToolForm::Process(TWAVSample& sample, int start, int end, const TStretchSettings& settings,
                                 bool editorSample) {
    TSampleEditor& mode = *Editor()->SampleEditor();
    // Only the edit of the editor's own sample is faded; a preview is not.
    const bool fade = editorSample && ClickFreeOn();
    TStretchOutcome outcome;
    if (FPasteMode) {
        // Leaves before the sample is touched.
        if (!FPasteSample) return ShowFailure(StretchResultText(TStretchResult::EmptySource));
        // The request is made at the higher of the two rates: 44100 Hz in the editor and 48000 Hz
        // on the clipboard give 48000.
        const double rate = std::max(FPasteSample->SampleRate(), sample.SampleRate());
        const TRescaledRange range = RescaleRange(sample, start, end, rate);
        // The selection's length counted at that rate, so one second comes to about 48000 frames
        // in the same example. Without a selection there is nothing to fill, and 0 is passed.
        const int64_t fill = Editor()->Document.Selection().Exists() ? range.End - range.Start + 1 : 0;
        outcome = PasteStretched(sample, start, end, *FPasteSample,
                                 settings.Request(rate, FPasteSample->Length(), fill, fade));
    } else {
        int selStart = start, selEnd = end;
        // A preview's start and end belong to the sample it was handed, but the request needs the
        // length of the real selection. So that is fetched from the editor, and the preview is
        // stretched by the same amount as the final edit.
        if (!editorSample) mode.GetSelection(selStart, selEnd);
        // One operand is widened before the subtraction, so the length is computed in 64 bits. The
        // 0 is the fill length, which matters to a paste only.
        outcome = StretchRange(sample, start, end,
                               settings.Request(sample.SampleRate(), int64_t{selEnd} - selStart + 1, 0, fade));
    }
    ShowFailure(StretchResultText(outcome.Result));
    // A preview or a failed stretch leaves the selection alone. After a paste, an End below Start
    // means an empty block; it is not selected directly but goes to SelectNewRange.
    if (!editorSample || outcome.Result != TStretchResult::Done) return;
    // The new block is selected where there was a selection, and always after a paste, which brings audio of its own.
    if (FPasteMode && outcome.End >= outcome.Start)
        mode.SelectFrames(outcome.Start, outcome.End);
    else
        SelectNewRange(outcome.Start, outcome.End);
}

TString TMEStretchToolForm::HintOf(const TStretchSettings& settings, int tag) const {
    return tag < 8 ? StretchHint(settings, tag) : TString();
}

} // namespace kestrin
