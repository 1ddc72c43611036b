// "Time stretcher / pitch shifter" and "Paste stretch": the selection, or the clipboard's audio, stretched to a new
// length and pitch.
#pragma once

#include "tools/audio/StretchTool.h"
#include "tools/windows/SampleToolForm.h"

namespace kestrin {

class TMEStretchToolForm : public TSampleToolForm<TStretchSettings> {
public:
    TVectorPanel* TimePanel = nullptr;
    TVectorPanel* FormantPanel = nullptr;
    TVectorSlider* PitchCoarseWheel = nullptr;
    TVectorSlider* PitchFineWheel = nullptr;
    TVectorWheel* PitchMulWheel = nullptr;
    TVectorWheel* TimeMulWheel = nullptr;
    TQuickCombo* StretchModeSelect = nullptr;
    TVectorCheckBox* InsBox = nullptr;
    TQuickLabel* TimeLabel = nullptr;
    TQuickEdit* TimeEdit = nullptr;
    TVectorSlider* FPCoarseWheel = nullptr;
    TVectorSlider* FPFineWheel = nullptr;
    TVectorWheel* FPMulWheel = nullptr;
    TVectorWheel* FPOrderWheel = nullptr;
    TQuickBtn* CopyFromPitchBtn = nullptr;

    using TSampleToolForm::TSampleToolForm;

    /// Paste stretch: the clipboard's audio, readied for the sample, is what is stretched into the selection. Before
    /// `InitForEditor`, which loads the settings of the mode.
    void SetPasteMode(const TWAVSample& editorSample);
    bool PasteMode() const { return FPasteMode; }
    /// The clipboard's audio in paste stretch, null in the other mode or when the clipboard holds none.
    const TWAVSample* PasteSample() const { return FPasteSample.get(); }

protected:
    void Build() override;
    void DoCreate() override;
    TStringView UndoName() const override { return FPasteMode ? u"paste stretch" : u"time stretch / pitch shift"; }
    bool SoftensEdges() const override { return false; }
    TStringView MissingInput() const override {
        return FPasteMode && !FPasteSample ? StretchResultText(TStretchResult::EmptySource) : TStringView();
    }
    void ToolCreated() override;
    void SettingsChanged(const TStretchSettings& settings) override;
    void Process(TWAVSample& sample, int start, int end, const TStretchSettings& settings, bool editorSample) override;
    TString HintOf(const TStretchSettings& settings, int tag) const override;

private:
    void CopyFromPitchBtnClick(TObject*);

    bool FPasteMode = false;
    std::unique_ptr<TWAVSample> FPasteSample;
};

} // namespace kestrin
