// "Blur": the selection convolved with a burst of noise whose loudness follows a drawn curve.
#pragma once

#include "tools/audio/BlurTool.h"
#include "tools/windows/SampleToolForm.h"

namespace kestrin {

class TMEBlurToolForm : public TSampleToolForm<TBlurSettings> {
public:
    TVectorPanel* OptionsBox = nullptr;
    TVectorPanel* EnvPanel = nullptr;
    TVectorSlider* AmountWheel = nullptr;
    TVectorSlider* DelayWheel = nullptr;
    TVectorSlider* MixWheel = nullptr;
    TVectorCheckBox* UseOutsideBox = nullptr;
    TMEnvEditor* EnvEditor = nullptr;

    using TSampleToolForm::TSampleToolForm;

    /// The factory curve, from the maps' folder of the editors' data; a missing file leaves the curve as it is.
    void LoadDefaultImpulse();

protected:
    void Build() override;
    void DoCreate() override;
    TStringView UndoName() const override { return u"blur"; }
    void ToolCreated() override;
    void ToolReset() override { LoadDefaultImpulse(); }
    void SaveLoadOwnSettings(bool save, TQuickRegIniFile& ini, const TString& section) override;
    void Process(TWAVSample& sample, int start, int end, const TBlurSettings& settings, bool) override;
    TString HintOf(const TBlurSettings& settings, int tag) const override;
    void EndTool() override;
};

} // namespace kestrin
