/*
 * Asks for the options of a compressed save in a modal dialog and returns them as a TExportChoice.
 * AskExportOptions picks the form for the kind, initializes it and lets RunOptions show it and
 * read it only when it was accepted. TMEOggOptionsForm serves three formats: Build sets it up for
 * Ogg, and InitForEditor changes the name, texts and slider range for the other two. The name also
 * chooses the settings section, so it has to be final before the settings load.
 */
#include "tools/windows/MEOggOptionsForm.h"

#include "controls/combo/QuickCombo.h"
#include "controls/panels/VectorPanel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "editor/SampleEditor.h"
#include "editor/windows/SettingsSaver.h"
#include "tools/envelope/ToolControls.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = NarrowFormWidth;
constexpr int BoxWidth = FormWidth - 2 * Margin;
// "Compression level" needs a wider label than the other tools' rows.
constexpr int WideLabelWidth = 120;
constexpr int WideSliderLeft = Margin + WideLabelWidth;
constexpr int ValueWidth = 64;
// What is left of the box after the label, the value column and the margins around them. With a
// Margin of 8 and a BoxWidth of 400, the slider starts at 128 and is 400 - 128 - 8 - 64 - 8 = 192
// wide; the value starts at 328 and ends at 392, one margin before the edge.
constexpr int SliderWidth = BoxWidth - WideSliderLeft - Margin - ValueWidth - Margin;
constexpr int ValueLeft = WideSliderLeft + SliderWidth + Margin;

// The WavPack slider turns from red to blue where it becomes lossless.
constexpr TColor LossyFill{0x0000FF}, LossyFillPressed{0x4080FF};
// The bytes run blue, green, red from the highest down: 0x0000FF is pure red, and 0xFFCC4E has its
// full byte in blue.
constexpr TColor LosslessFill{0xFFCC4E}, LosslessFillPressed{0xDEA840};

int FormHeight(int rows) {
    return BelowFirstBox(rows) + ButtonHeight + Margin;
}

TQuickLabel* RightAligned(TQuickLabel* label) {
    label->SetAlignment(taRightJustify);
    return label;
}

// The label starts at Margin and ends at WideLabelWidth, which leaves one margin free before
// WideSliderLeft.
constexpr TPlacement WideLabelPlace(int row) {
    return RowPlace(row, Margin, WideLabelWidth - Margin);
}

/// A quality runs from its lowest end, so the slider fills from there.
void FillFromMin(TVectorSlider& slider) {
    // Changes a copy of the current set, so the slider's other options survive when the whole set
    // is written back.
    TWheelOptions options = slider.Options();
    options.Exclude(wwCentered);
    slider.SetOptions(options);
    slider.SetRulerStyle(VSRU_RulerIn);
}

} // namespace

// Both forms call this from EndTool. Without an editor, or with one that is not in sample mode,
// there is no preview to stop.
void StopPreview(TMEBaseModalForm& form) {
    if (TSampleEditor* mode = form.Editor() ? form.Editor()->SampleEditor() : nullptr) mode->PlayPreview(nullptr);
}

void TMEOggOptionsForm::Build() {
    TMEBaseModalForm::Build();
    SetName(TString(ExportModes[emOgg].FormName));
    SetCaption(TString(ExportModes[emOgg].Caption));
    SetToolClientSize(FormWidth, FormHeight(2));

    OptionsBox = AddBox(u"OptionsBox", u"Options", {Margin, CaptionHeight, BoxWidth, BoxHeight(2)});
    BitrateCaptionLabel = AddLabel(OptionsBox, u"BitrateCaptionLabel", u"Quality", WideLabelPlace(0));
    BitrateWheel =
        AddSlider(OptionsBox, u"BitrateWheel", RowPlace(0, WideSliderLeft, SliderWidth), 0, 10000, 5000, u"|Quality");
    FillFromMin(*BitrateWheel);
    BitrateWheel->SetRulerBigSteps(1);
    BitrateWheel->OnChange = Method<&TMEOggOptionsForm::BitrateWheelChange>(this);
    BitrateLabel = RightAligned(AddLabel(OptionsBox, u"BitrateLabel", u"", RowPlace(0, ValueLeft, ValueWidth)));
    BitDepthLabel = AddLabel(OptionsBox, u"BitDepthLabel", u"Bit depth", WideLabelPlace(1));
    BitDepthBox =
        AddCombo(OptionsBox, u"BitDepthBox", {WideSliderLeft, RowTop(1) + 2, SliderWidth + ValueWidth, RowHeight - 4},
                 {TString(ExportBitDepths[0]), TString(ExportBitDepths[1])}, u"|Bit depth");

    OkBtn = AddActionButton(u"OkBtn", u"Accept", AcceptTag);
}

void TMEOggOptionsForm::InitForEditor(TEditorCore& editor, TExportMode mode) {
    SetEditor(editor);
    // Set before anything below runs, because the layout, the value text and the slider's color
    // all depend on it.
    FMode = mode;
    const TExportModeInfo& info = ExportModes[mode];
    BitrateCaptionLabel->SetCaption(TString(info.Label));
    if (mode != emOgg) {
        // Ogg keeps what Build gave it. For the others the name must change before
        // LoadSaveSettings, or their values would be read from Ogg's section and land on a slider
        // with another range.
        SetName(TString(info.FormName));
        SetCaption(TString(info.Caption));
        BitrateWheel->SetMin(info.Min);
        BitrateWheel->SetMax(info.Max);
        BitrateWheel->SetRulerDivisions(1, info.Max - info.Min);
        BitrateWheel->AddRulerStep(info.Max - 1, -1);
        BitrateWheel->SetMoveSpeed(1);
        BitrateWheel->SetDefaultValue(info.Default);
        BitrateWheel->SetValueEx(info.Default, false);
        BitrateWheel->SetOptions(BitrateWheel->Options() | wwTweakSmoothing);
    }
    UpdateLayout();
    LoadSaveSettings(false);
    // Called by hand so that the value text and the color are right even if loading left the
    // slider where it was.
    BitrateWheelChange(nullptr);
}

// Formats without a choice of bit depth lose the second row, and the box and the form shrink
// together, so no gap is left above the button.
void TMEOggOptionsForm::UpdateLayout() {
    const bool bitDepth = ExportModes[FMode].BitDepth;
    BitDepthBox->SetVisible(bitDepth);
    BitDepthLabel->SetVisible(bitDepth);
    const int rows = bitDepth ? 2 : 1;
    OptionsBox->SetHeight(BoxHeight(rows));
    SetToolClientSize(FormWidth, FormHeight(rows));
}

float TMEOggOptionsForm::GetQuality() const {
    return ExportQuality(FMode, BitrateWheel->Value());
}

// Passes on the index in the list that Build filled from ExportBitDepths. The index is read even
// while the box is hidden, and the mode goes along with it.
int TMEOggOptionsForm::GetBitDepth() const {
    return ExportBitDepth(FMode, BitDepthBox->GetItemIndex());
}

// The sender is not used, so InitForEditor can pass null. Only WavPack recolors the slider; the
// fill and its pressed shade change together, so that the color also holds during a drag.
void TMEOggOptionsForm::BitrateWheelChange(TObject*) {
    BitrateLabel->SetCaption(ExportValueText(FMode, BitrateWheel->Value()));
    if (FMode != emWavPack) return;
    const bool lossless = ExportIsLossless(FMode, BitrateWheel->Value());
    BitrateWheel->SetColorByIndex(scFill, lossless ? LosslessFill : LossyFill);
    BitrateWheel->SetColorByIndex(scFillPressed, lossless ? LosslessFillPressed : LossyFillPressed);
}

// Name() differs by format, so the same two controls are kept separately for each. The bit depth
// is included even where its row is hidden.
void TMEOggOptionsForm::LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) {
    SaveLoadControls({BitrateWheel, BitDepthBox}, ini, ToolSettingsSection(Name()), save);
}

void TMEMP3OptionsForm::Build() {
    TMEBaseModalForm::Build();
    SetName(TString(MP3Export::FormName));
    SetCaption(u"MP3 export");
    SetToolClientSize(FormWidth, FormHeight(1));

    OptionsBox = AddBox(u"OptionsBox", u"Options", {Margin, CaptionHeight, BoxWidth, BoxHeight(1)});
    BitrateLabel2 = AddLabel(OptionsBox, u"BitrateLabel2", u"Bitrate", WideLabelPlace(0));
    BitrateWheel = AddSlider(OptionsBox, u"BitrateWheel", RowPlace(0, WideSliderLeft, SliderWidth),
                             MP3Export::MinBitrate, MP3Export::MaxBitrate, MP3Export::DefaultBitrate, u"|Bitrate");
    FillFromMin(*BitrateWheel);
    BitrateWheel->OnChange = Method<&TMEMP3OptionsForm::BitrateWheelChange>(this);
    BitrateLabel = RightAligned(AddLabel(OptionsBox, u"BitrateLabel", u"", RowPlace(0, ValueLeft, ValueWidth)));

    OkBtn = AddActionButton(u"OkBtn", u"Accept", AcceptTag);
}

// Uses BitrateWheel directly, so Build must have run before it.
void TMEMP3OptionsForm::DoCreate() {
    // The standard rates are detents; the two ends stay reachable.
    BitrateWheel->AddRulerSteps(
        std::vector<int>(MP3Export::StandardBitrates.begin(), MP3Export::StandardBitrates.end()), 1);
    BitrateWheel->AddRulerSteps({MP3Export::MinBitrate, MP3Export::MaxBitrate}, -1);
    BitrateWheel->PausesFromRuler(1000);
    TMEBaseModalForm::DoCreate();
}

void TMEMP3OptionsForm::InitForEditor(TEditorCore& editor) {
    SetEditor(editor);
    // The frame's metrics, applied once the form is made, change its size: it takes its own again, as the Ogg
    // family's forms do when they lay out their rows.
    SetToolClientSize(FormWidth, FormHeight(1));
    LoadSaveSettings(false);
    // Shows the bit rate even when loading did not move the slider.
    BitrateWheelChange(nullptr);
}

int TMEMP3OptionsForm::GetBitrate() const {
    return BitrateWheel->Value();
}

void TMEMP3OptionsForm::BitrateWheelChange(TObject*) {
    BitrateLabel->SetCaption(MP3Export::BitrateText(GetBitrate()));
}

void TMEMP3OptionsForm::LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) {
    SaveLoadControls({BitrateWheel}, ini, ToolSettingsSection(Name()), save);
}

namespace {

/// Runs a dialog that was given its editor, and reads it when accepted.
template <class TForm, class TRead>
std::optional<TExportChoice> RunOptions(TForm& form, TRead read) {
    // The editor can go away while the dialog is up, so it is checked again after ShowModal. In
    // that case, as after a cancel, the form is not read and the result is empty.
    if (form.ShowModal() != mrOk || !form.Editor()) return std::nullopt;
    return read(form);
}

} // namespace

std::optional<TExportChoice> AskExportOptions(TEditorCore& editor, TSaveKind kind) {
    if (kind == TSaveKind::MP3) {
        const TOwned<TMEMP3OptionsForm> form = Make<TMEMP3OptionsForm>(nullptr);
        form->InitForEditor(editor);
        // Only the bit rate is set; the other fields of the choice keep their defaults.
        return RunOptions(*form, [](TMEMP3OptionsForm& f) { return TExportChoice{.Bitrate = f.GetBitrate()}; });
    }
    const TExportMode mode = kind == TSaveKind::WavPack ? emWavPack
                             : kind == TSaveKind::FLAC  ? emFlac
                             : kind == TSaveKind::Ogg   ? emOgg
                                                        : TExportMode(-1);
    // A kind without a dialog gets a default choice, not an empty one, since an empty result means
    // that the user cancelled. The -1 above only marks such kinds and must not reach
    // InitForEditor, which uses the mode as an index.
    if (mode < 0) return TExportChoice{};
    const TOwned<TMEOggOptionsForm> form = Make<TMEOggOptionsForm>(nullptr);
    form->InitForEditor(editor, mode);
    return RunOptions(*form, [](TMEOggOptionsForm& f) {
        return TExportChoice{.Quality = f.GetQuality(), .BitDepth = f.GetBitDepth()};
    });
}

} // namespace kestrin
