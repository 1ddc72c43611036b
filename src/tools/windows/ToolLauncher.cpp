/*
 * Opens tool dialogs on an editor and, on Accept, lets the form do its work. RunEnvelopeTool and
 * RunSampleTool check that there is something to edit, pick the form by the tool's kind and pass
 * it to RunModal, with a `prepare` step where a form needs a mode. RunSpectralMaskDialog shows its
 * form itself, since it hands a mask to its caller instead of changing the sample. StartUpTools
 * registers these entry points with the editor's launcher.
 */
#include "tools/windows/ToolLauncher.h"

#include "editor/commands/SampleFileCommands.h"
#include "editor/commands/ToolLauncher.h"
#include "tools/StartUp.h"
#include "tools/windows/MEAmpToolForm.h"
#include "tools/windows/MEArpToolForm.h"
#include "tools/windows/MEBlurToolForm.h"
#include "tools/windows/MEDecimateToolForm.h"
#include "tools/windows/MEDenoiseToolForm.h"
#include "tools/windows/MEDrumStretchToolForm.h"
#include "tools/windows/MEEQToolForm.h"
#include "tools/windows/MEEnvFilterToolForm.h"
#include "tools/windows/MELoopToolForm.h"
#include "tools/windows/MEOggOptionsForm.h"
#include "tools/windows/MEPeriodToolForm.h"
#include "tools/windows/MEReverbToolForm.h"
#include "tools/windows/MEScaleToolForm.h"
#include "tools/windows/MESmoothToolForm.h"
#include "tools/windows/MEStretchToolForm.h"
#include "tools/windows/MEWAVPropForm.h"

namespace kestrin {
namespace {

/// Answers whether the tool was accepted on an editor that is still there.
template <class TToolForm>
bool RunModalAccepted(TEditorCore& editor, const std::function<void(TToolForm&)>& prepare = {}) {
    // Lives until this function returns, so ApplyTool can still read the controls after ShowModal
    // has closed the dialog.
    const TOwned<TToolForm> form = Make<TToolForm>(nullptr);
    // The mode has to be set first: InitForEditor loads the stored settings and, for an audio
    // tool, calls ToolCreated before the load and SettingsLoaded after it.
    if (prepare) prepare(*form);
    form->InitForEditor(editor);
    const bool accepted = form->ShowModal() == mrOk;
    // An editor freed while the tool was open has taken the tool's hold on it along.
    if (!form->Editor()) return false;
    // Runs after a cancel too, with both flags false, on which the shared audio form returns at
    // once. Even after Accept that form changes nothing when MissingInput has a text, so the
    // answer tells of the button, not of a changed sample.
    form->ApplyTool(accepted, accepted);
    return accepted;
}

template <class TToolForm>
void RunModal(TEditorCore& editor, const std::function<void(TToolForm&)>& prepare = {}) {
    RunModalAccepted(editor, prepare);
}

/// The denoise tool's analysis: opened on the editor, applied once without showing, freed.
void AcquireNoiseProfile(TEditorCore& editor) {
    const TOwned<TMEDenoiseToolForm> form = Make<TMEDenoiseToolForm>(nullptr);
    form->SetMode(TDenoiseMode::AcquireProfile);
    form->InitForEditor(editor);
    // No button is pressed here, so both flags are passed as true; with either one false the
    // shared form's ApplyTool does nothing.
    if (form->Editor()) form->ApplyTool(true, true);
}

/// The loop shows while it is tuned, and is selected once the tuner has gone, whatever the tuner did.
void RunLoopTuner(TEditorCore& editor) {
    TSampleEditor& mode = *editor.SampleEditor();
    // Stays on after the tuner closes; nothing here puts the earlier value back.
    editor.Settings.ViewLoop = true;
    mode.ShowPoints();
    RunModal<TMELoopToolForm>(editor);
    TSampleEditor* after = editor.SampleEditor();
    if (!after || !after->Sample().HasLoop()) return;
    const TWAVRegion& loop = after->Sample().Loop();
    const TEditScope edit(editor.Document, TMEUpdate(MEUpdate_Selection));
    // The end is the time one frame past `loop.End`: a loop from 100 to 199 is selected from frame
    // 100 up to frame 200, which is 100 frames.
    editor.View.SetSelection(after->FramesToTime(loop.Start), after->FramesToTime(loop.End + 1.0));
}

} // namespace

void RunEnvelopeTool(TEnvelopeToolKind tool, TEditorCore& editor) {
    if (!editor.Document.HasEnvelope()) return;
    // A kind without a case opens nothing, so a new tool needs its own case here.
    switch (tool) {
    case etScaleLevels: return RunModal<TMEScaleToolForm>(editor);
    case etDecimate: return RunModal<TMEDecimateToolForm>(editor);
    case etSmoothUp: return RunModal<TMESmoothToolForm>(editor);
    case etFilter: return RunModal<TMEEnvFilterToolForm>(editor);
    case etCreateSequence: return RunModal<TMEArpToolForm>(editor);
    }
}

void RunSampleTool(TSampleToolKind tool, TEditorCore& editor) {
    if (!editor.SampleEditor()) return;
    switch (tool) {
    case stAmp: return RunModal<TMEAmpToolForm>(editor);
    case stBlur: return RunModal<TMEBlurToolForm>(editor);
    case stTimeStretch: return RunModal<TMEStretchToolForm>(editor);
    // The same form as for stTimeStretch, switched to pasting. The lambda runs inside RunModal,
    // before the form is initialised, so its captured reference is still good.
    case stPasteStretch:
        return RunModal<TMEStretchToolForm>(
            editor, [&](TMEStretchToolForm& form) { form.SetPasteMode(editor.SampleEditor()->Sample()); });
    case stPeriodCutter: return RunModal<TMEPeriodToolForm>(editor);
    case stReverb: return RunModal<TMEReverbToolForm>(editor);
    case stLoopTuner: return RunLoopTuner(editor);
    case stEqualizer: return RunModal<TMEEQToolForm>(editor);
    case stSpectralMask:
        return RunModal<TMEEQToolForm>(editor, [](TMEEQToolForm& form) { form.SetMode(TEQMode::SpectralMask); });
    case stDrumStretch: return RunModal<TMEDrumStretchToolForm>(editor);
    case stDenoise: return RunModal<TMEDenoiseToolForm>(editor);
    case stAcquireNoiseProfile: return AcquireNoiseProfile(editor);
    case stPasteReplaceDrum:
        return RunModal<TMEDrumStretchToolForm>(editor, [&](TMEDrumStretchToolForm& form) {
            form.SetMode(TDrumMode::PasteReplace, editor.SampleEditor()->Sample());
        });
    }
}

bool RunDropReplaceDrum(TEditorCore& editor, const TString& fileName) {
    if (!editor.SampleEditor()) return false;
    bool loaded = false;
    const bool accepted = RunModalAccepted<TMEDrumStretchToolForm>(editor, [&](TMEDrumStretchToolForm& form) {
        form.SetMode(TDrumMode::DropReplace, editor.SampleEditor()->Sample(), fileName);
        // Noted while the form exists, since RunModalAccepted frees it before returning. A file
        // that failed to load still opens the dialog, but the answer is then false even after
        // Accept.
        loaded = form.Replacement() != nullptr;
    });
    return accepted && loaded;
}

bool RunSpectralMaskDialog(TEditorCore& editor, const std::function<void(const TSpectralMaskProcess&)>& accepted) {
    if (!editor.SampleEditor()) return false;
    const TOwned<TMEEQToolForm> form = Make<TMEEQToolForm>(nullptr);
    form->SetMode(TEQMode::SpectralMask);
    // What is mixed in is not the selection, so there is nothing to preview.
    form->PrevBtn->SetEnabled(false);
    form->PrevBtn->SetVisible(false);
    form->InitForEditor(editor);
    // An editor freed while the dialog was open has taken the dialog's hold on it along.
    if (form->ShowModal() != mrOk || !form->Editor()) return false;
    const bool smooth = form->ReadSettings().SmoothBox;
    // The mask refers to the local form and `smooth`, so `accepted` has to use it before returning
    // and must not keep it for later.
    accepted([&](TWAVSample& sample, int start, int end, bool invert) {
        ApplySpectralMask(sample, start, end, form->Curve(), smooth, invert);
    });
    return true;
}

void StartUpTools() {
    SetEnvelopeToolLauncher(&RunEnvelopeTool);
    // Designated initialisers have to follow the order in which the struct declares its fields.
    SetSampleToolLaunchers({.AskExportOptions = &AskExportOptions,
                            .EditProperties = &RunSampleProperties,
                            .RunTool = &RunSampleTool,
                            .AskSpectralMask = &RunSpectralMaskDialog,
                            .ReplaceSelectionByFile = &RunDropReplaceDrum});
}

} // namespace kestrin
