// "Decimate": removes the points of the envelope that its curve does not need.
#pragma once

#include "tools/envelope/EnvelopeTools.h"
#include "tools/windows/MEBaseModalForm.h"

namespace kestrin {

class TMEDecimateToolForm : public TMEBaseModalForm {
public:
    TVectorPanel* OptionsBox = nullptr;
    TSysBtn* OkBtn = nullptr;
    TSysBtn* ResetBtn = nullptr;
    TVectorSlider* AmtWheel = nullptr;
    TQuickLabel* QuickLabel1 = nullptr;

    using TMEBaseModalForm::TMEBaseModalForm;

    /// Keeps the editor's envelope, loads the settings and previews.
    void InitForEditor(TEditorCore& editor);
    /// (true, true) accepts as one undo step, (false, false) brings the envelope back as it was.
    void ApplyTool(bool process, bool saveUndo);
    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override;

protected:
    void Build() override;
    void EndTool() override { FTool.reset(); }

private:
    void AmtWheelChange(TObject*);
    void ResetBtnClick(TObject*);

    std::unique_ptr<TDecimateTool> FTool;
};

} // namespace kestrin
