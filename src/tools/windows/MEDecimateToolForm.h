// "Decimate": removes the points of the envelope that its curve does not need.
#pragma once

#include "tools/envelope/EnvelopeTools.h"
#include "tools/windows/EnvelopeToolForm.h"

namespace kestrin {

class TMEDecimateToolForm : public TEnvelopeToolForm<TDecimateTool> {
public:
    TVectorPanel* OptionsBox = nullptr;
    TSysBtn* OkBtn = nullptr;
    TSysBtn* ResetBtn = nullptr;
    TVectorSlider* AmtWheel = nullptr;
    TQuickLabel* QuickLabel1 = nullptr;

    using TEnvelopeToolForm::TEnvelopeToolForm;

    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override;

protected:
    void Build() override;
    TDecimateSettings ReadSettings() const override;

private:
    void AmtWheelChange(TObject*);
    void ResetBtnClick(TObject*);
};

} // namespace kestrin
