/*
 * Runs a denoiser, declipper and declicker over the sample through an engine opened for the life
 * of the dialog. The engine either learns a noise profile from the selection or processes with it;
 * the drawn curve corrects the learnt profile, and the result, FProfileCurve, feeds both the
 * processing and the picture behind the editor. Profile and curve are shared objects reached
 * through NoiseProfile() and DenoiseProfileMap(), while engine and scope are released in EndTool.
 * ToolCreated must attach the curve before the engine, editor and scope are set up, and a null
 * FEngine means throughout that no processing is possible.
 */
#include "tools/windows/MEDenoiseToolForm.h"

#include "base/windows/QuickTimer.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "editor/core/Settings.h"
#include "forms/controls/ControlTools.h"
#include "hosting/model/AudioPlugin.h"
#include "tools/SharedCurves.h"
#include "tools/audio/DenoisePicture.h"
#include "tools/audio/EQBackground.h"
#include "tools/audio/EQMap.h"
#include "tools/audio/EQTool.h"
#include "tools/windows/BVPlugin.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = 480;
constexpr int BoxWidth = FormWidth;
constexpr int CurveHeight = 220;
constexpr int CurveTop = BoxCaption + Margin / 2;
/// The rows of the denoiser's box stand below its curve.
constexpr int CurveBlock = CurveTop + CurveHeight + 4 - RowTop(0);
constexpr int DenoiserRows = 3;
constexpr int FootPrintWidth = 150;

// An ordinary row moved down by CurveBlock. For row 0 the two RowTop(0) terms cancel, which leaves
// CurveTop + 220 + 4, four units below the curve's lower edge.
constexpr TPlacement DenoiserRow(int row, int left, int width) {
    return {left, RowTop(row) + CurveBlock, width, RowHeight};
}

constexpr int SpectrumSpan = 16384;
constexpr int SpectrumFFTOrder = 11;

// Texts of the dialog.
constexpr TStringView OpeningText = u"Opening denoiser...";
constexpr TStringView NoObjectText = u"Failed opening Brenvale plugin.";
constexpr TStringView NotValidText = u"Failed opening Brenvale plugin - not valid.";
constexpr TStringView NoEngineText = u"The denoiser could not be opened";
constexpr TStringView NoProfileText = u"Noise profile required";
constexpr TStringView NoEnginePictureText = u"Denoiser not available";

/// Not a static object: nothing of ours may wait for the library's unloading. Null for the bridged engine.
TDenoiseEngineOpener* ChosenOpener = nullptr;

/// The engine's description and set-up, as the tool fills them: kind 0, no name, and the library's name, which the
/// loader looks for among our own libraries.
TAudioPluginInfo EngineInfo() {
    TAudioPluginInfo info;
    SetInfoText(info.FileName, TMEDenoiseToolForm::EngineFileName);
    return info;
}

TAudioPluginSetup EngineSetup(const TWAVSample& sample) {
    TAudioPluginSetup setup;
    setup.SampleRate = Round(sample.SampleRate());
    setup.MaxBlockSize = DenoiseBlockFrames;
    // A tempo that is not positive is passed on as 0, so the engine is never given a negative one.
    setup.Tempo = sample.Tempo() > 0 ? sample.Tempo() : 0;
    setup.TimeBase = {16, 4, 96};
    return setup;
}

} // namespace

void SetDenoiseEngineOpener(TDenoiseEngineOpener opener) {
    // The pointer is cleared before the old opener is deleted, so it never points at a destroyed
    // object. An empty opener leaves it null, which brings back the bridged engine.
    delete std::exchange(ChosenOpener, nullptr);
    if (opener) ChosenOpener = new TDenoiseEngineOpener(std::move(opener));
}

void TMEDenoiseToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(TString(TDenoiseSettings::FormName));
    SetCaption(u"Clean up (denoise)");
    RefreshTimer = Add<TQuickTimer>(u"RefreshTimer");
    RefreshTimer->SetInterval(UpdateDelay);
    // Stays off until RestartRefreshTimer starts it after an edit of the curve.
    RefreshTimer->SetEnabled(false);
    RefreshTimer->OnTimer = Method<&TMEDenoiseToolForm::RefreshTimerTimer>(this);

    const int denHeight = BoxHeight(DenoiserRows) + CurveBlock;
    DenPanel = AddBox(u"DenPanel", u"Denoiser", {Margin, CaptionHeight, BoxWidth, denHeight});
    UseDenBox = AddCheckBox(DenPanel, u"UseDenBox", u"", {BoxWidth - Margin - 20, 2, 20, BoxCaption - 4});
    UseDenBox->SetHint(u"|Enable denoiser");
    EnvEditor = Add<TMEnvEditor>(DenPanel, u"EnvEditor", {Margin / 2, CurveTop, BoxWidth - Margin, CurveHeight});
    const int wheelWidth = BoxWidth - SliderLeft - Margin;
    AddLabel(DenPanel, u"ScaleLabel", u"Freq scale", DenoiserRow(0, Margin, LabelWidth - Margin));
    AddLabel(DenPanel, u"ThresLabel", u"Threshold", DenoiserRow(1, Margin, LabelWidth - Margin));
    AddLabel(DenPanel, u"AmountLabel", u"Amount", DenoiserRow(2, Margin, LabelWidth - Margin));
    // The slider is 160 shorter than the others to make room for the check box in the same row: it
    // ends at BoxWidth - Margin - 160 and the box starts at BoxWidth - Margin - 150, a gap of 10.
    ScaleWheel = AddSlider(DenPanel, u"ScaleWheel", DenoiserRow(0, SliderLeft, wheelWidth - 160), 0, 256, 0,
                           u"|Frequency curve");
    NoiseOnlyBox =
        AddCheckBox(DenPanel, u"NoiseOnlyBox", u"Output noise only", DenoiserRow(0, BoxWidth - Margin - 150, 150));
    DenThresWheel = AddSlider(DenPanel, u"DenThresWheel", DenoiserRow(1, SliderLeft, wheelWidth), 0, 1000, 500,
                              u"|Denoiser threshold");
    DenAmtWheel =
        AddSlider(DenPanel, u"DenAmtWheel", DenoiserRow(2, SliderLeft, wheelWidth), 0, 1000, 500, u"|Denoiser amount");

    const int sectionTop = CaptionHeight + Margin + denHeight + Margin;
    ClipPanel = AddBox(u"ClipPanel", u"Declipper", {Margin, sectionTop, BoxWidth, BoxHeight(1)});
    ClickPanel =
        AddBox(u"ClickPanel", u"Declicker", {Margin, sectionTop + BoxHeight(1) + Margin, BoxWidth, BoxHeight(1)});
    const int sectionWheel = wheelWidth;
    UseClipBox = AddCheckBox(ClipPanel, u"UseClipBox", u"", {BoxWidth - Margin - 20, 2, 20, BoxCaption - 4});
    UseClipBox->SetHint(u"|Enable declipper");
    UseClickBox = AddCheckBox(ClickPanel, u"UseClickBox", u"", {BoxWidth - Margin - 20, 2, 20, BoxCaption - 4});
    UseClickBox->SetHint(u"|Enable declicker");
    AddLabel(ClipPanel, u"ClipLabel", u"Threshold", LabelPlace(0));
    AddLabel(ClickPanel, u"ClickLabel", u"Sensivity", LabelPlace(0));
    ClipSensWheel = AddSlider(ClipPanel, u"ClipSensWheel", RowPlace(0, SliderLeft, sectionWheel), 0, 1000, 900,
                              u"|Declipper threshold");
    ClickSensWheel = AddSlider(ClickPanel, u"ClickSensWheel", RowPlace(0, SliderLeft, sectionWheel), 0, 1000, 250,
                               u"|Declicker sensitivity");

    Bind(&TDenoiseSettings::ScaleWheel, ScaleWheel, -1);
    Bind(&TDenoiseSettings::DenThresWheel, DenThresWheel, dtThreshold);
    Bind(&TDenoiseSettings::DenAmtWheel, DenAmtWheel, dtAmount);
    Bind(&TDenoiseSettings::ClipSensWheel, ClipSensWheel, dtClipLevel);
    Bind(&TDenoiseSettings::ClickSensWheel, ClickSensWheel, dtClickSensitivity);
    Bind(&TDenoiseSettings::UseDenBox, UseDenBox);
    Bind(&TDenoiseSettings::NoiseOnlyBox, NoiseOnlyBox);
    Bind(&TDenoiseSettings::UseClipBox, UseClipBox);
    Bind(&TDenoiseSettings::UseClickBox, UseClickBox);
    for (TVectorSlider* wheel : {ScaleWheel, DenThresWheel, DenAmtWheel, ClipSensWheel, ClickSensWheel})
        wheel->SetOptions({wwSmoothing});
    // Turning a section's control switches the section on.
    for (TVectorSlider* wheel : {DenThresWheel, DenAmtWheel})
        wheel->OnRelease = Method<&TMEDenoiseToolForm::DenoiserWheelRelease>(this);
    // These two report while they are being turned, unlike the denoiser's pair above, which
    // switches its section on at release. Their handler therefore passes the settings on to
    // SettingsChanged itself.
    for (TVectorSlider* wheel : {ClipSensWheel, ClickSensWheel})
        wheel->OnChange = Method<&TMEDenoiseToolForm::SectionWheelChange>(this);
    for (TVectorCheckBox* box : {UseDenBox, UseClipBox, UseClickBox})
        box->OnClick = Method<&TMEDenoiseToolForm::UseBoxClick>(this);
    NoiseOnlyBox->OnClick = Method<&TMEDenoiseToolForm::NoiseOnlyBoxClick>(this);
    ScaleWheel->OnMouseDown = Method<&TMEDenoiseToolForm::ScaleWheelMouseDown>(this);
    ScaleWheel->OnMouseUp = Method<&TMEDenoiseToolForm::ScaleWheelMouseUp>(this);

    AddToolButtons();
    PrevBtn->OnClick = Method<&TMEDenoiseToolForm::PrevBtnClick>(this);
    FootPrintBtn = AddActionButton(u"FootPrintBtn", u"Acquire noise profile", FootPrintTag);
    FootPrintBtn->SetWidth(FootPrintWidth);
    FootPrintBtn->SetHint(u"|Acquire noise profile from selection");
    FootPrintBtn->OnClick = Method<&TMEDenoiseToolForm::FootPrintBtnClick>(this);
    // Three of the four margins are those already counted down to the lower edge of the
    // declicker's box; the fourth separates that box from the buttons, and the last one lies below
    // them.
    SetToolClientSize(FormWidth, CaptionHeight + denHeight + 2 * BoxHeight(1) + 4 * Margin + ButtonHeight + Margin);
}

void TMEDenoiseToolForm::ToolCreated() {
    TEditorCore& editor = *Editor();
    EnvEditor->OnPaintGrid = Method<&TMEDenoiseToolForm::PaintBackground>(this);
    EnvEditor->OnEndUpdate = Method<&TMEDenoiseToolForm::RestartRefreshTimer>(this);
    EnvEditor->OnShowHint = [this](TObject*, const TString& text) {
        if (Editor()) Editor()->Document.ShowHint(text);
    };
    EnvEditor->OnGetValueHint = Method<&TMEDenoiseToolForm::ProfileValueHint>(this);
    KeyEditorBelow(*EnvEditor);

    // Has to be asked before DenoiseProfileMap() is called, as that call may be what brings the
    // curve into being.
    const bool first = !HasDenoiseProfileMap();
    FProfileMap = &DenoiseProfileMap();
    FScale = ScaleWheel->Value();
    // The slider runs from 0 to 256, so the scale becomes 0 to 1: a value of 128 gives 0.5. The
    // scale is set before FromHz, which converts the points to this axis; RestInHz in EndTool is
    // the way back.
    FProfileMap->SetupScale(editor.SampleEditor()->Sample().SampleRate(), FScale / 256.0);
    FProfileMap->FromHz(true);

    OpenEngine();
    // Gives the editor its curve, which ResetProfileMap below needs because it loads the file
    // through the editor. The scope comes last; until it exists, RefreshBackground returns without
    // painting.
    SetUpEditor();
    if (first) ResetProfileMap();
    SetUpScope();
}

// Leaves FEngine either null or loaded and prepared, so the other methods need no test beyond the
// null check. A failure is reported in a message and the dialog stays open, with its processing
// buttons disabled by UpdateControls.
void TMEDenoiseToolForm::OpenEngine() {
    TEditorCore& editor = *Editor();
    editor.Document.ShowHint(TString(OpeningText));
    const TAudioPluginInfo info = EngineInfo();
    const TAudioPluginSetup setup = EngineSetup(editor.SampleEditor()->Sample());
    // An engine that is already open is kept. Only a chosen opener can hand back null here, since
    // make_unique does not; a bridged engine that fails shows it through Loaded() instead.
    if (!FEngine)
        FEngine = ChosenOpener ? (*ChosenOpener)(*this, info, setup)
                               : std::make_unique<TBridgedDenoiseEngine>(this, info, setup);
    if (!FEngine) {
        MessageBoxFromHint(TString(NoObjectText), MB_OK | MB_ICONERROR);
    } else if (!FEngine->Loaded()) {
        MessageBoxFromHint(TString(NotValidText), MB_OK | MB_ICONERROR);
        FEngine.reset();
    } else {
        // The engine is prepared first and then asked for its profile size. If the shared profile
        // has another length, it is emptied and the user has to acquire a new one.
        PrepareEngine(*FEngine);
        // A profile of another engine's layout is of no use to this one.
        if (size_t(EngineProfileSize(*FEngine)) != NoiseProfile().size()) NoiseProfile().clear();
    }
    editor.Document.ShowHint({});
}

void TMEDenoiseToolForm::SetUpEditor() {
    TEditorCore& core = EnvEditor->Core();
    EnvEditor->SetFrameStyle(MES_Alone);
    EnvEditor->UseToolColors();
    const TARGB curve = ColorAddValue(TARGB(0xFF9FA8AD), 64);
    core.Colors.CurveColors[0] = curve;
    core.Colors.CurveColors[3] = ColorAddValue(curve, 16);
    core.Colors.FillStrength = 0;
    core.ApplyColors();
    core.Settings.ViewGradient = false;
    EnvEditor->PanelBits = {pbGlobalPanel};
    UsePaintedCurveGrids(*EnvEditor);
    // Attached last, when colours, panels and grids are already in place.
    EnvEditor->SetEnvelope(FProfileMap);
}

void TMEDenoiseToolForm::SetUpScope() {
    const TEditorCore& editor = *Editor();
    FScope =
        MakeCurveScope(editor.SampleEditor()->Sample(), editor.Settings.SpecNatWeight, editor.Settings.SpecReassigned);
    FScope->FMaxSpan = SpectrumSpan;
    FScope->SetFFTOrder(SpectrumFFTOrder);
}

void TMEDenoiseToolForm::SettingsLoaded() {
    // Does not compare with FScale as SettingsChanged does: after loading, the axis is rebuilt
    // from the slider in any case.
    ScaleChanged();
    UpdateControls();
}

void TMEDenoiseToolForm::DoShow() {
    TSampleToolForm::DoShow();
    RefreshBackground();
}

void TMEDenoiseToolForm::LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) {
    TSampleToolForm::LoadSaveToolSettings(save, ini);
    EnvEditor->LoadSaveSettings(save);
}

void TMEDenoiseToolForm::SettingsChanged(const TDenoiseSettings& settings) {
    // Converting the points and repainting is left out when another control changed. The null
    // check covers changes that arrive before ToolCreated or after EndTool.
    if (FProfileMap && settings.ScaleWheel != FScale) ScaleChanged();
    UpdateControls();
}

// The points keep their frequencies on the new axis.
void TMEDenoiseToolForm::ScaleChanged() {
    if (!FProfileMap) return;
    FScale = ScaleWheel->Value();
    {
        // The inner block ends the edit before the background is repainted, so the picture is
        // drawn from the finished curve.
        const TEditScope edit(EnvEditor->Core().Document, MEUpdate_Points, false);
        FProfileMap->ChangeScaleCurve(FScale / 256.0);
    }
    RefreshBackground();
}

void TMEDenoiseToolForm::ResetProfileMap() {
    // Without a curve or a data folder nothing is loaded and the present points stay.
    if (!FProfileMap || EnvEditorDataPath().empty()) return;
    const TString file = EnvEditorDataPath() + u"Maps\\" + TString(TDenoiseSettings::DefaultProfileMapFile);
    EnvEditor->Core().EditEnvelope(u"reset", aeReload,
                                   [&](TCustomMEnvelope& curve) { curve.SaveLoadFile(file, false); });
}

void TMEDenoiseToolForm::ToolReset() {
    ResetProfileMap();
}

void TMEDenoiseToolForm::UpdateControls() {
    // Controls can report changes before the buttons have been made.
    if (!OkBtn) return;
    const bool engine = FEngine != nullptr;
    // A profile is needed only while the denoiser is on. With the engine open and no profile,
    // switching the denoiser off enables both buttons for the declipper and declicker; switching
    // it on disables them until a profile is acquired.
    const bool allowed = engine && (!UseDenBox->Checked() || !NoiseProfile().empty());
    OkBtn->SetEnabled(allowed);
    PrevBtn->SetEnabled(allowed);
    FootPrintBtn->SetEnabled(engine);
    // Sections that are off are only shown as disabled: turning a control inside one still reaches
    // its handler, which switches the section on.
    DenPanel->SetShowDisabled(!UseDenBox->Checked());
    ClipPanel->SetShowDisabled(!UseClipBox->Checked());
    ClickPanel->SetShowDisabled(!UseClickBox->Checked());
}

bool TMEDenoiseToolForm::IsChannelConnected(int index) const {
    const TSampleEditor* mode = Editor() ? Editor()->SampleEditor() : nullptr;
    // For a mono sample, index 0 gives true and index 1 false; without an open sample no channel
    // counts as connected.
    return mode && index >= 0 && index < mode->Sample().Channels();
}

void TMEDenoiseToolForm::ApplyTool(bool process, bool saveUndo) {
    TSampleEditor* mode = Editor() ? Editor()->SampleEditor() : nullptr;
    // With process false nothing happens, so moving a control does not change the sample.
    if (!process || !mode) return;
    // No call reaches an engine that did not open; the sample and the history stay as they are.
    if (!FEngine) return Editor()->Document.ShowHint(TString(NoEngineText));
    TWAVSample& sample = mode->Sample();
    const bool analyze = FMode == TDenoiseMode::AcquireProfile;
    // Acquiring a profile from a Float32 sample stores no undo step; in another format it does, as
    // processing does in any format. If the step cannot be stored, the method returns before the
    // sample is touched.
    if (saveUndo && (!analyze || sample.Format() != TSampleFormat::Float32) &&
        !Editor()->Undo.SaveSampleUndo(UndoName()))
        return;
    mode->ClickFree.FClickFree = Editor()->Settings.ClickFree;
    int start = 0, end = 0;
    mode->GetSelection(start, end);
    const TEditScope edit(Editor()->Document, SampleEditFlags, false);
    // Process has no parameter for the mode, so this field carries it through ProcessSample. It is
    // set back at once, so that other runs, such as a preview, process instead of learning.
    FAnalyzing = analyze;
    ProcessSample(sample, start, end);
    FAnalyzing = false;
    // Still inside the edit scope, which ends as the method returns.
    mode->SampleChanged();
}

void TMEDenoiseToolForm::Process(TWAVSample& sample, int start, int end, const TDenoiseSettings&, bool editorSample) {
    // The settings parameter stays unnamed because ProcessRange reads the controls itself. A
    // sample other than the editor's counts as a preview.
    ProcessRange(sample, start, end, FAnalyzing, !editorSample);
}

void TMEDenoiseToolForm::ProcessRange(TWAVSample& sample, int start, int end, bool analyze, bool preview) {
    if (!FEngine || sample.Length() < 1) return;
    // Brought up to date just before the run, since the points or the profile may have changed
    // after the last repaint. Learning does not refresh it.
    if (!analyze) UpdateProfileCurve();
    std::vector<float> learnt;
    const TDenoiseResult result =
        RunDenoiseRange(*FEngine, sample, start, end, ReadSettings(), analyze, preview, FProfileCurve, learnt, this);
    if (result == TDenoiseResult::Done) {
        // The shared profile is replaced only after a complete run, so a failed acquisition keeps
        // the earlier one.
        if (analyze) NoiseProfile() = std::move(learnt);
        sample.ClearMipMaps();
    }
    ShowFailure(DenoiseFailureText(result));
}

void TMEDenoiseToolForm::UpdateProfileCurve() {
    // Combines the learnt profile with the drawn correction. Without a curve, or before it has a
    // sample rate, the result is emptied so that no outdated values remain.
    if (FProfileMap && FProfileMap->Rate() > 0)
        FProfileCurve = CorrectedProfile(NoiseProfile(), *FProfileMap);
    else
        FProfileCurve.clear();
}

void TMEDenoiseToolForm::PrevBtnClick(TObject* sender) {
    if (PrevBtn->Enabled()) TSampleToolForm::PrevBtnClick(sender);
}

void TMEDenoiseToolForm::FootPrintBtnClick(TObject*) {
    if (!FEngine) return;
    UseDenBox->SetDownEx(true, true);
    // The mode is changed for this one call and put back afterwards. ApplyTool sees AcquireProfile
    // and learns from the selection instead of processing it.
    const TDenoiseMode mode = std::exchange(FMode, TDenoiseMode::AcquireProfile);
    ApplyTool(true, true);
    FMode = mode;
    // Closed as cancelled, so that the editor's closing call does nothing more.
    SetModalResult(mrCancel);
}

void TMEDenoiseToolForm::DenoiserWheelRelease(TObject* sender) {
    // Switched on before the settings are read, so that the hint describes the section as enabled.
    UseDenBox->SetDownEx(true, true);
    UpdateControls();
    const TString hint = DenoiseHint(ReadSettings(), int(static_cast<TComponent*>(sender)->Tag));
    if (Editor()) Editor()->Document.ShowHint(hint);
}

void TMEDenoiseToolForm::SectionWheelChange(TObject* sender) {
    (sender == ClipSensWheel ? UseClipBox : UseClickBox)->SetDownEx(true, true);
    // Read after the check box was set, so the settings passed on already include the section just
    // switched on.
    const TDenoiseSettings settings = ReadSettings();
    SettingsChanged(settings);
    if (Editor()) Editor()->Document.ShowHint(DenoiseHint(settings, int(static_cast<TComponent*>(sender)->Tag)));
}

void TMEDenoiseToolForm::NoiseOnlyBoxClick(TObject*) {
    UseDenBox->SetDownEx(true, true);
    UpdateControls();
}

void TMEDenoiseToolForm::UseBoxClick(TObject*) {
    UpdateControls();
}

void TMEDenoiseToolForm::ScaleWheelMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // The picture is told through the scene that the slider is held, and so is repainted both on
    // pressing and on releasing it.
    FScaleHeld = true;
    RefreshBackground();
}

void TMEDenoiseToolForm::ScaleWheelMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    FScaleHeld = false;
    RefreshBackground();
}

void TMEDenoiseToolForm::RestartRefreshTimer(TObject*, TMEUpdate) {
    // Switching off and on starts the interval afresh. While updates follow each other faster than
    // UpdateDelay the timer does not fire, and one repaint follows the last of them.
    RefreshTimer->SetEnabled(false);
    RefreshTimer->SetEnabled(true);
}

void TMEDenoiseToolForm::RefreshTimerTimer(TObject*) {
    // Makes the timer fire once per restart.
    RefreshTimer->SetEnabled(false);
    RefreshBackground();
}

// Renders the picture into FBackground and invalidates the editor's display; PaintBackground then
// only copies it. An editor without a size yet is skipped, so DoShow calls this again once the
// form is shown.
void TMEDenoiseToolForm::RefreshBackground() {
    if (!FScope || !FProfileMap || !Editor() || !Editor()->SampleEditor()) return;
    const TEditorCore& core = EnvEditor->Core();
    const TSize size = core.Viewport.Size;
    if (size.Width < 1 || size.Height < 1) return;
    FBackground.SetSizeAndDepth(size.Width, size.Height, 32);
    UpdateProfileCurve();
    TDenoiseScene scene;
    // The scene borrows the curve and the viewport by pointer and lives only for this one painting
    // call.
    scene.Map = FProfileMap;
    scene.Viewport = &core.Viewport;
    scene.DisplayScale = Metrics().ScaleFactor();
    scene.BandColor = ToARGB(EnvEditor->Color());
    scene.ScaleHeld = FScaleHeld;
    scene.Profile = FProfileCurve;
    // A missing engine takes precedence over a missing profile; with both present the notice is
    // empty.
    scene.Notice = !FEngine ? NoEnginePictureText : FProfileCurve.empty() ? NoProfileText : TStringView();
    Editor()->SampleEditor()->GetSelection(scene.Start, scene.End);
    PaintDenoisePicture(FBackground, scene, *FScope);
    EnvEditor->Core().Surface.InvalidateDisplay(core.Viewport.Bounds());
}

void TMEDenoiseToolForm::PaintBackground(TObject*) {
    TDIB* buffer = EnvEditor->Core().Display.Buffer();
    // Until the first RefreshBackground the picture has no width and there is nothing to copy.
    if (buffer && FBackground.Width() > 0)
        FBackground.CopyRectTo(*buffer, 0, 0, {0, 0, FBackground.Width(), FBackground.Height()});
}

void TMEDenoiseToolForm::ProfileValueHint(TObject*, double value, TAxis axis, TString& text) {
    if (!FProfileMap) return;
    // Along the time axis the value is a position on the frequency scale, which the curve is
    // needed to convert; the other axis is a level and needs no curve.
    text = axis == axTime ? EQFrequencyHint(*FProfileMap, value) : ProfileLevelHint(value);
}

void TMEDenoiseToolForm::EndTool() {
    TSampleToolForm::EndTool();
    // Stopped first, and the handlers are cleared before the curve is detached: an update reported
    // by the detaching would otherwise restart the timer through OnEndUpdate.
    RefreshTimer->SetEnabled(false);
    FEngine.reset();
    EnvEditor->OnGetValueHint = {};
    EnvEditor->OnPaintGrid = {};
    EnvEditor->OnEndUpdate = {};
    EnvEditor->SetEnvelope(nullptr);
    // The shared curve rests in Hz until the next dialog.
    if (FProfileMap) std::exchange(FProfileMap, nullptr)->RestInHz();
    FScope.reset();
}

} // namespace kestrin
