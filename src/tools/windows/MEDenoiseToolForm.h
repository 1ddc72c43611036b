// "Clean up (denoise)": the selection cleaned by the denoise engine, which runs in a loader process of its own. The
// user acquires a noise profile from a selection of noise alone, corrects it over frequency in the dialog's own
// editor, drawn over the selection's spectrum, previews and accepts. "Acquire noise profile" from the editor's menu
// only learns the profile, without showing the dialog.
#pragma once

#include "editor/display/WAVScope.h"
#include "tools/audio/DenoiseTool.h"
#include "tools/windows/SampleToolForm.h"

#include <functional>

namespace kestrin {

class TMEDenoiseToolForm;
class TMEQMap;
class TQuickTimer;
struct TAudioPluginInfo;
struct TAudioPluginSetup;

/// What the dialog does: clean the selection up, or only learn the noise profile from it.
enum class TDenoiseMode { CleanUp = 0, AcquireProfile = 1 };

/// Opens the engine for a dialog, from its description and set-up; null when no engine object could be made. The
/// bridged engine by default. Main thread.
using TDenoiseEngineOpener = std::function<std::unique_ptr<IDenoiseEngine>(
    TMEDenoiseToolForm& owner, const TAudioPluginInfo& info, const TAudioPluginSetup& setup)>;
/// Replaces the opener; an empty one brings the default back.
void SetDenoiseEngineOpener(TDenoiseEngineOpener opener);

class TMEDenoiseToolForm : public TSampleToolForm<TDenoiseSettings> {
public:
    /// The engine's library, and the undo names of the two modes.
    static constexpr TStringView EngineFileName = u"Brenvale.dll";
    static constexpr TStringView UndoNames[] = {u"clean up (denoise)", u"acquire noise profile"};
    static constexpr intptr_t FootPrintTag = 103;

    TQuickTimer* RefreshTimer = nullptr;
    TSysBtn* FootPrintBtn = nullptr;
    TVectorPanel* DenPanel = nullptr;
    TVectorPanel* ClipPanel = nullptr;
    TVectorPanel* ClickPanel = nullptr;
    TVectorCheckBox* UseDenBox = nullptr;
    TVectorCheckBox* UseClipBox = nullptr;
    TVectorCheckBox* UseClickBox = nullptr;
    TVectorCheckBox* NoiseOnlyBox = nullptr;
    TMEnvEditor* EnvEditor = nullptr;
    TVectorSlider* ScaleWheel = nullptr;
    TVectorSlider* DenThresWheel = nullptr;
    TVectorSlider* DenAmtWheel = nullptr;
    TVectorSlider* ClipSensWheel = nullptr;
    TVectorSlider* ClickSensWheel = nullptr;

    using TSampleToolForm::TSampleToolForm;

    /// Before `InitForEditor`.
    void SetMode(TDenoiseMode mode) { FMode = mode; }
    TDenoiseMode Mode() const { return FMode; }

    /// The selection cleaned up as one undo step, or in the profile mode learnt from; the step of an analysis only
    /// covers the sample's widening to 32-bit float, so a float sample gets none. Without an engine nothing happens.
    void ApplyTool(bool process, bool saveUndo) override;
    /// Runs frames `start`..`end` of the editor's sample or of a preview copy through the engine: an analysis
    /// learns the profile; anything else writes the cleaned frames back, once all of them came through.
    void ProcessRange(TWAVSample& sample, int start, int end, bool analyze, bool preview);

    /// The engine, once opened; null when opening failed.
    IDenoiseEngine* Engine() const { return FEngine.get(); }
    /// The profile as the engine gets it: the learnt one, corrected by the dialog's curve.
    const std::vector<float>& ProfileCurve() const { return FProfileCurve; }
    /// The picture behind the curve.
    const TDIB& Background() const { return FBackground; }
    /// Whether channel `index` of the editor's sample exists, for the engine's host.
    bool IsChannelConnected(int index) const;

    void FootPrintBtnClick(TObject*);
    /// Plays the first seconds of the selection cleaned up; nothing while the controls do not allow a run.
    void PrevBtnClick(TObject*);
    /// Picks the curve's factory shape from the maps' folder; a missing file leaves it as it is.
    void ResetProfileMap();
    /// Enables what the switches and the profile allow, and fades the sections that are off.
    void UpdateControls();
    /// Draws the spectrum, the axis labels and the profile behind the curve.
    void RefreshBackground();

protected:
    void Build() override;
    TStringView UndoName() const override { return UndoNames[int(FMode)]; }
    void ToolCreated() override;
    void SettingsLoaded() override;
    void ToolReset() override;
    void SettingsChanged(const TDenoiseSettings& settings) override;
    void Process(TWAVSample& sample, int start, int end, const TDenoiseSettings& settings, bool editorSample) override;
    bool SoftensEdges() const override { return !FAnalyzing; }
    TString HintOf(const TDenoiseSettings& settings, int tag) const override { return DenoiseHint(settings, tag); }
    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override;
    /// The picture needs the editor's final size.
    void DoShow() override;
    void EndTool() override;

private:
    void OpenEngine();
    void SetUpEditor();
    void SetUpScope();
    void ScaleChanged();
    void UpdateProfileCurve();
    void DenoiserWheelRelease(TObject* sender);
    void SectionWheelChange(TObject* sender);
    void NoiseOnlyBoxClick(TObject*);
    void UseBoxClick(TObject*);
    void ScaleWheelMouseDown(TObject*, TMouseButton, TShiftState, int, int);
    void ScaleWheelMouseUp(TObject*, TMouseButton, TShiftState, int, int);
    void RefreshTimerTimer(TObject*);
    void RestartRefreshTimer(TObject*, TMEUpdate);
    void PaintBackground(TObject*);
    void ProfileValueHint(TObject*, double value, TAxis axis, TString& text);

    TDenoiseMode FMode = TDenoiseMode::CleanUp;
    TDIB FBackground;
    TOwned<THQWAVScope> FScope;
    TMEQMap* FProfileMap = nullptr;
    std::vector<float> FProfileCurve;
    std::unique_ptr<IDenoiseEngine> FEngine;
    int FScale = -1;
    bool FScaleHeld = false;
    bool FAnalyzing = false;
};

} // namespace kestrin
