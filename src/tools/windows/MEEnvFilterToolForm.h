// "Filter": the envelope convolved with an impulse shape that the user draws in the dialog's own editor.
#pragma once

#include "base/windows/QuickTimer.h"
#include "tools/envelope/EnvelopeTools.h"
#include "tools/windows/MEBaseModalForm.h"

namespace kestrin {

class TMEnvEditor;
class TMenuItem;

class TMEEnvFilterToolForm : public TMEBaseModalForm {
public:
    TQuickTimer* UpdateTimer = nullptr;
    TVectorPanel* OptionsBox = nullptr;
    /// Folds away the impulse's editor.
    TVectorPanel* ImpulseBox = nullptr;
    TSysBtn* ResetBtn = nullptr;
    TSysBtn* OkBtn = nullptr;
    /// Shows and edits the dialog's copy of the impulse, which goes back to the shared one when the dialog closes.
    TMEnvEditor* EnvEditor = nullptr;
    TQuickLabel* DecimateLabel = nullptr;
    TQuickLabel* OfsLabel = nullptr;
    TQuickLabel* WidthLabel = nullptr;
    TVectorSlider* WidthWheel = nullptr;
    TVectorSlider* OfsWheel = nullptr;
    TVectorSlider* DecimateWheel = nullptr;
    /// "Reset editor size", in the impulse editor's options menu, hidden while the dialog keeps one size.
    TMenuItem* mnuResetSize = nullptr;

    using TMEBaseModalForm::TMEBaseModalForm;

    /// Keeps the editor's envelope, lets the impulse's editor speak through it, loads the settings and previews.
    void InitForEditor(TEditorCore& editor);
    void ApplyTool(bool process, bool saveUndo) override;
    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override;
    /// Loads the factory shape into the impulse's editor, as one step of its own history.
    void ResetImpulse();
    /// The impulse's editor takes the place and the size that the dialog gives it at first.
    void ResetEditorSize();

    void Dispatch(TMessage& message) override;

protected:
    void Build() override;
    void DoShow() override;
    void EndTool() override;

private:
    TEnvFilterSettings ReadSettings() const;
    void ShowSettings(const TEnvFilterSettings& settings);
    /// A wide impulse or a low decimation makes the work slow, so a burst of changes is applied once, when it is over.
    void ScheduleApply();
    /// The form follows the impulse's box as it folds.
    void FitToBoxes(TObject*);

    void ImpulseBoxMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y);
    /// "Open state file..." of the impulse's editor, so that a state file becomes the impulse.
    void OpenImpulseFile();
    void AttWheelChange(TObject*);
    void ImpulseChanged(TObject*, TMEUpdate);
    void ImpulseHint(TObject*, const TString& text);
    void FullResetBtnClick(TObject*);

    std::unique_ptr<TEnvFilterTool> FTool;
};

} // namespace kestrin
