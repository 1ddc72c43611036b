// "Convolution reverb": the selection convolved with a recorded impulse response, mixed with the dry signal.
#pragma once

#include "tools/audio/ReverbTool.h"
#include "tools/windows/SampleToolForm.h"

namespace kestrin {

class TMEReverbToolForm : public TSampleToolForm<TReverbSettings> {
public:
    TVectorPanel* OptionsBox = nullptr;
    TVectorPanel* ImpulsePanel = nullptr;
    TVectorSlider* DelayWheel = nullptr;
    TVectorSlider* DryWheel = nullptr;
    TVectorSlider* WetWheel = nullptr;
    TVectorCheckBox* UseOutsideBox = nullptr;
    TVectorCheckBox* AddTailBox = nullptr;
    TMEnvEditor* WAVEditor = nullptr;

    using TSampleToolForm::TSampleToolForm;

    /// Loads an impulse response; a file that does not load leaves the impulse empty, which leaves only the dry
    /// signal. It is the one that the next reverb opens with.
    void LoadImpulse(const TString& fileName);
    void SetImpulse(std::unique_ptr<TWAVSample> impulse);
    const TWAVSample& Impulse() const { return *FImpulse; }

protected:
    void Build() override;
    TStringView UndoName() const override { return u"reverb"; }
    bool SoftensEdges() const override { return false; }
    void ToolCreated() override;
    void ToolReset() override;
    void Process(TWAVSample& sample, int start, int end, const TReverbSettings& settings, bool editorSample) override;
    TString HintOf(const TReverbSettings& settings, int tag) const override;
    void OpenEditorFile() override;
    void EndTool() override;

private:
    void ImpulseEndUpdate(TObject*, TMEUpdate flags);
    void ShowImpulseTitle();

    std::unique_ptr<TWAVSample> FImpulse = std::make_unique<TWAVSample>();
};

} // namespace kestrin
