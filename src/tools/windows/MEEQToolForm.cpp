#include "tools/windows/MEEQToolForm.h"

#include "controls/combo/QuickCombo.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "editor/core/Settings.h"
#include "tools/SharedCurves.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = 440;
constexpr int BoxWidth = FormWidth;
constexpr int ControlWidth = BoxWidth - SliderLeft - Margin;
constexpr int CurveHeight = 220;

/// The options list: what stands there, and the three widths of "Filter unharmonics".
const std::vector<TString> OptionItems = {u"Options", u"-Filter unharmonics", u"Filter unharmonics - narrow",
                                          u"Filter unharmonics - normal", u"Filter unharmonics - wide"};

} // namespace

void TMEEQToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(TString(TEQSettings::FormName));
    SetCaption(u"Equalizer");

    OptionsBox = AddBox(u"OptionsBox", u"Envelope", {Margin, CaptionHeight, BoxWidth, BoxHeight(3)});
    AddLabel(OptionsBox, u"ScaleLabel", u"Freq scale", LabelPlace(0));
    MixLabel = AddLabel(OptionsBox, u"MixLabel", u"Mix", LabelPlace(1));
    ScaleWheel =
        AddSlider(OptionsBox, u"ScaleWheel", RowPlace(0, SliderLeft, ControlWidth), 0, 256, 256, u"|Frequency curve");
    MixWheel = AddSlider(OptionsBox, u"MixWheel", RowPlace(1, SliderLeft, ControlWidth), 0, 256, 256, u"|Mix");
    for (TVectorSlider* slider : {ScaleWheel, MixWheel}) slider->SetOptions({wwSmoothing});
    SmoothBox = AddCheckBox(OptionsBox, u"SmoothBox", u"Smooth", RowPlace(2, SliderLeft, 80));
    SmoothBox->SetHint(u"|Smooth up final envelope to reduce ringing");
    PhasesBox = AddCheckBox(OptionsBox, u"PhasesBox", u"Phases", RowPlace(2, SliderLeft + 88, 80));
    PhasesBox->SetHint(u"|Edit phases instead of magnitudes");
    OptionsBtn = AddCombo(OptionsBox, u"OptionsBtn", ComboPlace(2, BoxWidth - Margin - 180, 180), OptionItems, u"|Set");
    OptionsBtn->SetHints({u"", u"|Filter unharmonics (based on middle note)",
                          u"|Filter unharmonics (based on middle note)",
                          u"|Filter unharmonics (based on middle note)"});
    OptionsBtn->OnChange = Method<&TMEEQToolForm::OptionsChosen>(this);
    Bind(&TEQSettings::ScaleWheel, ScaleWheel, 0);
    Bind(&TEQSettings::MixWheel, MixWheel, 2);
    Bind(&TEQSettings::SmoothBox, SmoothBox);
    Bind(&TEQSettings::PhasesBox, PhasesBox);

    const int curveTop = CaptionHeight + Margin + BoxHeight(3) + Margin;
    TVectorPanel* curveBox = nullptr;
    EnvEditor =
        AddEditorBox(curveBox, u"CurvePanel", u"Curve", u"EnvEditor", {Margin, curveTop, BoxWidth, 0}, CurveHeight);
    curveBox->SetCollapsed(false);
    EnvEditor->SetSlidePoints(false);
    EnvEditor->SetSnapToGrid(true);
    EnvEditor->SetStepEditing(true);
    EnvEditor->OnGetValueHint = Method<&TMEEQToolForm::CurveValueHint>(this);
    AddToolButtons();
    SetToolClientSize(FormWidth, curveTop + BoxCaption + CurveHeight + 2 * Margin + ButtonHeight + Margin);
}

void TMEEQToolForm::SetMode(TEQMode mode) {
    FMode = mode;
    if (mode != TEQMode::SpectralMask) return;
    SetCaption(u"Spectral mask");
    for (TControl* control : std::initializer_list<TControl*>{MixWheel, MixLabel, PhasesBox})
        control->SetVisible(false);
}

void TMEEQToolForm::ToolCreated() {
    KeyEditorBelow(*EnvEditor);
    const bool first = !HasEQCurve(FMode);
    FMap = &EQCurve(FMode);
    EnvEditor->SetEnvelope(FMap);
    if (first) LoadDefaultCurve();
    FMap->SetupScale(Editor()->SampleEditor()->Sample().SampleRate(), ScaleWheel->Value() / 256.0);
    FMap->FromHz(true);
    FScale = ScaleWheel->Value();
    EnvEditor->Core().Reload();
}

void TMEEQToolForm::LoadDefaultCurve() {
    if (!FMap || EnvEditorDataPath().empty()) return;
    const TString file = EnvEditorDataPath() + u"Maps\\" + TString(TEQSettings::DefaultCurveFiles[int(FMode)]);
    EnvEditor->Core().EditEnvelope(u"reset", aeReload,
                                   [&](TCustomMEnvelope& curve) { curve.SaveLoadFile(file, false); });
}

void TMEEQToolForm::SettingsChanged(const TEQSettings& settings) {
    if (FMap && settings.ScaleWheel != FScale) ScaleChanged();
}

// The points keep their frequencies on the new axis.
void TMEEQToolForm::ScaleChanged() {
    if (!FMap) return;
    FScale = ScaleWheel->Value();
    const TEditScope edit(EnvEditor->Core().Document, MEUpdate_Points, false);
    FMap->ToHz();
    FMap->SetupScale(FMap->Rate(), FScale / 256.0);
    FMap->FromHz(true);
}

void TMEEQToolForm::FilterUnharmonics(THarmonicWidth width) {
    ResetBtnClick(nullptr);
    ScaleWheel->SetValueEx(0, true);
    SmoothBox->SetChecked(false);
    const bool phases = FMode == TEQMode::Equalizer && PhasesBox->Checked();
    const int root = Editor()->SampleEditor()->Sample().RootNote();
    EnvEditor->Core().EditEnvelope(u"filter unharmonics", aeReload,
                                   [&](TCustomMEnvelope&) { kestrin::FilterUnharmonics(*FMap, root, width, phases); });
}

void TMEEQToolForm::OptionsChosen(TObject*) {
    const int chosen = OptionsBtn->Value();
    if (chosen == 0) return;
    OptionsBtn->SetValue(0);
    FilterUnharmonics(THarmonicWidth(chosen - 1));
}

void TMEEQToolForm::CurveValueHint(TObject*, double value, TAxis axis, TString& text) {
    if (!FMap) return;
    text = axis == axTime ? EQFrequencyHint(*FMap, value)
                          : EQLevelHint(FMode, FMode == TEQMode::Equalizer && PhasesBox->Checked(), value);
}

void TMEEQToolForm::Process(TWAVSample& sample, int start, int end, const TEQSettings& settings, bool) {
    if (!FMap) return;
    // A preview copy has the editor's rate, so the curve's scale fits both.
    if (FMode == TEQMode::Equalizer)
        Equalize(sample, start, end, *FMap, settings);
    else
        ApplySpectralMask(sample, start, end, *FMap, settings.SmoothBox, false);
}

TString TMEEQToolForm::HintOf(const TEQSettings& settings, int tag) const {
    return tag == 2 ? IntToStr(settings.MixWheel * 100 / 256) + u"%" : TString();
}

void TMEEQToolForm::EndTool() {
    TSampleToolForm::EndTool();
    EnvEditor->OnGetValueHint = {};
    EnvEditor->SetEnvelope(nullptr);
    // The shared curve rests in Hz until the next dialog.
    if (FMap) {
        FMap->ToHz();
        FMap->SetRate(0);
    }
}

} // namespace kestrin
