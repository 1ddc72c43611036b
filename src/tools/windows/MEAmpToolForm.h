// "Amp": the level, the pan and the stereo width of the selection.
#pragma once

#include "tools/audio/AmpTool.h"
#include "tools/windows/SampleToolForm.h"

namespace kestrin {

// Supplies the controls, the undo name, the processing and the hints, while the template it
// derives from is given TAmpSettings as the settings to work with.
class TMEAmpToolForm : public TSampleToolForm<TAmpSettings> {
public:
    // These pointers are null until Build() has run, so nothing may use the controls before that.
    TVectorPanel* PatternBox = nullptr;
    TVectorSlider* VolWheel = nullptr;
    TVectorSlider* LVolWheel = nullptr;
    TVectorSlider* RVolWheel = nullptr;
    TVectorWheel* PanWheel = nullptr;
    TVectorWheel* SSWheel = nullptr;
    TQuickCombo* CircPanBox = nullptr;

    using TSampleToolForm::TSampleToolForm;

protected:
    void Build() override;
    void DoCreate() override;
    TStringView UndoName() const override { return u"amp"; }
    void Process(TWAVSample& sample, int start, int end, const TAmpSettings& settings, bool) override;
    TString HintOf(const TAmpSettings& settings, int tag) const override;
};

} // namespace kestrin
