/*
 * Builds a dialog whose three sliders and own small envelope editor shape a filter, and runs that
 * filter on the envelope of the editor it was opened for. InitForEditor needs the controls that
 * Build makes; it creates the tool, lends its impulse to the inner editor, loads the settings and
 * applies a first preview. After that, a turned slider or an edited impulse leads to
 * ScheduleApply, and ApplyTool reads the controls afresh each time it runs. The inner editor only
 * borrows the impulse from FTool, so EndTool has to detach it before the tool goes.
 */
#include "tools/windows/MEEnvFilterToolForm.h"

#include "controls/menus/QuickPopupMenu.h"
#include "controls/panels/VectorPanel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "editor/windows/MEnvEditor.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = NarrowFormWidth;
/// The form's border is its padding, so the boxes span the client.
constexpr int BoxWidth = FormWidth;
constexpr int ImpulseHeight = 150;
constexpr TPlacement EditorPlace{Margin / 2, BoxCaption + Margin / 2, BoxWidth - Margin, ImpulseHeight};
// The editor starts Margin / 2 below the caption and is ImpulseHeight tall, so this height leaves
// the other half of the margin under it. ResetEditorSize relies on the two constants agreeing.
constexpr int ImpulseBoxHeight = BoxCaption + ImpulseHeight + Margin;

/// Opens the impulse's file dialog once the press that asked for it is over.
constexpr UINT OpenImpulseMessage = WM_USER + 335;

} // namespace

void TMEEnvFilterToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(u"MEEnvFilterToolForm");
    SetCaption(u"Filter");

    UpdateTimer = AddUpdateTimer();

    OptionsBox = AddBox(u"OptionsBox", u"Options", {Margin, CaptionHeight, BoxWidth, BoxHeight(3)});
    WidthLabel = AddLabel(OptionsBox, u"WidthLabel", u"Width", LabelPlace(0));
    OfsLabel = AddLabel(OptionsBox, u"OfsLabel", u"Offset", LabelPlace(1));
    DecimateLabel = AddLabel(OptionsBox, u"DecimateLabel", u"Decimation", LabelPlace(2));
    WidthWheel = AddSlider(OptionsBox, u"WidthWheel", RowPlace(0, SliderLeft, NarrowSliderWidth), 0, 1000, 500,
                           u"|Envelope width");
    OfsWheel =
        AddSlider(OptionsBox, u"OfsWheel", RowPlace(1, SliderLeft, NarrowSliderWidth), -1000, 1000, 0, u"|Time offset");
    DecimateWheel = AddSlider(OptionsBox, u"DecimateWheel", RowPlace(2, SliderLeft, NarrowSliderWidth), 0, 1000, 500,
                              u"|Decimation threshold");
    for (TCustomSelector* control : std::initializer_list<TCustomSelector*>{WidthWheel, OfsWheel, DecimateWheel})
        control->OnChange = Method<&TMEEnvFilterToolForm::AttWheelChange>(this);

    const int impulseTop = BelowFirstBox(3);
    ImpulseBox = AddBox(u"ImpulseBox", u"Impulse", {Margin, impulseTop, BoxWidth, ImpulseBoxHeight});
    // FitToBoxes counts this bottom margin as the gap between the box and the buttons.
    ImpulseBox->SetMargins({0, 0, 0, Margin});
    ImpulseBox->SetScrollOptions({sbCollapsible});
    ImpulseBox->OnMouseDown = Method<&TMEEnvFilterToolForm::ImpulseBoxMouseDown>(this);
    EnvEditor = Add<TMEnvEditor>(ImpulseBox, u"EnvEditor", EditorPlace);
    EnvEditor->SetAnchors({akLeft, akTop, akRight, akBottom});
    EnvEditor->UseToolColors();
    EnvEditor->PanelBits = {pbGlobalPanel};
    EnvEditor->Core().Settings.ViewGradient = false;
    EnvEditor->SetSlidePoints(false);
    EnvEditor->SetSnapToGrid(true);
    mnuResetSize =
        EnvEditor->EnvOptionsMenu->Items().Add(u"Reset editor size", [this](TObject*) { ResetEditorSize(); });
    mnuResetSize->SetName(u"mnuResetSize");
    mnuResetSize->SetVisible(false);
    // The handler is set before OkBtn exists, so a resize during the rest of Build can reach
    // FitToBoxes too early; its null check covers that.
    ImpulseBox->OnResize = Method<&TMEEnvFilterToolForm::FitToBoxes>(this);

    ResetBtn = AddActionButton(u"ResetBtn", u"Reset", ResetTag);
    ResetBtn->OnClick = Method<&TMEEnvFilterToolForm::FullResetBtnClick>(this);
    OkBtn = AddActionButton(u"OkBtn", u"Accept", AcceptTag);
    ImpulseBox->SetCollapsed(true);
    // Counts only the caption of the impulse's box, because the box has just been folded. Once it
    // unfolds, FitToBoxes measures the real height.
    SetToolClientSize(FormWidth, impulseTop + BoxCaption + Margin + ButtonHeight + Margin);
}

// Loaded settings may have unfolded the box since Build chose a height for the folded one, so the
// form is measured again as it shows.
void TMEEnvFilterToolForm::DoShow() {
    TMEBaseModalForm::DoShow();
    FitToBoxes(nullptr);
}

// Adds up what lies below the top edge: with the box ending at 200, a margin of 8, a button of 24
// and a padding of 8, the client becomes 240 high. The width stays as it is.
void TMEEnvFilterToolForm::FitToBoxes(TObject*) {
    if (!ImpulseBox || !OkBtn) return;
    const int height =
        ImpulseBox->BoundsRect().Bottom + ImpulseBox->Margins().Bottom + OkBtn->Height() + Padding().Bottom;
    // A height that already fits is left alone, so a call that comes back here through the box's
    // OnResize ends without another resize.
    if (height != ClientHeight()) SetToolClientSize(ClientWidth(), height);
}

void TMEEnvFilterToolForm::InitForEditor(TEditorCore& editor) {
    SetEditor(editor);
    FTool = std::make_unique<TEnvFilterTool>(editor);
    EnvEditor->SetEnvelope(&FTool->Impulse());
    EnvEditor->LayoutPanels();
    EnvEditor->OnEndUpdate = Method<&TMEEnvFilterToolForm::ImpulseChanged>(this);
    EnvEditor->OnShowHint = Method<&TMEEnvFilterToolForm::ImpulseHint>(this);
    // The inner editor's settings go under the outer editor's key, in a subkey with this form's
    // name. If the outer editor has no key, the inner one keeps what it had.
    if (!editor.Settings.RegKey.empty()) EnvEditor->Core().Settings.RegKey = editor.Settings.RegKey + u"\\" + Name();
    // Loading comes before the preview, so that the first result already uses the stored
    // positions. The preview takes no undo step.
    LoadSaveSettings(false);
    ApplyTool(true, false);
}

// The handlers go first, so that closing nested tools and detaching the impulse cannot schedule
// another apply. Once FTool is empty, ApplyTool and OpenImpulseFile return at once, even if a
// posted message is still on its way.
void TMEEnvFilterToolForm::EndTool() {
    UpdateTimer->SetEnabled(false);
    EnvEditor->OnEndUpdate = {};
    EnvEditor->OnShowHint = {};
    // A tool opened from the impulse editor's own menu goes with the impulse, which it gives back as it was; the
    // editor lets go of the impulse before the tool frees it.
    CloseToolsOn(EnvEditor->Core());
    EnvEditor->SetEnvelope(nullptr);
    FTool.reset();
}

void TMEEnvFilterToolForm::ApplyTool(bool process, bool saveUndo) {
    if (!FTool) return;
    // This run uses the newest settings, so an apply that is still waiting on the timer would only
    // repeat it.
    UpdateTimer->SetEnabled(false);
    FTool->Settings = ReadSettings();
    FTool->Apply(process, saveUndo);
}

TEnvFilterSettings TMEEnvFilterToolForm::ReadSettings() const {
    return {WidthWheel->Value(), OfsWheel->Value(), DecimateWheel->Value(), ImpulseBox->Collapsed()};
}

void TMEEnvFilterToolForm::ShowSettings(const TEnvFilterSettings& settings) {
    WidthWheel->SetValue(settings.WidthWheel);
    OfsWheel->SetValue(settings.OfsWheel);
    DecimateWheel->SetValue(settings.DecimateWheel);
    ImpulseBox->SetCollapsed(settings.ImpulseBoxCollapsed);
}

// Starts from what the controls show, so an ini without the "ImpulseBox" entry leaves the box
// folded or open as it is. The controls are written back only on loading, after both the fold and
// the sliders have been read.
void TMEEnvFilterToolForm::LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) {
    TEnvFilterSettings settings = ReadSettings();
    const TString section = ToolSettingsSection(Name());
    if (save)
        ini.WriteInteger(section, u"ImpulseBox", settings.ImpulseBoxCollapsed ? 1 : 0);
    else
        settings.ImpulseBoxCollapsed = ini.ReadBool(section, u"ImpulseBox", settings.ImpulseBoxCollapsed);
    SaveLoadToolControls(settings, TEnvFilterSettings::Controls, ini, Name(), save);
    if (!save) ShowSettings(settings);
}

void TMEEnvFilterToolForm::ResetImpulse() {
    TEditorCore& impulseEditor = EnvEditor->Core();
    impulseEditor.EditEnvelope(u"reset", aeReload,
                               [](TCustomMEnvelope& impulse) { LoadDefaultFilterImpulse(impulse); });
}

// Does nothing while the box is folded, as it would otherwise be given its open height in that
// state.
void TMEEnvFilterToolForm::ResetEditorSize() {
    if (ImpulseBox->Collapsed()) return;
    const TDispMetrics& metrics = Metrics();
    // The box is sized before the editor: the editor is anchored to all four sides, so resizing
    // the box afterwards would stretch the bounds set here. The constants are in unscaled units
    // and go through Scale, while the box's client width is used as it is.
    ImpulseBox->SetHeight(metrics.Scale(ImpulseBoxHeight));
    EnvEditor->SetBounds(metrics.Scale(EditorPlace.Left), metrics.Scale(EditorPlace.Top),
                         ImpulseBox->ClientWidth() - metrics.Scale(Margin), metrics.Scale(EditorPlace.Height));
    FitToBoxes(nullptr);
}

// A press that folds or unfolds the box does not come here; of the others, only one on the caption of the open box
// asks for a file. The second press of a double click, which unfolded the box with its first, does not.
void TMEEnvFilterToolForm::ImpulseBoxMouseDown(TObject*, TMouseButton button, TShiftState shift, int, int y) {
    if (button != mbLeft || shift.Has(ssDouble) || ImpulseBox->Collapsed() || y >= ImpulseBox->GetCaptionRect().Bottom)
        return;
    PostMessageW(Handle(), OpenImpulseMessage, 0, 0);
}

// Runs from a posted message, by which time the tool may have ended, hence the check of FTool. The
// item is found by its name, not its caption or position, and without a match nothing happens.
void TMEEnvFilterToolForm::OpenImpulseFile() {
    if (!FTool || !EnvEditor->EnvOptionsMenu) return;
    for (TMenuItem* item : EnvEditor->EnvOptionsMenu->Items().Items())
        if (item->Name() == u"OpenMenu") return item->Click();
}

void TMEEnvFilterToolForm::Dispatch(TMessage& message) {
    if (message.Msg == OpenImpulseMessage) return OpenImpulseFile();
    TMEBaseModalForm::Dispatch(message);
}

// The settings now on the controls, not those of the last apply, decide whether the change is
// applied at once.
void TMEEnvFilterToolForm::ScheduleApply() {
    TMEBaseModalForm::ScheduleApply(*UpdateTimer, ReadSettings().AppliesAtOnce());
}

// The cast is unchecked, so this handler may be attached only to a TCustomSelector. All three
// sliders are shown against 1000, so 250 stands for a quarter, and the offset can be negative.
void TMEEnvFilterToolForm::AttWheelChange(TObject* sender) {
    ShowPercent(static_cast<TCustomSelector*>(sender)->Value(), 1000);
    ScheduleApply();
}

void TMEEnvFilterToolForm::ImpulseChanged(TObject*, TMEUpdate) {
    ScheduleApply();
}

void TMEEnvFilterToolForm::ImpulseHint(TObject*, const TString& text) {
    if (TEditorCore* editor = Editor()) editor->Document.ShowHint(text);
}

// Sliders that already stand at their defaults need not report a change, so the last call
// schedules the apply in any case.
void TMEEnvFilterToolForm::FullResetBtnClick(TObject*) {
    for (TCustomSelector* control : std::initializer_list<TCustomSelector*>{WidthWheel, OfsWheel, DecimateWheel})
        control->SetValue(control->DefaultValue());
    ResetImpulse();
    ScheduleApply();
}

} // namespace kestrin
