#pragma once

// The small form whose panel stands in the host for a plug-in editor that the loader opened detached.

#include "controls/buttons/SysBtn.h"
#include "controls/forms/CustomWPForm.h"
#include "controls/simple/QuickLabel.h"
#include "hosting/bridge/windows/WrapperSynthPanel.h"

namespace kestrin {

class TBridgedEditorForm : public TCustomWPForm {
public:
    TWrapperSynthPanel* SynthPanel = nullptr;
    TQuickLabel* lblMessage1 = nullptr;
    TQuickLabel* lblMessage3 = nullptr;
    TSysBtn* ShowEditorBtn = nullptr;
    /// The button was clicked.
    TNotifyEvent OnShowEditor;

    using TCustomWPForm::TCustomWPForm;

protected:
    void Build() override;
    void DoCreate() override;

private:
    TQuickLabel* AddMessage(const TString& name, int top, const TString& text);
    void ShowEditorBtnClick(TObject* sender);
};

} // namespace kestrin
