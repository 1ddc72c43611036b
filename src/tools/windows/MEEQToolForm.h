// "Equalizer" and "Spectral mask": the selection filtered by a frequency curve drawn in an editor of the dialog's own.
// The mask's curve is the one that the spectral paste-mix applies.
#pragma once

#include "editor/display/WAVScope.h"
#include "graphics/text/QuickFont.h"
#include "tools/audio/EQBackground.h"
#include "tools/audio/EQMap.h"
#include "tools/audio/EQTool.h"
#include "tools/windows/SampleToolForm.h"

namespace kestrin {

class TMEEQToolForm : public TSampleToolForm<TEQSettings> {
public:
    TVectorPanel* OptionsBox = nullptr;
    TVectorSlider* ScaleWheel = nullptr;
    TVectorSlider* MixWheel = nullptr;
    TQuickLabel* MixLabel = nullptr;
    TVectorCheckBox* SmoothBox = nullptr;
    TVectorCheckBox* PhasesBox = nullptr;
    TQuickCombo* OptionsBtn = nullptr;
    TMEnvEditor* EnvEditor = nullptr;

    using TSampleToolForm::TSampleToolForm;

    /// Before `InitForEditor`.
    void SetMode(TEQMode mode);
    TEQMode Mode() const { return FMode; }
    /// The curve that the dialog edits, set up for the editor's sample.
    TMEQMap& Curve() const { return *FMap; }
    /// The factory curve of the mode, from the maps' folder of the editors' data; a missing file leaves it as it is.
    void LoadDefaultCurve();
    /// Pass bands around the harmonics of the root note, on a linear axis without smoothing.
    void FilterUnharmonics(THarmonicWidth width);

protected:
    void Build() override;
    TStringView UndoName() const override { return FMode == TEQMode::Equalizer ? u"equalize" : u"spectral mask"; }
    void ToolCreated() override;
    void SettingsLoaded() override;
    void DoCreate() override;
    bool ButtonsAtBottom() const override { return true; }
    void ToolReset() override { LoadDefaultCurve(); }
    void SettingsChanged(const TEQSettings& settings) override;
    void Process(TWAVSample& sample, int start, int end, const TEQSettings& settings, bool) override;
    TString HintOf(const TEQSettings& settings, int tag) const override;
    void EndTool() override;

private:
    void ScaleChanged();
    void EnvEditorResize(TObject*);
    void OptionsChosen(TObject*);
    void CurveValueHint(TObject*, double value, TAxis axis, TString& text);
    void EQPaintGrid(TObject*);
    void ScaleWheelMouseDown(TObject*, TMouseButton, TShiftState, int, int) { SetScaleHeld(true); }
    void ScaleWheelMouseUp(TObject*, TMouseButton, TShiftState, int, int) { SetScaleHeld(false); }
    void SetScaleHeld(bool held);
    /// Renders the spectrum and the labels again when the display, its axis or the scale changed since last time.
    void DrawBackground();

    TEQMode FMode = TEQMode::Equalizer;
    TMEQMap* FMap = nullptr;
    int FScale = -1;
    /// Renders the selection's spectrum for the background, on the shared worker threads.
    TOwned<THQWAVScope> FScope;
    std::unique_ptr<TDIB> FBackground;
    TQuickFont FLabelFont;
    bool FScaleHeld = false;

    /// What the background was last rendered for.
    struct TBackgroundKey {
        TSize Size;
        double First = 0, Step = 0;
        float Scale = 0;
        int Curve = -1;
        bool Held = false;
        bool operator==(const TBackgroundKey&) const = default;
    };
    TBackgroundKey FBackgroundKey;
};

} // namespace kestrin
