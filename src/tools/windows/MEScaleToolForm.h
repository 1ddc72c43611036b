// "Level scaling": every value of the envelope taken through a centre, a tension, a multiplier and an offset.
#pragma once

#include "tools/envelope/EnvelopeTools.h"
#include "tools/windows/MEBaseModalForm.h"

namespace kestrin {

class TMEScaleToolForm : public TMEBaseModalForm {
public:
    TSysBtn* OkBtn = nullptr;
    TSysBtn* ResetBtn = nullptr;
    TVectorPanel* PatternBox = nullptr;
    TQuickLabel* OctLabel = nullptr;
    TQuickLabel* QuickLabel1 = nullptr;
    TQuickLabel* QuickLabel2 = nullptr;
    TQuickLabel* QuickLabel3 = nullptr;
    TVectorSlider* CenterWheel = nullptr;
    TVectorWheel* TensionWheel = nullptr;
    TVectorSlider* MulWheel = nullptr;
    TVectorSlider* OfsWheel = nullptr;

    using TMEBaseModalForm::TMEBaseModalForm;

    /// Keeps the editor's envelope, centres on its value offset, loads the settings and previews.
    void InitForEditor(TEditorCore& editor);
    /// (true, true) accepts as one undo step, (false, false) brings the envelope back as it was.
    void ApplyTool(bool process, bool saveUndo);
    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override;

protected:
    void Build() override;
    void DoCreate() override;
    void DoShow() override;
    void EndTool() override { FTool.reset(); }

private:
    void ShowSettings(const TScaleLevelsSettings& settings);
    TScaleLevelsSettings ReadSettings() const;
    void TensionWheelChange(TObject* sender);
    void ResetBtnClick(TObject*);

    std::unique_ptr<TScaleLevelsTool> FTool;
};

} // namespace kestrin
