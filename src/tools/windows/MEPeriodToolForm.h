// "Period cutter": one block of every period cut out of the selection, the shortened range perhaps stretched back.
#pragma once

#include "tools/audio/PeriodCutter.h"
#include "tools/windows/SampleToolForm.h"

namespace kestrin {

class TMEPeriodToolForm : public TSampleToolForm<TPeriodCutterSettings> {
public:
    TVectorPanel* TimePanel = nullptr;
    TVectorPanel* StretchPanel = nullptr;
    TQuickCombo* UnitSelect = nullptr;
    TQuickCombo* TrashSelect = nullptr;
    TVectorCheckBox* SnapBox = nullptr;
    TQuickCombo* StretchModeSelect = nullptr;
    TVectorSlider* TimeMulWheel = nullptr;

    using TSampleToolForm::TSampleToolForm;

protected:
    void Build() override;
    TStringView UndoName() const override { return u"period cutter"; }
    bool SoftensEdges() const override { return false; }
    void Process(TWAVSample& sample, int start, int end, const TPeriodCutterSettings& settings,
                 bool editorSample) override;
    TString HintOf(const TPeriodCutterSettings& settings, int tag) const override;
};

/// The items of a list of the stretch methods, with their engines' group headers.
std::vector<TString> StretchMethodList();

} // namespace kestrin
