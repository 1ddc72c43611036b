// "Drum(loop) stretcher", "Paste replace drum" and "Drop replace drum": a loop stretched slice by slice, perhaps after
// the clipboard's audio or a dropped file has taken the selection's place.
#pragma once

#include "tools/audio/DrumTool.h"
#include "tools/windows/SampleToolForm.h"

namespace kestrin {

class TMEDrumStretchToolForm : public TSampleToolForm<TDrumStretchSettings> {
public:
    TVectorPanel* TimePanel = nullptr;
    TVectorPanel* FillingPanel = nullptr;
    TVectorPanel* TailPanel = nullptr;
    TVectorSlider* PitchCoarseWheel = nullptr;
    TVectorSlider* PitchFineWheel = nullptr;
    TVectorWheel* PitchMulWheel = nullptr;
    TVectorWheel* TimeMulWheel = nullptr;
    TVectorCheckBox* InsBox = nullptr;
    TVectorCheckBox* AutoSliceBox = nullptr;
    TQuickLabel* TimeLabel = nullptr;
    TQuickLabel* TempoLabel = nullptr;
    TQuickEdit* TimeEdit = nullptr;
    TQuickEdit* TempoEdit = nullptr;
    TQuickCombo* FillModeSelect = nullptr;
    TVectorCheckBox* BlurBox = nullptr;
    TVectorCheckBox* RandBox = nullptr;
    TVectorCheckBox* LoopBox = nullptr;
    TQuickCombo* EnvModeSelect = nullptr;
    TVectorWheel* TransWheel = nullptr;
    TVectorWheel* TailSlopeWheel = nullptr;
    TVectorWheel* TailSmoothWheel = nullptr;

    using TSampleToolForm::TSampleToolForm;

    /// Before `InitForEditor`, which loads the settings of the mode. Paste replace takes the clipboard's audio, drop
    /// replace the file; either is readied for the editor's sample.
    void SetMode(TDrumMode mode, const TWAVSample& editorSample, const TString& fileName = {});
    TDrumMode Mode() const { return FMode; }
    /// Null without a replacement, and when the clipboard or the file held no audio.
    const TWAVSample* Replacement() const { return FReplacement.get(); }

protected:
    void Build() override;
    void DoCreate() override;
    TStringView UndoName() const override { return TDrumStretchSettings::UndoNames[int(FMode)]; }
    bool SoftensEdges() const override { return false; }
    TStringView MissingInput() const override {
        return FMode != TDrumMode::Stretch && !FReplacement ? StretchResultText(TStretchResult::EmptySource)
                                                            : TStringView();
    }
    void ToolCreated() override;
    void ToolReset() override { AutoSliceBox->SetChecked(false); }
    /// Loaded settings and Reset come through `SettingsChanged`, a click through this.
    void BlurBoxClick();
    void SettingsChanged(const TDrumStretchSettings& settings) override;
    void Process(TWAVSample& sample, int start, int end, const TDrumStretchSettings& settings,
                 bool editorSample) override;
    TString HintOf(const TDrumStretchSettings& settings, int tag) const override;

private:
    TDrumMode FMode = TDrumMode::Stretch;
    std::unique_ptr<TWAVSample> FReplacement;
    int FEnvMode = -1;
    bool FWhole = false;
};

} // namespace kestrin
