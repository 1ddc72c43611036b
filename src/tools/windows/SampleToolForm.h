// The dialog of one audio tool of the wave editor: the part that every such dialog shares. The controls gather the
// tool's settings; the tool's form adds them and its processing of a range, the frame does the rest.
#pragma once

#include "audio/Hooks.h"
#include "controls/buttons/CheckBox.h"
#include "controls/core/CustomSelector.h"
#include "controls/menus/QuickPopupMenu.h"
#include "controls/panels/VectorPanel.h"
#include "controls/text/QuickMemo.h"
#include "editor/SampleEditor.h"
#include "editor/commands/SampleCommands.h"
#include "editor/windows/MEnvEditor.h"
#include "tools/envelope/ToolControls.h"
#include "tools/windows/MEBaseModalForm.h"

#include <functional>

namespace kestrin {

/// The items of a list, from a table of its texts.
template <size_t N>
std::vector<TString> ListItems(const std::u16string_view (&items)[N]) {
    return {std::begin(items), std::end(items)};
}

/// Ties each field of `TSettings` to the control that edits it. Preview processes a copy of at most five seconds of
/// the selection and hands it to the editor for playing; Accept processes the selection (or the whole sample) as one
/// undo step; any other close leaves the sample untouched, since nothing but Accept ever writes to it.
template <class TSettings>
class TSampleToolForm : public TMEBaseModalForm {
public:
    static constexpr int PreviewSeconds = 5;

    TSysBtn* ResetBtn = nullptr;
    TSysBtn* OkBtn = nullptr;
    TSysBtn* PrevBtn = nullptr;

    using TMEBaseModalForm::TMEBaseModalForm;

    void InitForEditor(TEditorCore& editor) {
        SetEditor(editor);
        ToolCreated();
        LoadSaveSettings(false);
        SettingsLoaded();
    }

    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override {
        TSettings settings = ReadSettings();
        SaveLoadToolControls(settings, TSettings::Controls, ini, Name(), save);
        const TString section = ToolSettingsSection(Name());
        for (const TSwitch& option : FSwitches) {
            bool& value = settings.*option.Field;
            if (save)
                ini.WriteBool(section, option.Name, value);
            else
                value = ini.ReadBool(section, option.Name, value);
        }
        if (!save) ShowSettings(settings);
        for (TVectorPanel* box : FFoldingBoxes)
            if (save)
                ini.WriteBool(section, box->Name(), box->Collapsed());
            else
                box->SetCollapsed(ini.ReadBool(section, box->Name(), box->Collapsed()));
    }

    /// Only an accepted tool touches the sample; previews work on copies.
    void ApplyTool(bool process, bool saveUndo) override {
        if (!process || !saveUndo || !Editor() || !Editor()->SampleEditor()) return;
        TSampleEditor& mode = *Editor()->SampleEditor();
        if (const TStringView missing = MissingInput(); !missing.empty())
            return Editor()->Document.ShowHint(TString(missing));
        mode.ClickFree.FClickFree = Editor()->Settings.ClickFree;
        EditSample(*Editor(), UndoName(), {},
                   [this](TWAVSample& sample, int start, int end) { ProcessSample(sample, start, end); });
    }

    /// Processes frames `start`..`end` of any sample with what the controls show now: the editor's own, whose edges
    /// click-free editing softens, or a preview copy.
    void ProcessSample(TWAVSample& sample, int start, int end) {
        if (sample.Length() < 1) return;
        const THookedWaitCursor busy;
        TSampleEditor* mode = Editor() ? Editor()->SampleEditor() : nullptr;
        const bool own = mode && &mode->Sample() == &sample;
        const TSettings settings = ReadSettings();
        const bool bracket = own && SoftensEdges();
        if (bracket) mode->ClickFreeEdit(KeepEdges);
        Process(sample, start, end, settings, own);
        if (bracket) mode->ClickFreeEdit(MixEdges);
        if (Editor()) Editor()->Document.ShowHint(std::exchange(FFailure, {}));
    }

    void PrevBtnClick(TObject*) {
        TSampleEditor* mode = Editor() ? Editor()->SampleEditor() : nullptr;
        if (!mode) return;
        std::unique_ptr<TWAVSample> preview = mode->CreatePreviewSample(PreviewSeconds);
        if (!preview) return;
        ProcessSample(*preview, 0, preview->Length() - 1);
        mode->PlayPreview(std::move(preview));
    }

    void ResetBtnClick(TObject*) {
        for (const TBinding& binding : FBindings) binding.Reset();
        ToolReset();
        SettingsChanged(ReadSettings());
    }

    /// What the controls show now.
    TSettings ReadSettings() const {
        TSettings settings;
        for (const TBinding& binding : FBindings) binding.Read(settings);
        return settings;
    }
    void ShowSettings(const TSettings& settings) {
        for (const TBinding& binding : FBindings) binding.Show(settings);
        SettingsChanged(settings);
    }

protected:
    /// The short lower-case name of the tool's undo step.
    virtual TStringView UndoName() const = 0;
    /// The tool's work on the range, within the frame's bracket.
    virtual void Process(TWAVSample& sample, int start, int end, const TSettings& settings, bool editorSample) = 0;
    /// Why the tool cannot run at all, such as audio it needs and has not got; empty when it can. Accept then
    /// leaves the sample and the undo steps alone and shows the text.
    virtual TStringView MissingInput() const { return {}; }
    /// False for a tool that changes the range's length, which fades the edges of its new block itself.
    virtual bool SoftensEdges() const { return true; }
    /// Whether the editor's edges are to be faded: click-free editing is on.
    bool ClickFreeOn() const { return Editor() && Editor()->Settings.ClickFree; }
    /// After a tool changed the range's length: the editor selects the new range, if it had a selection.
    void SelectNewRange(int start, int end) {
        TSampleEditor* mode = Editor() ? Editor()->SampleEditor() : nullptr;
        if (mode && Editor()->Document.Selection().Exists() && end >= start) mode->SelectFrames(start, end);
    }
    /// Whether the selection covers the whole sample, as it does without one: nothing lies outside it then.
    bool WholeSampleSelected() const {
        TSampleEditor* mode = Editor() ? Editor()->SampleEditor() : nullptr;
        if (!mode) return false;
        int start = 0, end = 0;
        mode->GetSelection(start, end);
        return start == 0 && end == mode->Sample().Length() - 1;
    }
    /// Tells the user, in the hint line, why a run changed nothing.
    void ShowFailure(TStringView text) { FFailure = TString(text); }
    /// The text that a moved control shows in the editor's hint line, by its tag.
    virtual TString HintOf(const TSettings& /*settings*/, int /*tag*/) const { return {}; }
    /// For controls that follow others, after every change and load.
    virtual void SettingsChanged(const TSettings& /*settings*/) {}
    /// For a tool whose defaults or lists depend on the editor, before the stored settings load.
    virtual void ToolCreated() {}
    /// For a tool that starts its work as it opens.
    virtual void SettingsLoaded() {}
    /// For what Reset restores besides the bound controls.
    virtual void ToolReset() {}
    /// A box that folds, whose folding is saved with the settings under its name.
    void KeepFolding(TVectorPanel* box) {
        box->SetScrollOptions({sbCollapsible});
        FFoldingBoxes.push_back(box);
    }

    /// The three action buttons, wired; `preview` false leaves Preview out.
    void AddToolButtons(bool preview = true) {
        ResetBtn = AddActionButton(u"ResetBtn", u"Reset", ResetTag);
        ResetBtn->OnClick = Method<&TSampleToolForm::ResetBtnClick>(this);
        OkBtn = AddActionButton(u"OkBtn", u"Accept", AcceptTag);
        if (!preview) return;
        PrevBtn = AddActionButton(u"PrevBtn", u"Preview", PreviewTag);
        PrevBtn->OnClick = Method<&TSampleToolForm::PrevBtnClick>(this);
    }

    /// Ties a slider, knob or list to an integer field; it takes the field's default and shows its hint on a change.
    void Bind(int TSettings::*field, TCustomSelector* control, intptr_t tag) {
        control->Tag = tag;
        const int value = TSettings{}.*field;
        control->SetDefaultValue(value);
        control->SetValue(value);
        control->OnChange = Method<&TSampleToolForm::ControlChange>(this);
        FBindings.push_back({[=](TSettings& s) { s.*field = control->Value(); },
                             [=](const TSettings& s) { control->SetValue(s.*field); },
                             [=] { control->ResetToDefault(); }});
    }
    /// Ties a check box to a switch, saved after the table's values under the box's name.
    void Bind(bool TSettings::*field, TVectorCheckBox* box) {
        const bool value = TSettings{}.*field;
        box->SetChecked(value);
        FSwitches.push_back({box->Name(), field});
        FBindings.push_back({[=](TSettings& s) { s.*field = box->Checked(); },
                             [=](const TSettings& s) { box->SetChecked(s.*field); }, [=] { box->SetChecked(value); }});
    }

    /// Ties a field to a text, typed afresh at each opening: it is not saved, and Reset empties it.
    void Bind(TString TSettings::*field, TQuickEdit* edit) {
        edit->OnChange = Method<&TSampleToolForm::EditChange>(this);
        FBindings.push_back({[=](TSettings& s) { s.*field = edit->Text(); },
                             [=](const TSettings& s) {
                                 if (edit->Text() != s.*field) edit->SetText(s.*field);
                             },
                             [=] { edit->SetText(u""); }});
    }

    /// A folding box below the others, folded at first, holding an editor of the tool's own for an impulse or a
    /// curve; the form grows and shrinks with it. Its editor keeps its settings under the tool's key.
    TMEnvEditor* AddEditorBox(TVectorPanel*& box, const TString& boxName, const TString& caption,
                              const TString& editorName, TPlacement place, int editorHeight) {
        using namespace ToolGrid;
        box = AddBox(boxName, caption, {place.Left, place.Top, place.Width, BoxCaption + editorHeight + Margin});
        box->SetMargins({0, 0, 0, Margin});
        KeepFolding(box);
        auto* editor = Add<TMEnvEditor>(box, editorName,
                                        {Margin / 2, BoxCaption + Margin / 2, place.Width - Margin, editorHeight});
        editor->SetAnchors({akLeft, akTop, akRight, akBottom});
        editor->UseToolColors();
        editor->PanelBits = {pbGlobalPanel};
        editor->Core().Settings.ViewGradient = false;
        editor->OnShowHint = [this](TObject*, const TString& text) {
            if (Editor()) Editor()->Document.ShowHint(text);
        };
        FEditorBox = box;
        FBoxEditor = editor;
        box->OnMouseDown = Method<&TSampleToolForm::EditorBoxMouseDown>(this);
        box->OnResize = Method<&TSampleToolForm::FitToBoxes>(this);
        box->SetCollapsed(true);
        return editor;
    }
    /// Lets the editor box fill a form that the user sizes, down to the action buttons: it neither folds nor sizes
    /// the form then.
    void LetEditorBoxFill() {
        using namespace ToolGrid;
        FEditorBox->SetScrollOptions({});
        std::erase(FFoldingBoxes, FEditorBox);
        FEditorBox->OnResize = {};
        FEditorBox->SetAlign(alClient);
        FEditorBox->SetMargins({0, Margin, 0, Margin + ButtonHeight});
        FBoxFills = true;
    }
    /// Grids for a curve over a background that the owner paints: fine steps to snap to, no lines or scrolling of the
    /// editor's own, and points that are placed and stepped rather than slid.
    static void UsePaintedCurveGrids(TMEnvEditor& editor) {
        TEditorGrids& grids = editor.Core().Grids;
        TGridSetup time = grids[axTime], level = grids[axLevel];
        time.Kind = level.Kind = gkNone;
        time.Value = level.Value = vfPercent;
        time.Step = 0.02;
        time.MajorCount = 1;
        level.Step = 0.0625;
        level.MajorCount = 8;
        grids.SetGrid(axTime, time);
        grids.SetGrid(axLevel, level);
        editor.LayoutPanels();
        editor.SetSlidePoints(false);
        editor.SetSnapToGrid(true);
        editor.SetStepEditing(true);
    }
    /// Gives an editor of the tool's own a settings key below the tool's.
    void KeyEditorBelow(TMEnvEditor& editor) {
        if (Editor() && !Editor()->Settings.RegKey.empty())
            editor.Core().Settings.RegKey = Editor()->Settings.RegKey + u"\\" + Name();
    }

    void DoShow() override {
        TMEBaseModalForm::DoShow();
        FitToBoxes(nullptr);
    }

    void EndTool() override {
        if (Editor() && Editor()->SampleEditor()) Editor()->SampleEditor()->PlayPreview(nullptr);
        if (FBoxEditor) FBoxEditor->OnShowHint = {};
    }

    /// A press on the caption of the open editor box opens a file into its editor, with the editor's own command.
    virtual void OpenEditorFile() {
        if (!FBoxEditor || !FBoxEditor->EnvOptionsMenu) return;
        for (TMenuItem* item : FBoxEditor->EnvOptionsMenu->Items().Items())
            if (item->Name() == u"OpenMenu") return item->Click();
    }

    void Dispatch(TMessage& message) override {
        if (message.Msg == OpenFileMessage) return OpenEditorFile();
        TMEBaseModalForm::Dispatch(message);
    }

private:
    // Keep both edges of the rewritten range, then crossfade them with the new audio.
    static constexpr int KeepEdges = 0xE41;
    static constexpr int MixEdges = 0x740;

    struct TBinding {
        std::function<void(TSettings&)> Read;
        std::function<void(const TSettings&)> Show;
        std::function<void()> Reset;
    };

    void ControlChange(TObject* sender) {
        const TSettings settings = ReadSettings();
        SettingsChanged(settings);
        const TString hint = HintOf(settings, int(static_cast<TComponent*>(sender)->Tag));
        if (Editor() && !hint.empty()) Editor()->Document.ShowHint(hint);
    }

    void EditChange(TObject*) { SettingsChanged(ReadSettings()); }

    struct TSwitch {
        TString Name;
        bool TSettings::*Field;
    };

    /// Opens the file once the press that asked for it is over.
    static constexpr UINT OpenFileMessage = WM_USER + 336;

    // A press that folds or unfolds the box does not come here, nor the second press of the double click that
    // unfolded it.
    void EditorBoxMouseDown(TObject*, TMouseButton button, TShiftState shift, int, int y) {
        if (button != mbLeft || shift.Has(ssDouble) || FEditorBox->Collapsed() ||
            y >= FEditorBox->GetCaptionRect().Bottom)
            return;
        PostMessageW(Handle(), OpenFileMessage, 0, 0);
    }

    void FitToBoxes(TObject*) {
        if (!FEditorBox || !OkBtn || FBoxFills) return;
        const int height =
            FEditorBox->BoundsRect().Bottom + FEditorBox->Margins().Bottom + OkBtn->Height() + Padding().Bottom;
        if (height != ClientHeight()) SetToolClientSize(ClientWidth(), height);
    }

    std::vector<TBinding> FBindings;
    std::vector<TSwitch> FSwitches;
    std::vector<TVectorPanel*> FFoldingBoxes;
    TVectorPanel* FEditorBox = nullptr;
    bool FBoxFills = false;
    TString FFailure;
    TMEnvEditor* FBoxEditor = nullptr;
};

} // namespace kestrin
