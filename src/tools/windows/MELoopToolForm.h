// "Loop tuner": the sample's loop, or the selection, shortened to whole periods of the root note, its seam
// crossfaded and perhaps blurred. It works on the editor's sample while it is open, each change starting again from
// the sample as it was; Cancel puts that back.
#pragma once

#include "tools/audio/LoopTuner.h"
#include "tools/windows/SampleToolForm.h"

namespace kestrin {

class TQuickTimer;

class TMELoopToolForm : public TSampleToolForm<TLoopTunerSettings> {
public:
    TVectorPanel* CFPanel = nullptr;
    TVectorPanel* BlurPanel = nullptr;
    TVectorSlider* CFWheel = nullptr;
    TVectorSlider* TensionWheel = nullptr;
    TVectorSlider* SnapWheel = nullptr;
    TVectorSlider* BlurOrderWheel = nullptr;
    TVectorSlider* BlurWheel = nullptr;
    TVectorSlider* AmpWheel = nullptr;
    TQuickTimer* UpdateTimer = nullptr;

    using TSampleToolForm::TSampleToolForm;

    /// Tunes again from the sample as it was: (true, false) while open, (true, true) as one undo step that holds the
    /// untuned sample, and (false, false) puts the sample back as it was.
    void ApplyTool(bool process, bool saveUndo) override;

protected:
    void Build() override;
    TStringView UndoName() const override { return u"tune loop"; }
    void ToolCreated() override;
    void SettingsLoaded() override { ApplyTool(true, false); }
    void SettingsChanged(const TLoopTunerSettings& settings) override;
    void Process(TWAVSample&, int, int, const TLoopTunerSettings&, bool) override {}
    TString HintOf(const TLoopTunerSettings& settings, int tag) const override;
    void EndTool() override;

private:
    std::unique_ptr<TLoopTuner> FTuner;
    TSelection FSelection;
};

/// "C5" for 60: the note's name and octave.
TString NoteNameOf(int note);

} // namespace kestrin
