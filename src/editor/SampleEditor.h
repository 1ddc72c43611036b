#pragma once

#include "audio/SampleProcesses.h"
#include "editor/commands/ClickFree.h"
#include "editor/commands/ToolLauncher.h"
#include "editor/core/AmpEnvelopes.h"
#include "editor/core/EditorState.h"
#include "editor/display/SamplePainter.h"

namespace kestrin {

/// The editor's sample mode: the attached sample, its time base, its selection in frames and its display. It exists
/// from the first sample that is attached. Main thread only.
class TSampleEditor final : public ISampleMode {
public:
    /// Used when the sample has no tempo of its own.
    double FDefaultTempo = 120;
    /// Regions, markers and the loop are shown.
    bool FViewPoints = true;
    /// The level below which the noise gate takes the sound for noise, and whether its band is shown over the
    /// waveform. The level is not saved with the settings; the bar's switch for the band is.
    float FNoiseThreshold = DefaultNoiseThreshold;
    bool FViewNoise = false;
    /// The region under the pointer or being dragged, or `NoRegion`, and which of its edges: 0 start, 1 end.
    int FHotRegion = NoRegion;
    int FHotRegionEdge = 0;
    /// The mouse is moving that edge.
    bool FMovingEdge = false;
    /// A series over all regions is running, which took its one undo step at the start; the single region commands
    /// take none of their own meanwhile.
    bool FQuickNaming = false;
    /// The region whose edge the mouse is moving, or `NoRegion`.
    int HotRegionOrNone() const { return FMovingEdge ? FHotRegion : NoRegion; }
    /// The tempo is being tuned by dragging a beat, not the downbeat that the first press set.
    bool FTuning = false;
    /// Seconds that the spectrum takes to paint, smoothed; a slow one makes zooms jump.
    float FSpecRenderTime = 0;
    /// Zooms glide while the waveform alone is shown; with a spectrum its paint time decides.
    bool FWaveSmoothScroll = true;
    /// "Freeze all": the regions stay where they are, and the mouse leaves them alone. The sample follows it.
    bool FRegionsLocked = false;
    TClickFree ClickFree;
    /// The amp envelopes over the sample, and the one being edited, or -1 while the waveform is.
    TEditVol FEditVol;
    int FAmpEnvIndex = -1;

    explicit TSampleEditor(TEditorState& editor);

    /// Shows the sample, which the owner keeps alive, zoomed out and with nothing selected.
    void AttachSample(TWAVSample& sample);

    // ISampleMode
    TWAVSample& Sample() const override { return *FSample; }
    double FramesToTime(double frames) const override;
    void SampleChanged() override;
    void PaintSample(TDIB& buffer, bool disabled, const std::function<void()>& background) override;
    void PaintOverSelection(TDIB& buffer) override;
    void PaintOverMarkers(TDIB& buffer) override;
    bool TuningTempo() const override { return FTuning; }
    std::vector<std::pair<const TCustomMEnvelope*, TARGB>> AmpEnvelopeGhosts() const override;
    double SnapTime(double time, TSnapKind kind) const override;
    TString FormatValue(TValueFormat format, double value, bool isLength) const override;
    void EditEnded(TMEUpdate flags) override;
    void EnvelopeChanged() override {}
    void ViewMovingChanged(bool moving) override;
    void DisplayResized() override { UpdateSpectrumSettings(FEditor.View.ViewMoving()); }
    TBytes SaveAmpEnvelopes() const override { return FEditVol.HasMaps() ? FEditVol.Save() : TBytes(); }
    bool LoadAmpEnvelopes(const TBytes& bytes) override { return FEditVol.Load(bytes); }
    void AfterSampleSnapshot(bool mixdown, bool resetAllPurpose) override;

    /// -1 edits the waveform with the sample mouse; 0 to 3 edit that amp envelope with the envelope mouse over it.
    void SelectAmpEnvelope(int index) override;
    int AmpEnvelopeIndex() const override { return FAmpEnvIndex; }
    /// The level axis by the amp envelope or the view shown.
    void UpdateLevelGrid();
    /// 0 shows the waveform, 1 the spectrum; the level axis and the spectrum's settings follow.
    void SetVisMode(int mode);
    /// Snaps to the grid, the regions, the frames, zero crossings or the pitch period, and switches snapping on.
    void SetSnapKind(TSnapKind kind);
    /// "Mixdown amp envelopes": panning, volume and separation go into the sample, and then back to their defaults.
    void MixdownAmpEnvelopes(bool withUndo = true);
    /// "Cancel all envelopes"
    void CancelAmpEnvelopes();
    /// Handles on the edited amp envelope, where they keep its shape: at both ends and the middle of the selection,
    /// or of each region.
    void AddAmpPointsAtSelection();
    void AddAmpPointsAtRegions();
    /// Crossfades `source`, placed at `start`, into the sample through the all-purpose envelope: 1 gives the
    /// source, 0 the sample. Outside the source the sample is scaled alike. The sample grows to hold the source;
    /// `end` becomes the source's last frame. The caller holds the bracket and the undo step.
    void MixWithEnvelope(const TWAVSample& source, int& start, int& end);
    /// Crossfades `source`, placed at `start`, into the sample through a spectral mask: the source is heard through
    /// the mask and the sample through its inverse. The sample grows to hold the source, `end` becomes the source's
    /// last frame, and the edges are softened when click-free editing is on. `source` is filtered on the way. The
    /// caller holds the bracket and the undo step.
    void MixSpectral(TWAVSample& source, int& start, int& end, const TSpectralMaskProcess& mask);
    /// "Scratch (envelope)": the all-purpose envelope as the playback position, 0 the first frame and 1 the end.
    void ScratchWithEnvelope();

    /// Gives the sample a tempo and the beat as the time unit, keeping the view and the selection on their frames.
    /// Nothing when the tempo is the one in force, unless `force`. With `barAround` the selection becomes the bar of
    /// four beats, counted from the downbeat, that holds that beat.
    void SetSampleTempo(double tempo, bool force, std::optional<double> barAround = std::nullopt);
    /// The time unit is the beat: the sample's tempo is known and between 10 and 999.
    bool TempoBased() const;
    double TimeToFrames(double time) const;
    /// Sample frames per display column.
    double FramesPerPixel() const;
    /// Gives the sample the lock of its regions.
    void SyncRegionLock() { FSample->SetRegionsFixed(FRegionsLocked); }
    /// Shows or hides the noise threshold's band; the bar's switch follows.
    void SetViewNoise(bool on);
    void SetNoiseThreshold(float level);
    /// Shows the regions, markers and loop, as a command that makes or asks for them does.
    void ShowPoints();
    /// Measures the sample again.
    void RecalcState() override;

    /// The selected frames, or all of them and false without a selection. Never outside the sample.
    bool GetSelection(int& start, int& end) const;
    /// Frames `start` to `end`, both included.
    void SelectFrames(int start, int end);
    /// A copy of the selection, at most `maxSeconds` long, declicked.
    std::unique_ptr<TWAVSample> CreatePreviewSample(int maxSeconds) const;
    /// Has the owner play a sample, with its end faded out. The owner may keep it; else it is freed.
    void PlayPreview(std::unique_ptr<TWAVSample> sample);
    /// `ClickFreeEdit` on the editor's sample, with the selection for a negative start.
    void ClickFreeEdit(int flags, int start = -1, int end = -1);

    THQWAVScope& Scope() { return FScope; }
    const TWAVVisRegions& VisRegions() const { return FVisRegions; }
    /// The frequency that a row of the spectrum shows.
    double RowToHz(int row) const;
    /// Applies the spectrum settings to the scope; a coarser set-up while the view moves. A `quality` overrides the
    /// longest span that a row's analysis takes, as a picture for export wants.
    void UpdateSpectrumSettings(bool moving, int quality = 0);

private:
    TSampleScene Scene();
    int SpectrumRows() const;
    /// Where a source pasted at `start` ends, cut at the last position; the sample grows with silence to hold it.
    int MakeRoomFor(const TWAVSample& source, int& start);
    void AddAmpPoints(std::span<const double> times);

    TEditorState& FEditor;
    TWAVSample* FSample = nullptr;
    /// A component of its own, never shown.
    const TOwned<THQWAVScope> FOwnScope = Make<THQWAVScope>(nullptr);
    THQWAVScope& FScope = *FOwnScope;
    TFreqScale FFreqScale;
    TWAVVisRegions FVisRegions;
    TEditorFonts FFonts;
    TString FGradientName; ///< Of the gradient that the scope holds.
};

} // namespace kestrin
