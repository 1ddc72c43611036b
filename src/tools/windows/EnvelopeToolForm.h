// The dialog of one envelope tool whose settings its controls show: the part that every such dialog shares.
#pragma once

#include "tools/windows/MEBaseModalForm.h"

#include <memory>

namespace kestrin {

/// Owns the tool from `InitForEditor` to the end of the dialog, and hands it the controls' settings on every change.
template <class TTool>
class TEnvelopeToolForm : public TMEBaseModalForm {
public:
    using TSettings = decltype(TTool::Settings);
    using TMEBaseModalForm::TMEBaseModalForm;

    /// Keeps the editor's envelope, loads the settings and previews.
    void InitForEditor(TEditorCore& editor) {
        SetEditor(editor);
        FTool = std::make_unique<TTool>(editor);
        ToolCreated(*FTool);
        LoadSaveSettings(false);
        ApplyTool(true, false);
    }

    void ApplyTool(bool process, bool saveUndo) override {
        if (!FTool) return;
        BeforeApply();
        FTool->Settings = ReadSettings();
        FTool->Apply(process, saveUndo);
    }

protected:
    /// What the controls show now.
    virtual TSettings ReadSettings() const = 0;
    /// For a dialog whose controls depend on the envelope, before the stored settings load.
    virtual void ToolCreated(TTool&) {}
    virtual void BeforeApply() {}
    void EndTool() override { FTool.reset(); }

    std::unique_ptr<TTool> FTool;
};

} // namespace kestrin
