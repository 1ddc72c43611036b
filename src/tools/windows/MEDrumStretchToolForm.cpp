/*
 * Lays out the drum stretching dialog, gives it its material and hands each run to `StretchDrums`.
 * The mode is set first: it names the form and, for the two replace modes, loads a clip from the
 * clipboard or a file into `FReplacement`. Once the editor is attached, the selection and that
 * clip decide the length, the tempo and the slicing that are shown. Bound controls travel through
 * the settings, while auto-slicing is read from its check box at each run. A replace mode without
 * a clip reports an empty source instead of running.
 */
#include "tools/windows/MEDrumStretchToolForm.h"

#include "audio/formats/AudioClipboard.h"
#include "audio/formats/SampleLoader.h"
#include "controls/combo/QuickCombo.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "tools/audio/ToolHints.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = NarrowFormWidth;
constexpr int BoxWidth = FormWidth;
constexpr int ControlWidth = BoxWidth - SliderLeft - Margin;
constexpr int KnobSize = 44;
// Two sliders, two rows for the knobs, one for the check boxes and two for the fields make seven.
// A row added in `Build` must be counted here, as the boxes below are placed from this number.
constexpr int TimeRows = 7;
constexpr int FillingRows = 3;
// One row for the list, one for the knobs' labels and two for the knobs themselves.
constexpr int TailRows = 4;

TPlacement ListPlace(int row) {
    return ComboPlace(row, SliderLeft, ControlWidth);
}

/// A knob in the two rows from `row`, at the left or the right of the controls' column.
TPlacement KnobPlace(int row, bool right) {
    // The knob is centred in the height of two rows: with rows of 24 pixels it would start (48 -
    // 44) / 2 = 2 pixels below the top of the first.
    return {right ? BoxWidth - Margin - KnobSize : SliderLeft, RowTop(row) + (2 * RowHeight - KnobSize) / 2, KnobSize,
            KnobSize};
}

/// One of three columns of knobs across the box, with its label above.
constexpr int ThirdWidth = (BoxWidth - 2 * Margin) / 3;
// The integer division in `ThirdWidth` can leave up to two pixels free at the right of the last
// column.
TPlacement ThirdPlace(int column, int row, int height) {
    return {Margin + column * ThirdWidth, RowTop(row), ThirdWidth, height};
}

// The value is rounded to a whole number, so "length", 1499.6 and "ms" give a text ending in
// "(1500ms)".
TString LengthText(TStringView name, double value, TStringView unit) {
    return TString(name) + u" " + TString(NarrowSpace) + u"(" + IntToStr(Round64(value)) + TString(unit) + u")";
}

} // namespace

void TMEDrumStretchToolForm::Build() {
    TMEBaseModalForm::Build();
    // The plain stretch's name stands until `SetMode` puts in the one of its mode.
    SetName(TString(TDrumStretchSettings::FormNames[0]));
    SetCaption(u"Drum(loop) stretcher");

    TimePanel = AddBox(u"TimePanel", u"Amount", {Margin, CaptionHeight, BoxWidth, BoxHeight(TimeRows)});
    AddLabel(TimePanel, u"CoarseLabel", u"Pitch coarse", LabelPlace(0));
    AddLabel(TimePanel, u"FineLabel", u"fine", LabelPlace(1));
    // Half a row down, the label is level with the middle of a knob that takes rows 2 and 3.
    AddLabel(TimePanel, u"MulLabel", u"mul", {Margin, RowTop(2) + RowHeight / 2, LabelWidth - Margin, RowHeight});
    AddLabel(TimePanel, u"TimeMulLabel", u"Time mul",
             {SliderLeft + KnobSize + 12, RowTop(2) + RowHeight / 2, ControlWidth / 2, RowHeight});
    PitchCoarseWheel = AddSlider(TimePanel, u"PitchCoarseWheel", RowPlace(0, SliderLeft, ControlWidth), -12, 12, 0,
                                 u"|Pitch shift coarse (semitones)");
    PitchFineWheel = AddSlider(TimePanel, u"PitchFineWheel", RowPlace(1, SliderLeft, ControlWidth), -100, 100, 0,
                               u"|Pitch shift fine (cents)");
    PitchMulWheel =
        AddKnob(TimePanel, u"PitchMulWheel", KnobPlace(2, false), -20000, 20000, 0, u"|Pitch shift multiplicator");
    TimeMulWheel =
        AddKnob(TimePanel, u"TimeMulWheel", KnobPlace(2, true), -20000, 20000, 0, u"|Time stretch multiplicator");
    InsBox = AddCheckBox(TimePanel, u"InsBox", u"Insert tails", RowPlace(4, Margin, ControlWidth / 2 + LabelWidth));
    AutoSliceBox = AddCheckBox(TimePanel, u"AutoSliceBox", u"Auto-slice",
                               RowPlace(4, SliderLeft + ControlWidth / 2, ControlWidth / 2));
    AutoSliceBox->SetHint(u"|Slice up before stretching");
    // The labels start one margin in and end one margin before the fields, hence the two margins
    // taken off the fields' left edge.
    const int labelWidth = FieldPlace(5, BoxWidth).Left - 2 * Margin;
    TimeLabel = AddLabel(TimePanel, u"TimeLabel", u"length", RowPlace(5, Margin, labelWidth));
    TimeEdit = AddEdit(TimePanel, u"TimeEdit", FieldPlace(5, BoxWidth), u"|Time stretch absolute length");
    TempoLabel = AddLabel(TimePanel, u"TempoLabel", u"tempo", RowPlace(6, Margin, labelWidth));
    TempoEdit = AddEdit(TimePanel, u"TempoEdit", FieldPlace(6, BoxWidth), u"|Target tempo");

    const int fillingTop = BelowFirstBox(TimeRows);
    FillingPanel = AddBox(u"FillingPanel", u"Filling", {Margin, fillingTop, BoxWidth, BoxHeight(FillingRows)});
    AddLabel(FillingPanel, u"FillLabel", u"Method", LabelPlace(0));
    FillModeSelect = AddCombo(FillingPanel, u"FillModeSelect", ListPlace(0), ListItems(TDrumStretchSettings::FillItems),
                              u"|Filling method");
    BlurBox = AddCheckBox(FillingPanel, u"BlurBox", u"Blur", RowPlace(1, SliderLeft, ControlWidth / 2));
    LoopBox =
        AddCheckBox(FillingPanel, u"LoopBox", u"Loop", RowPlace(1, SliderLeft + ControlWidth / 2, ControlWidth / 2));
    RandBox = AddCheckBox(FillingPanel, u"RandBox", u"Random presence", RowPlace(2, SliderLeft, ControlWidth));
    BlurBox->OnClick = [this](TObject*) { BlurBoxClick(); };

    const int tailTop = fillingTop + BoxHeight(FillingRows) + Margin;
    TailPanel = AddBox(u"TailPanel", u"Tail envelope", {Margin, tailTop, BoxWidth, BoxHeight(TailRows)});
    AddLabel(TailPanel, u"EnvLabel", u"Method", LabelPlace(0));
    EnvModeSelect = AddCombo(TailPanel, u"EnvModeSelect", ListPlace(0), ListItems(TDrumStretchSettings::EnvelopeItems),
                             u"|Envelope method");
    // These arrays and `ranges` run in parallel: an entry added or moved in one must be matched in
    // the others and in the loop's count.
    const std::u16string_view knobLabels[] = {u"Transient", u"Tail slope", u"smoothing"};
    TVectorWheel** knobs[] = {&TransWheel, &TailSlopeWheel, &TailSmoothWheel};
    const std::u16string_view knobNames[] = {u"TransWheel", u"TailSlopeWheel", u"TailSmoothWheel"};
    const std::u16string_view knobHints[] = {u"|Transient detection factor", u"|Tail slope adjustment",
                                             u"|Tail slope smoothing"};
    // Lowest, highest and starting value of each knob: the smoothing runs from 50 to 2000 and
    // starts at 250.
    const int ranges[][3] = {{0, 1000, 700}, {0, 2000, 1000}, {50, 2000, 250}};
    for (int i = 0; i < 3; ++i) {
        // Cutting the five letters of "Wheel" turns "TransWheel" into "TransLabel", so the names
        // in `knobNames` must end in that word.
        TQuickLabel* label = AddLabel(TailPanel, TString(knobNames[i]).substr(0, knobNames[i].size() - 5) + u"Label",
                                      TString(knobLabels[i]), ThirdPlace(i, 1, RowHeight));
        label->SetAlignment(taCenter);
        const TPlacement column = ThirdPlace(i, 2, KnobSize);
        *knobs[i] = AddKnob(TailPanel, TString(knobNames[i]),
                            {column.Left + (ThirdWidth - KnobSize) / 2, column.Top, KnobSize, KnobSize}, ranges[i][0],
                            ranges[i][1], ranges[i][2], TString(knobHints[i]));
        (*knobs[i])->SetOptions({wwSmoothing});
    }
    for (TVectorPanel* box : {TimePanel, FillingPanel, TailPanel}) KeepFolding(box);

    // The number is the tag by which `HintOf` tells the controls apart; both lists use 9, for
    // which it gives no text. `AutoSliceBox` has no binding, which is why `Process` copies its
    // state into the settings itself.
    Bind(&TDrumStretchSettings::EnvModeSelect, EnvModeSelect, 9);
    Bind(&TDrumStretchSettings::PitchCoarseWheel, PitchCoarseWheel, 0);
    Bind(&TDrumStretchSettings::PitchFineWheel, PitchFineWheel, 1);
    Bind(&TDrumStretchSettings::PitchMulWheel, PitchMulWheel, 2);
    Bind(&TDrumStretchSettings::TimeMulWheel, TimeMulWheel, 3);
    Bind(&TDrumStretchSettings::InsBox, InsBox);
    Bind(&TDrumStretchSettings::FillModeSelect, FillModeSelect, 9);
    Bind(&TDrumStretchSettings::BlurBox, BlurBox);
    Bind(&TDrumStretchSettings::RandBox, RandBox);
    Bind(&TDrumStretchSettings::LoopBox, LoopBox);
    Bind(&TDrumStretchSettings::TransWheel, TransWheel, 4);
    Bind(&TDrumStretchSettings::TailSlopeWheel, TailSlopeWheel, 5);
    Bind(&TDrumStretchSettings::TailSmoothWheel, TailSmoothWheel, 6);
    Bind(&TDrumStretchSettings::TimeEdit, TimeEdit);
    Bind(&TDrumStretchSettings::TempoEdit, TempoEdit);
    AddToolButtons();
    SetToolClientSize(FormWidth, tailTop + BoxHeight(TailRows) + Margin + ButtonHeight + Margin);
}

void TMEDrumStretchToolForm::DoCreate() {
    const std::vector<int> pauses(std::begin(TDrumStretchSettings::MultiplicatorPauses),
                                  std::end(TDrumStretchSettings::MultiplicatorPauses));
    for (TVectorWheel* knob : {PitchMulWheel, TimeMulWheel}) knob->SetPauses(pauses);
    TMEBaseModalForm::DoCreate();
}

void TMEDrumStretchToolForm::SetMode(TDrumMode mode, const TWAVSample& editorSample, const TString& fileName) {
    FMode = mode;
    // `FormNames` and `UndoNames` are indexed by the mode's number, so their order must follow
    // `TDrumMode`.
    SetName(TString(TDrumStretchSettings::FormNames[int(mode)]));
    if (mode == TDrumMode::Stretch) return;
    SetCaption(mode == TDrumMode::PasteReplace ? u"Paste replace drum" : u"Drop replace drum");
    // Kept local until it has frames and is in memory. After an empty clipboard, an empty file
    // name or a failed load `FReplacement` is not set, and `MissingInput` reports the empty
    // source.
    auto replacement = std::make_unique<TWAVSample>();
    if (mode == TDrumMode::PasteReplace) {
        if (ClipboardHasAudio()) LoadSampleFromClipboard(*replacement);
    } else if (!fileName.empty()) {
        LoadSampleFile(*replacement, fileName);
    }
    if (replacement->Length() > 0 && replacement->LoadIntoMemory()) {
        PrepareReplacement(*replacement, editorSample.SampleRate());
        FReplacement = std::move(replacement);
    }
}

void TMEDrumStretchToolForm::ToolCreated() {
    TSampleEditor& mode = *Editor()->SampleEditor();
    const TWAVSample& sample = mode.Sample();
    int start = 0, end = 0;
    mode.GetSelection(start, end);
    FWhole = WholeSampleSelected();
    // The tempo belongs to the sample as a whole, so a partial selection hides it, as does a tempo
    // of 0.
    const bool tempo = FWhole && sample.Tempo() != 0;
    TempoLabel->SetVisible(tempo);
    TempoEdit->SetVisible(tempo);
    if (tempo) TempoLabel->SetCaption(LengthText(u"tempo", sample.Tempo(), u"BPM"));
    const TWAVSample& material = FReplacement ? *FReplacement : sample;
    // `end` is itself selected, so frames 0 to 44099 at 44100 Hz count as 44100 and last 1000 ms.
    // The factor is a double because an int product would overflow beyond 2147483 frames.
    const double ms = (FReplacement ? FReplacement->Length() : end - start + 1) * 1000.0 / material.SampleRate();
    TimeLabel->SetCaption(LengthText(u"length", ms, u"ms"));
    AutoSliceBox->SetChecked(TDrumStretchSettings::AutoSlicesByDefault(material, ms));
}

void TMEDrumStretchToolForm::BlurBoxClick() {
    // The random presence varies the blur, so it shows disabled without one.
    RandBox->SetEnabled(BlurBox->Checked());
}

void TMEDrumStretchToolForm::SettingsChanged(const TDrumStretchSettings& settings) {
    BlurBoxClick();
    // A new envelope method sets the filling that goes with it.
    if (FEnvMode == settings.EnvModeSelect) return;
    // A mode of -1 means that no settings have come through yet. The first call only records the
    // method, which keeps the filling that was loaded along with it.
    const bool first = FEnvMode < 0;
    // Recorded before `ShowSettings`, so that a call which that may cause back into this method
    // finds nothing new and returns.
    FEnvMode = settings.EnvModeSelect;
    if (first) return;
    TDrumStretchSettings follows = settings;
    follows.EnvelopeModeChanged();
    if (follows != settings) ShowSettings(follows);
}

void TMEDrumStretchToolForm::Process(TWAVSample& sample, int start, int end, const TDrumStretchSettings& settings,
                                     bool editorSample) {
    TSampleEditor& mode = *Editor()->SampleEditor();
    TDrumStretchSettings run = settings;
    run.AutoSliceBox = AutoSliceBox->Checked();
    int selStart = start, selEnd = end;
    const bool selected = mode.GetSelection(selStart, selEnd);
    // A run on a preview copy still refers to the editor's selection: with frames 5000 to 24999
    // selected, the reference is 20000 frames however short the copy is. The 64-bit operands keep
    // the subtraction and the added 1 from overflowing.
    const TDrumContext context{.Whole = FWhole,
                               .HasSelection = selected,
                               .ReferenceFrames =
                                   editorSample ? int64_t{end} - start + 1 : int64_t{selEnd} - selStart + 1};
    if (FMode != TDrumMode::Stretch && !FReplacement)
        return ShowFailure(StretchResultText(TStretchResult::EmptySource));
    const TStretchOutcome outcome = StretchDrums(sample, start, end, run, FReplacement.get(), context);
    ShowFailure(StretchResultText(outcome.Result));
    // The stretched material can end elsewhere than the old selection did, so the range reported
    // by the outcome is selected. A preview leaves the selection alone, and a plain stretch
    // without a selection does not create one.
    if (editorSample && outcome.Result == TStretchResult::Done && (selected || FReplacement))
        mode.SelectFrames(outcome.Start, outcome.End);
}

TString TMEDrumStretchToolForm::HintOf(const TDrumStretchSettings& settings, int tag) const {
    return tag < 9 ? DrumStretchHint(settings, tag) : TString();
}

} // namespace kestrin
