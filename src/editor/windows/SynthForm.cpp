#include "editor/windows/SynthForm.h"

#include "controls/core/ControlRoutines.h"
#include "editor/ManualMapping.h"
#include "editor/ZoneGrids.h"
#include "forms/application/Application.h"

#include <bit>

namespace kestrin {

namespace {

/// Asks for a loaded state to be taken, and asks again while it has to wait.
constexpr UINT_PTR StateTimer = 1;
/// However fast a host loads states on another thread, the editor takes the newest at most this often: soon enough to
/// look immediate, and seldom enough that its thread stays nearly idle. Timer messages come only when no other message
/// waits, so paints and input always go first.
constexpr UINT StateTimerMs = 40;

} // namespace

TSynthEditorForm::TSynthEditorForm(TComponent* owner, IZoneOwner& plug, const TEditorPlaces& places)
    : TForm(owner), FPlug(plug), FPlaces(places) {}

void TSynthEditorForm::DoCreate() {
    TForm::DoCreate();
    SetUpEditor();
    ApplyMainMetrics(*SynthPanel);

    // Rounded down, so that the slider never outgrows its place.
    const double semitone = 1.0 / (KeyOfsSlider->Max() - KeyOfsSlider->Min());
    int pixels = FloorToInt(semitone * KeyOfsSlider->GetTravelPixels());
    KeyOfsSlider->FitTravelToSteps(semitone, pixels, 0);

    PartSelect->OnChange = Method<&TSynthEditorForm::PartSelectChange>(this);
    EnvSelect->OnChange = Method<&TSynthEditorForm::EnvSelectChange>(this);
    PartNameLabel->OnClick = Method<&TSynthEditorForm::PartNameLabelClick>(this);
    ManualMapBtn->OnClick = Method<&TSynthEditorForm::ManualMapBtnClick>(this);
    KeyOfsSlider->OnChange = AbsVelBox->OnClick = RandModeBox->OnClick =
        Method<&TSynthEditorForm::KeyOfsSliderChange>(this);
    SynthPanel->OnBeforePaint = Method<&TSynthEditorForm::PanelBeforePaint>(this);
    UpdateZoneNames();
}

void TSynthEditorForm::SetUpEditor() {
    TEditorCore& core = MEnvEditor->Core();
    MEnvEditor->SetStepEditing(true);
    MEnvEditor->SetSnapToGrid(true);
    core.Settings.RegKey = FPlaces.RegistryKey;
    SetEnvEditorDataPath(FPlaces.DataFolder);
    MEnvEditor->LoadSaveSettings(false);

    MEnvEditor->OnBeginUpdate = [this](TObject*, TMEUpdate) { FPlug.BeginEdit(); };
    MEnvEditor->OnEndUpdate = [this](TObject*, TMEUpdate) { FPlug.EndEdit(); };
    MEnvEditor->OnShowHint = [this](TObject*, const TString& text) { FPlug.SendHintToHost(text); };
    MEnvEditor->OnPaintGhosts = Method<&TSynthEditorForm::PaintOtherZones>(this);
}

void TSynthEditorForm::DoDestroy() {
    MEnvEditor->LoadSaveSettings(true);
    // A bracket that a menu or a tool holds open would leave the host locked.
    TEditorDocument& document = MEnvEditor->Core().Document;
    while (document.EditDepth() > 0) document.EndEdit(false);
    TForm::DoDestroy();
}

TEditorLimits TSynthEditorForm::Limits() const {
    const TDispMetrics& metrics = SynthPanel->Metrics();
    return {SynthPanel->Width(), metrics.Scale(253), metrics.Scale(523), metrics.Scale(135)};
}

void TSynthEditorForm::UpdateZoneNames() {
    PartSelect->Hints().clear();
    for (int i = 0; i < ZoneCount; ++i) PartSelect->Hints().push_back(Model().GetZoneName(i));
}

void TSynthEditorForm::SelectMap(TMapChoice map) {
    Model().LearnMode = false;
    ManualMapBtn->SetDown(false);
    EnvSelect->SetValue(map);
    EnvSelectChange();
}

void TSynthEditorForm::PartSelectChange(TObject*) {
    Model().CurrentZone = Clamp(PartSelect->Value(), 0, ZoneCount - 1);
    const TKeyPart& zone = CurrentZone();
    ShowZoneColor(zone.Color);

    TEditorCore& core = MEnvEditor->Core();
    const bool hadView = core.Document.HasEnvelope();
    const IAxisScroller::TSpan view = core.Surface.Scroller(axTime).Target();
    core.SetEnvelope(&zone.Map(Model().CurrentMap));
    if (hadView) core.View.JumpTo(axTime, view);

    PartNameLabel->SetCaption(Model().GetZoneName(Model().CurrentZone));
    KeyOfsSlider->SetValue(zone.KeyOffset);
    AbsVelBox->SetDown(zone.AbsoluteVelocity);
    RandModeBox->SetDown(zone.RandomGroup);
}

void TSynthEditorForm::EnvSelectChange(TObject*) {
    const bool velocity = EnvSelect->Value() > 0;
    if (velocity) ManualMapBtn->SetDownEx(false, true);
    Model().CurrentMap = velocity ? mcVelocity : mcKey;
    PartSelectChange();
    SetZoneGrids(MEnvEditor->Core(), Model().CurrentMap);
    FPlug.ShowLastInput();

    AbsVelBox->SetVisible(velocity);
    for (TControl* control : std::initializer_list<TControl*>{RandModeBox, KeyOfsSlider, KeyOfsLabel})
        control->SetVisible(!velocity);
}

void TSynthEditorForm::KeyOfsSliderChange(TObject* sender) {
    TKeyPart& zone = CurrentZone();
    FPlug.BeginEdit();
    // Only from the slider: a state may hold more than it can show.
    if (sender == KeyOfsSlider) zone.KeyOffset = KeyOfsSlider->Value();
    zone.AbsoluteVelocity = AbsVelBox->Down();
    zone.RandomGroup = RandModeBox->Down();
    FPlug.EndEdit();
    if (sender == KeyOfsSlider) FPlug.ShowPitchHint(zone.KeyOffset, TPitchUnit::Semitone);
}

void TSynthEditorForm::PartNameLabelClick(TObject*) {
    const TPoint place = PartNameLabel->ClientToScreen({PartNameLabel->Width(), PartNameLabel->Height() / 2});
    const TWeak<TSynthEditorForm> alive(this);
    if (FPlug.RenameZone(Model().CurrentZone, place) && alive) PartSelectChange();
}

void TSynthEditorForm::ManualMapBtnClick(TObject*) {
    if (ManualMapBtn->Down()) {
        EnvSelect->SetValueEx(mcKey, true);
        PartSelect->SetValueEx(0, true);
        Model().LastLearnPos = -1;
    } else {
        ManualMapInput(PastLastKey);
    }
    Model().LearnMode = ManualMapBtn->Down();
}

/// Each key that is higher than the one before ends the current zone just below itself, and starts the next.
void TSynthEditorForm::ManualMapInput(float position) {
    if (!Model().LearnMode || !(position > Model().LastLearnPos)) return;
    {
        const TEditScope edit(MEnvEditor->Core().Document, MEUpdate_All, true);
        MapKeyRange(*CurrentZone().KeyMap, std::exchange(Model().LastLearnPos, position), position);
    }
    PartSelect->StepValue(1, false);
    if (PartSelect->Value() == PartSelect->Max())
        ManualMapBtn->SetDownEx(false, true);
    else if (ManualMapBtn->Down())
        ManualMapBtn->FlashFX(false);
}

bool TSynthEditorForm::IsReadyForState() const {
    return GetWindowThreadProcessId(WindowHandle(), nullptr) == GetCurrentThreadId() && Application().ModalLevel() == 0;
}

/// A dialog that is open, such as a tool's, puts back what it holds when it closes, over a state loaded meanwhile, and
/// an edit that is open works on the zones as they were: the state waits for both.
bool TSynthEditorForm::CanShowNewZones() const {
    return IsReadyForState() && MEnvEditor->Core().Document.EditDepth() == 0;
}

void TSynthEditorForm::ShowNewZones() {
    // A paint that comes anyway shows them too.
    if (!std::exchange(FZonesChanged, true) && !FTakeAtPaint) SynthPanel->Invalidate();
}

/// Starting it again would put its tick off.
void TSynthEditorForm::StartStateTimer() {
    if (!std::exchange(FStateTimerRunning, true)) SetTimer(Handle(), StateTimer, StateTimerMs, nullptr);
}

/// The panel takes the state when it paints, so that what it shows and what the editor edits never differ in between;
/// a hidden panel, which nobody can work with, takes it at once and is laid out when it shows again.
void TSynthEditorForm::StateTimerTick() {
    if (!CanShowNewZones()) return;
    KillTimer(Handle(), StateTimer);
    FStateTimerRunning = false;
    if (!IsWindowVisible(SynthPanel->WindowHandle())) {
        if (!FPlug.TakeLoadedState()) StartStateTimer();
        return;
    }
    FTakeAtPaint = true;
    SynthPanel->Invalidate();
}

void TSynthEditorForm::ShowWaitingZones() {
    if (!FTakeAtPaint && !FZonesChanged) return;
    if (!CanShowNewZones()) return StartStateTimer();
    if (FTakeAtPaint && !FPlug.TakeLoadedState()) StartStateTimer();
    FTakeAtPaint = false;
    if (!std::exchange(FZonesChanged, false)) return;
    // The whole panel is to be painted already.
    UpdateZoneNames();
    SelectMap(Model().CurrentMap);
}

void TSynthEditorForm::Dispatch(TMessage& message) {
    if (message.Msg == ManualMapMessage)
        ManualMapInput(Clamp(std::bit_cast<float>(uint32_t(message.WParam)), 0, 1));
    else if (message.Msg == StateLoadedMessage)
        StartStateTimer();
    else if (message.Msg == WM_TIMER && message.WParam == StateTimer)
        StateTimerTick();
    else
        TForm::Dispatch(message);
}

void TSynthPanel::Dispatch(TMessage& message) {
    if (message.Msg == WM_PAINT) OnBeforePaint(this);
    TWPControlForm::Dispatch(message);
}

} // namespace kestrin
