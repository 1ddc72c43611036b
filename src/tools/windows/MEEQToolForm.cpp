/*
 * Lets the user draw a frequency curve over the selection's spectrum and filters the selection
 * with it, as an equalizer or as a spectral mask. The curve is shared and outlives the dialog:
 * `ToolCreated` fetches it and puts it on the sample's frequency axis, and `EndTool` returns it to
 * Hz. In between, `FScale` records the axis scale last applied to the points, so that a change of
 * the slider converts them once. The spectrum is kept as a picture and rendered again only when
 * its key changes. `Process` picks the filter by the mode.
 */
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
/// The column right of the curve where the mix stands, upright beside the display, with its name below.
constexpr int MixColumn = 28;
/// The least size of the form: wide enough for the options, and with room for a display of about 200 pixels.
constexpr int MinFormWidth = 420;
constexpr int MinCurveHeight = 200;
// Given to the scope as its FFT size.
constexpr int AnalysisRows = 8192;

/// The options list: what stands there, and the three widths of "Filter unharmonics".
const std::vector<TString> OptionItems = {u"Options", u"-Filter unharmonics", u"Filter unharmonics - narrow",
                                          u"Filter unharmonics - normal", u"Filter unharmonics - wide"};

} // namespace

void TMEEQToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(TString(TEQSettings::FormName));
    SetCaption(u"Equalizer");

    OptionsBox = AddBox(u"OptionsBox", u"Envelope", {Margin, CaptionHeight, BoxWidth, BoxHeight(2)});
    AddLabel(OptionsBox, u"ScaleLabel", u"Freq scale", LabelPlace(0));
    // The slider's 0 to 256 stands for a scale of 0 to 1: the code divides by 256.0, so 128 gives
    // 0.5.
    ScaleWheel =
        AddSlider(OptionsBox, u"ScaleWheel", RowPlace(0, SliderLeft, ControlWidth), 0, 256, 256, u"|Frequency curve");
    ScaleWheel->SetOptions({wwSmoothing});
    SmoothBox = AddCheckBox(OptionsBox, u"SmoothBox", u"Smooth", RowPlace(1, SliderLeft, 80));
    SmoothBox->SetHint(u"|Smooth up final envelope to reduce ringing");
    PhasesBox = AddCheckBox(OptionsBox, u"PhasesBox", u"Phases", RowPlace(1, SliderLeft + 88, 80));
    PhasesBox->SetHint(u"|Edit phases instead of magnitudes");
    // The list serves as a menu: entry 0 is its title, and `OptionsChosen` goes back to it after
    // each choice.
    OptionsBtn = AddCombo(OptionsBox, u"OptionsBtn", ComboPlace(1, BoxWidth - Margin - 180, 180), OptionItems, u"|Set");
    OptionsBtn->SetHints({u"", u"|Filter unharmonics (based on middle note)",
                          u"|Filter unharmonics (based on middle note)",
                          u"|Filter unharmonics (based on middle note)"});
    OptionsBtn->OnChange = Method<&TMEEQToolForm::OptionsChosen>(this);
    // They follow the form's width.
    ScaleWheel->SetAnchors({akLeft, akTop, akRight});
    OptionsBtn->SetAnchors({akTop, akRight});

    const int curveTop = BelowFirstBox(2);
    TVectorPanel* curveBox = nullptr;
    EnvEditor =
        AddEditorBox(curveBox, u"CurvePanel", u"Curve", u"EnvEditor", {Margin, curveTop, BoxWidth, 0}, CurveHeight);
    curveBox->SetCollapsed(false);
    LetEditorBoxFill();
    // The mix stands upright right of the curve, its name beside the editor's buttons; `EnvEditorResize` spans it
    // along the display.
    EnvEditor->SetWidth(EnvEditor->Width() - MixColumn);
    // Read after the editor was narrowed, so this is the left edge of the column just freed.
    const int mixLeft = EnvEditor->BoundsRect().Right;
    const int barHeight = EnvEditor->GlobalPanel->Height();
    MixLabel = AddLabel(curveBox, u"MixLabel", u"Mix",
                        {mixLeft, EnvEditor->BoundsRect().Bottom - barHeight, MixColumn, barHeight});
    MixLabel->SetAlignment(taCenter);
    MixLabel->SetAnchors({akRight, akBottom});
    MixWheel = AddSlider(curveBox, u"MixWheel", {mixLeft, EnvEditor->Top(), MixColumn, CurveHeight - barHeight}, 0, 256,
                         256, u"|Mix");
    MixWheel->SetOrientation(trVertical);
    MixWheel->SetOptions({wwSmoothing});
    MixWheel->SetAnchors({akRight, akTop});
    // Connected only now because the handler uses both `MixWheel` and `MixLabel`, which must exist
    // by then.
    EnvEditor->OnResize = Method<&TMEEQToolForm::EnvEditorResize>(this);
    Bind(&TEQSettings::ScaleWheel, ScaleWheel, 0);
    Bind(&TEQSettings::MixWheel, MixWheel, 2);
    Bind(&TEQSettings::SmoothBox, SmoothBox);
    Bind(&TEQSettings::PhasesBox, PhasesBox);
    EnvEditor->OnGetValueHint = Method<&TMEEQToolForm::CurveValueHint>(this);
    EnvEditor->OnPaintGrid = Method<&TMEEQToolForm::EQPaintGrid>(this);
    ScaleWheel->OnMouseDown = Method<&TMEEQToolForm::ScaleWheelMouseDown>(this);
    ScaleWheel->OnMouseUp = Method<&TMEEQToolForm::ScaleWheelMouseUp>(this);
    FLabelFont.SetName(u"P_DigitWheel");
    AddToolButtons();
    SetToolClientSize(FormWidth, curveTop + BoxCaption + CurveHeight + 2 * Margin + ButtonHeight + Margin);
}

// The form is sized by the user, down to a display of about 200 pixels.
void TMEEQToolForm::DoCreate() {
    TSampleToolForm::DoCreate();
    ApplyFrameMetrics(frSizablePadded);
    MaxBtn->SetVisible(true);
    // Everything in the form's height that is not the editor. With a client height of 420 and an
    // editor of 220 it is 200, which makes the least height 200 + 200 = 400.
    const int chrome = ClientHeight() - EnvEditor->Height();
    SetMinMax({MinFormWidth, chrome + MinCurveHeight, MaxInt, MaxInt});
    EnvEditorResize(nullptr);
}

void TMEEQToolForm::SetMode(TEQMode mode) {
    FMode = mode;
    // The equalizer is what `Build` laid out, so only the mask has anything to change. The call
    // widens the editor by the mix's column, so it belongs once in a dialog's life.
    if (mode != TEQMode::SpectralMask) return;
    SetCaption(u"Spectral mask");
    // The controls are hidden but stay bound, so `PhasesBox` may still be checked; code that reads
    // it tests the mode first.
    for (TControl* control : std::initializer_list<TControl*>{MixWheel, MixLabel, PhasesBox})
        control->SetVisible(false);
    // The curve takes the mix's column.
    EnvEditor->SetWidth(EnvEditor->Width() + MixColumn);
}

// The mix spans the display, a little beyond it at both ends, so that its knob's middle meets the display's edges.
void TMEEQToolForm::EnvEditorResize(TObject*) {
    // The panels are laid out first because the bounds of `EnvVisual` are read below.
    EnvEditor->LayoutPanels();
    if (!MixWheel->Visible()) return;
    // Four pixels at the display's scale, less a half before rounding: a scale of 1.6 gives 5.9
    // and so 6.
    const int overhang = Round(4 * EnvEditor->Metrics().ScaleFactor() - 0.5);
    const int top = EnvEditor->Top() - overhang;
    // The bounds of `EnvVisual` are relative to the editor, hence the added top. With the editor
    // from 30 to 250, a display ending at 190 and an overhang of 4, the mix runs from 26 to 224
    // and the label takes the 26 pixels left below.
    const int bottom = EnvEditor->Top() + EnvEditor->EnvVisual->BoundsRect().Bottom + overhang;
    MixWheel->SetBounds(MixLabel->Left(), top, MixWheel->Width(), bottom - top);
    MixLabel->SetBounds(MixLabel->Left(), bottom, MixLabel->Width(), EnvEditor->BoundsRect().Bottom - bottom);
}

void TMEEQToolForm::ToolCreated() {
    KeyEditorBelow(*EnvEditor);
    // Asked before `EQCurve` is called, so that the answer tells whether the curve was there
    // before this dialog. An existing curve keeps the user's points; a new one gets the factory
    // shape.
    const bool first = !HasEQCurve(FMode);
    FMap = &EQCurve(FMode);
    UsePaintedCurveGrids(*EnvEditor);
    EnvEditor->SetEnvelope(FMap);
    if (first) LoadDefaultCurve();
    // The axis must be set up before `FromHz`, which moves the points from the Hz they rest in
    // onto it.
    FMap->SetupScale(Editor()->SampleEditor()->Sample().SampleRate(), ScaleWheel->Value() / 256.0);
    FMap->FromHz(true);
    FScale = ScaleWheel->Value();
    // The points were changed in the map directly, not through the editor, so the editor has to
    // read them again.
    EnvEditor->Core().Reload();

    const TEditorSettings& settings = Editor()->Settings;
    FScope = MakeCurveScope(Editor()->SampleEditor()->Sample(), settings.SpecNatWeight, settings.SpecReassigned);
    FScope->SetFFTSize(AnalysisRows, 0);
}

void TMEEQToolForm::SettingsLoaded() {
    ScaleChanged();
    // An empty key holds a curve scale of -1, which the slider cannot produce, so the next paint
    // is sure to render.
    FBackgroundKey = {};
    EnvEditor->Core().Document.Redraw();
}

void TMEEQToolForm::SetScaleHeld(bool held) {
    // The state is part of the background's key, so the redraw renders the picture anew for it.
    FScaleHeld = held;
    EnvEditor->Core().Document.Redraw();
}

void TMEEQToolForm::DrawBackground() {
    const TViewport& viewport = EnvEditor->Core().Viewport;
    const TBackgroundKey key{
        viewport.Size, viewport.PixelToTime(0), viewport.TimePerPixel(), viewport.DisplayScale, FScale, FScaleHeld};
    // Painting can come before `ToolCreated` has set the scope and the map; nothing is rendered
    // then. An unchanged key keeps the last picture.
    if (!FScope || !FMap || (FBackground && key == FBackgroundKey)) return;
    FBackgroundKey = key;
    // A display without width or height still gets a picture of one pixel.
    FBackground = std::make_unique<TDIB>(std::max(viewport.Size.Width, 1), std::max(viewport.Size.Height, 1));
    int start = 0, end = 0;
    Editor()->SampleEditor()->GetSelection(start, end);
    const TEQBackgroundLook look{
        .Scale = viewport.DisplayScale, .Strip = ToARGB(EnvEditor->Color()), .Held = FScaleHeld};
    PaintEQBackground(*FBackground, *FScope, *FMap, start, end, {key.First, key.Step}, FLabelFont, look);
}

void TMEEQToolForm::EQPaintGrid(TObject*) {
    TDIB* buffer = EnvEditor->Core().Display.Buffer();
    if (!buffer) return;
    DrawBackground();
    if (FBackground) FBackground->CopyRectTo(*buffer, 0, 0, {0, 0, FBackground->Width(), FBackground->Height()});
}

void TMEEQToolForm::LoadDefaultCurve() {
    // Loading goes through the editor's envelope, so `ToolCreated` must have set `FMap` and handed
    // it to the editor first.
    if (!FMap || EnvEditorDataPath().empty()) return;
    const TString file = EnvEditorDataPath() + u"Maps\\" + TString(TEQSettings::DefaultCurveFiles[int(FMode)]);
    EnvEditor->Core().EditEnvelope(u"reset", aeReload,
                                   [&](TCustomMEnvelope& curve) { curve.SaveLoadFile(file, false); });
}

void TMEEQToolForm::SettingsChanged(const TEQSettings& settings) {
    // Only a new scale touches the curve; the other settings take effect when the tool runs.
    if (FMap && settings.ScaleWheel != FScale) ScaleChanged();
}

// The points keep their frequencies on the new axis.
void TMEEQToolForm::ScaleChanged() {
    if (!FMap) return;
    FScale = ScaleWheel->Value();
    // The scope lasts to the end of the method, so the conversion of all points falls within one
    // update of the document.
    const TEditScope edit(EnvEditor->Core().Document, MEUpdate_Points, false);
    FMap->ChangeScaleCurve(FScale / 256.0);
}

void TMEEQToolForm::FilterUnharmonics(THarmonicWidth width) {
    // The reset comes first because it loads the factory curve, which would otherwise overwrite
    // the bands. The scale is set before the bands are made, so that they are built on the axis
    // they will be shown on.
    ResetBtnClick(nullptr);
    ScaleWheel->SetValueEx(0, true);
    SmoothBox->SetChecked(false);
    const bool phases = FMode == TEQMode::Equalizer && PhasesBox->Checked();
    const int root = Editor()->SampleEditor()->Sample().RootNote();
    // The namespace is spelled out because this method hides the free function of the same name.
    EnvEditor->Core().EditEnvelope(u"filter unharmonics", aeReload,
                                   [&](TCustomMEnvelope&) { kestrin::FilterUnharmonics(*FMap, root, width, phases); });
}

void TMEEQToolForm::OptionsChosen(TObject*) {
    const int chosen = OptionsBtn->Value();
    if (chosen == 0) return;
    // Should this bring on another change event, that call sees entry 0 and returns.
    OptionsBtn->SetValue(0);
    FilterUnharmonics(THarmonicWidth(chosen - 1));
}

void TMEEQToolForm::CurveValueHint(TObject*, double value, TAxis axis, TString& text) {
    if (!FMap) return;
    text = axis == axTime ? EQFrequencyHint(*FMap, value)
                          : EQLevelHint(FMode, FMode == TEQMode::Equalizer && PhasesBox->Checked(), value);
}

void TMEEQToolForm::Process(TWAVSample& sample, int start, int end, const TEQSettings& settings, bool) {
    // Without a curve the frames stay as they are.
    if (!FMap) return;
    // A preview copy has the editor's rate, so the curve's scale fits both.
    if (FMode == TEQMode::Equalizer)
        Equalize(sample, start, end, *FMap, settings);
    else
        ApplySpectralMask(sample, start, end, *FMap, settings.SmoothBox, false);
}

TString TMEEQToolForm::HintOf(const TEQSettings& settings, int tag) const {
    // Tag 2 is the one that `Build` gives the mix. The integer division cuts the fraction off: 128
    // shows 50% and 200 shows 78%, from 78.125.
    return tag == 2 ? IntToStr(settings.MixWheel * 100 / 256) + u"%" : TString();
}

void TMEEQToolForm::EndTool() {
    TSampleToolForm::EndTool();
    // The paint handler uses the scope and the map, so it is taken off before either goes.
    EnvEditor->OnPaintGrid = {};
    FScope.reset();
    EnvEditor->OnGetValueHint = {};
    // The editor lets go of the curve before the points are turned back into Hz, so it never shows
    // them half converted. The map is not deleted here, as the dialog only borrows it.
    EnvEditor->SetEnvelope(nullptr);
    // The shared curve rests in Hz until the next dialog.
    if (FMap) FMap->RestInHz();
}

} // namespace kestrin
