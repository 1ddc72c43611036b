// "Smooth up": an attack and release follower over the envelope's curve, decimated again afterwards.
#pragma once

#include "base/windows/QuickTimer.h"
#include "tools/envelope/EnvelopeTools.h"
#include "tools/windows/EnvelopeToolForm.h"

namespace kestrin {

class TQuickBtn;

class TMESmoothToolForm : public TEnvelopeToolForm<TSmoothUpTool> {
public:
    TQuickTimer* UpdateTimer = nullptr;
    TSysBtn* OkBtn = nullptr;
    TSysBtn* ResetBtn = nullptr;
    TVectorPanel* OptionsBox = nullptr;
    TQuickLabel* DecimateLabel = nullptr;
    TQuickLabel* OfsLabel = nullptr;
    TQuickLabel* AttLabel = nullptr;
    TQuickLabel* RelLabel = nullptr;
    TQuickLabel* AttSlopeLabel = nullptr;
    TVectorSlider* DecimateWheel = nullptr;
    TVectorSlider* OfsWheel = nullptr;
    TVectorSlider* AttWheel = nullptr;
    TVectorSlider* DecWheel = nullptr;
    TVectorWheel* AttSlopeWheel = nullptr;
    TVectorWheel* DecSlopeWheel = nullptr;
    /// While it is down, attack and release move together.
    TQuickBtn* LinkBox = nullptr;

    using TEnvelopeToolForm::TEnvelopeToolForm;

    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override;

protected:
    void Build() override;
    void DoShow() override;
    void EndTool() override;
    TSmoothUpSettings ReadSettings() const override;
    /// A change that waits for the timer is overtaken.
    void BeforeApply() override;

private:
    /// Each control with the field that it edits.
    struct TBinding {
        TCustomSelector* Control;
        int TSmoothUpSettings::*Field;
    };
    std::array<TBinding, 6> Bindings() const;
    void ShowSettings(const TSmoothUpSettings& settings);
    /// At low decimation the work is slow, so a burst of changes is applied once, when it is over.
    void ScheduleApply();

    void AttWheelChange(TObject* sender);
    void DecimateWheelChange(TObject* sender);
    void FullResetBtnClick(TObject*);
};

} // namespace kestrin
