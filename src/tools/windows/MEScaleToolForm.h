// "Level scaling": every value of the envelope taken through a centre, a tension, a multiplier and an offset.
#pragma once

#include "tools/envelope/EnvelopeTools.h"
#include "tools/windows/EnvelopeToolForm.h"

namespace kestrin {

class TMEScaleToolForm : public TEnvelopeToolForm<TScaleLevelsTool> {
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

    using TEnvelopeToolForm::TEnvelopeToolForm;

    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override;

protected:
    void Build() override;
    void DoCreate() override;
    void DoShow() override;
    TScaleLevelsSettings ReadSettings() const override;
    /// Centres on the envelope's value offset.
    void ToolCreated(TScaleLevelsTool& tool) override;

private:
    void ShowSettings(const TScaleLevelsSettings& settings);
    void TensionWheelChange(TObject* sender);
    void ResetBtnClick(TObject*);
};

} // namespace kestrin
