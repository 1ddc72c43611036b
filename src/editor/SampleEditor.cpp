/*
 * Lets the envelope editor show and edit a sample: it converts between the editor's time unit and
 * frames, prepares the painting, snaps times and works amp envelopes into the audio. AttachSample
 * has to come first, as many methods use FSample unchecked. Mixdown and scratching share one
 * course: save an undo step, open an edit bracket, change the sample, reset the envelopes that
 * were used up, then go back to the plain waveform. Frame ranges include their last frame, whereas
 * time ranges end one frame later, hence the +1 and -1 in the conversions.
 */
#include "editor/SampleEditor.h"

#include "audio/Hooks.h"
#include "audio/resampling/Resampler.h"
#include "base/Progress.h"
#include "base/Text.h"

namespace kestrin {

namespace {

// Without a usable tempo, a time unit lasts half a second, as long as a beat at 120 BPM.
constexpr double MsPerTimeUnit = 500;
constexpr double LowestTempo = 10, HighestTempo = 999;
/// A region edge this near in pixels catches a snapped time.
constexpr int RegionSnapReach = 12;
/// The lowest frequency of the spectrum: the C two octaves below middle C's.
const double LowestSpectrumHz = 440 * std::pow(2.0, -33.0 / 12);
constexpr int MovingRows = 1024;
constexpr int HQSpan = 16384, PlainSpan = 1024;

} // namespace

TSampleEditor::TSampleEditor(TEditorState& editor) : FEditor(editor) {
    FScope.SetOptions(soThreadBank);
    FScope.FRangeDB = 120;
    FScope.FMipBlock = std::abs(FScope.FMipBlock);
}

void TSampleEditor::AttachSample(TWAVSample& sample) {
    TEditorDocument& document = FEditor.Document;
    // First, since the bracket below may reach the sample.
    FSample = &sample;
    FScope.FSample = &sample;
    {
        const TEditScope edit(document, TMEUpdate(MEUpdate_Selection));
        FEditor.View.SetSelection(-1, -1);
    }
    FScope.FFancy = FEditor.Settings.ScopeFancy;
    FScope.FSpanCurve = 1;
    FHotRegion = NoRegion;
    SyncRegionLock();
    document.SetSampleMode(this);
    // A new sample starts with its own flat amp envelopes.
    SelectAmpEnvelope(-1);
    // SelectAmpEnvelope has just made the document let go of any amp envelope, so no map is
    // cleared while it is on show.
    FEditVol.Clear();
    // Counts at least one frame, so that an empty sample still gets envelopes with a length.
    FEditVol.Init(FramesToTime(std::max(1, sample.Length())));
    FEditor.Grids.UpdateTimeGridKind();
    FEditor.Grids.UpdateTimeGrid();
    FEditor.View.UpdateScrollRanges();
    FEditor.View.ResetView();
    UpdateSpectrumSettings(false);
    document.Redraw();
}

// Decides the unit of every time here: beats when the sample has a tempo from 10 to 999, else half
// seconds.
bool TSampleEditor::TempoBased() const {
    return FSample && !FSample->NoTempo() && FSample->Tempo() >= LowestTempo && FSample->Tempo() <= HighestTempo;
}

// Needs a sample, as does its inverse. Without a tempo, time 2 is 1000 ms, or 44100 frames at
// 44100 Hz.
double TSampleEditor::TimeToFrames(double time) const {
    return TempoBased() ? FSample->BeatsToFrames(time, FDefaultTempo) : FSample->MsToFrames(time * MsPerTimeUnit);
}

double TSampleEditor::FramesToTime(double frames) const {
    return TempoBased() ? FSample->FramesToBeats(frames, FDefaultTempo) : FSample->FramesToMs(frames) / MsPerTimeUnit;
}

double TSampleEditor::FramesPerPixel() const {
    // Frames and time are proportional, so the length of one frame is enough. At 48000 Hz without
    // a tempo a unit has 24000 frames, and 0.002 units a pixel make 48 frames.
    return FEditor.Viewport.TimePerPixel() / FramesToTime(1);
}

void TSampleEditor::RecalcState() {
    const double length = FramesToTime(std::max(1, FSample->Length()));
    // Flat amp envelopes follow the sample's length; shaped ones keep their points and may reach further.
    for (size_t i = 0; i < FEditVol.Maps.size(); ++i) {
        TVolMap& map = *FEditVol.Maps[i];
        // A map at its default that has extra points is only lengthened, as a reset would drop
        // them. The shift selects a single map: index 2 gives the mask 4.
        if (map.IsDefault() && map.PointCount() == 2)
            FEditVol.ResetMaps(length, 1 << i);
        else if (map.MaxLength() < length)
            map.SetMaxLength(length);
    }
    // The waveform swings round its middle, as the bipolar amp envelopes do round theirs.
    const bool bipolar = FAmpEnvIndex < 0 || AmpEnvelopeStyles[FAmpEnvIndex].Bipolar;
    FEditor.Document.SetSampleState(length, TempoBased(), bipolar);
    // The beats count from the first downbeat.
    FEditor.Grids.SetTimeOffset(TempoBased() ? FramesToTime(FSample->GetDownbeatPos()) : 0);
}

void TSampleEditor::SetSampleTempo(double tempo, bool force, std::optional<double> barAround) {
    // An unchanged tempo still has work to do when the sample was marked as having none.
    if (!FSample || (!force && tempo == FSample->Tempo() && !FSample->NoTempo())) return;
    IAxisScroller& scroller = FEditor.Surface.Scroller(axTime);
    const IAxisScroller::TSpan view = scroller.Target();
    // The view and the selection are kept in frames, because a new tempo changes what a time
    // means. At 44100 Hz, frames 0 to 88200 are beats 0 to 4 at 120 BPM but 0 to 2 at 60 BPM.
    const double viewStart = TimeToFrames(view.Start), viewEnd = TimeToFrames(view.End());
    int selStart = 0, selEnd = 0;
    const bool selected = GetSelection(selStart, selEnd);
    const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Format) | MEUpdate_Selection);
    FEditor.Markers.ClearMarkers();
    FSample->SetTempo(tempo);
    FSample->SetNoTempo(false);
    FEditor.Grids.UpdateTimeGrid();
    FEditor.View.UpdateScrollRanges();
    const double length = FEditor.Document.Length();
    if (barAround) {
        // Subtracting a half before rounding finds the start of the four-beat bar: 9.5 gives
        // Round(1.875) = 2, so beat 8, moved by the offset of the first downbeat. Near the end of
        // the sample the selection is cut short.
        const double bar = 4.0 * Round(*barAround / 4 - 0.5) + FEditor.Grids[axTime].Offset;
        FEditor.View.SetSelection(Clamp(bar, 0.0, length), Clamp(bar + 4, 0.0, length));
    } else if (selected) {
        SelectFrames(selStart, selEnd);
    }
    FEditor.View.ZoomTo(FramesToTime(viewStart), FramesToTime(viewEnd));
    scroller.StopSmoothing(true);
}

namespace {

/// 96/256 of the colour's luminance added to each of its channels.
TARGB LightTone(TARGB color) {
    // The weights add up to 65536, so luma is the luminance times 65536, and dividing by 16777216
    // takes out that factor along with the 256. A grey of 128 gains 48 and becomes 176.
    const int64_t luma = 19595 * int64_t{color.R()} + 38470 * int64_t{color.G()} + 7471 * int64_t{color.B()};
    const int amount = int(luma * 96 / 16777216);
    return TARGB::FromRGB(std::min(color.R() + amount, 255), std::min(color.G() + amount, 255),
                          std::min(color.B() + amount, 255), color.A());
}

} // namespace

void TSampleEditor::SelectAmpEnvelope(int index) {
    // Without maps there is nothing to select, whatever the index.
    index = FEditVol.HasMaps() ? Clamp(index, -1, AmpEnvelopeCount - 1) : -1;
    TEditorDocument& document = FEditor.Document;
    FAmpEnvIndex = index;
    if (index < 0) {
        // Only an amp envelope is taken away; an envelope of another kind stays in the document.
        if (document.Envelope() && document.Envelope()->Kind() == ekVolMap) document.TakeEnvelope(nullptr);
    } else {
        std::array<TARGB, 4>& colors = FEditor.Colors.CurveColors;
        // The base colour comes first, since the darker one derives from it and the two light ones
        // from those.
        colors[0] = AmpEnvelopeStyles[index].Color;
        colors[2] = ColorAddValue(colors[0], -8);
        colors[1] = LightTone(colors[0]);
        colors[3] = LightTone(colors[2]);
        FEditor.Colors.FillStrength = 17;
        FEditor.Surface.Notify(snColorsChanged);
        // The document gets a plain pointer. FEditVol goes on owning the map, so it has to outlast
        // its stay in the document.
        document.TakeEnvelope(FEditVol.Maps[index].get());
    }
    document.RecalcState();
    UpdateLevelGrid();
    FEditor.Grids.AdaptGrids();
    FEditor.Surface.Notify(snEnvelopeAttached);
    document.Redraw();
}

void TSampleEditor::UpdateLevelGrid() {
    // Indexed by FAmpEnvIndex, so the order has to match AmpEnvelopeStyles and FEditVol.Maps.
    static constexpr std::array<TValueFormat, AmpEnvelopeCount> formats{vfPanning, vfDoubledDecibels, vfPercent,
                                                                        vfTimeAndPercent};
    if (FAmpEnvIndex < 0) {
        const TValueFormat format = FEditor.Settings.VisMode == 1 ? vfFrequency : vfDecibels;
        FEditor.Grids.SetGrid(axLevel, {.Value = format, .Step = 0.25, .MajorCount = 2, .Adaptive = gaStep});
    } else {
        FEditor.Grids.SetGrid(axLevel,
                              {.Value = formats[FAmpEnvIndex], .Step = 0.0625, .MajorCount = 8, .Adaptive = gaStep});
    }
}

void TSampleEditor::SetVisMode(int mode) {
    FEditor.Settings.VisMode = Clamp(mode, 0, 1);
    // With a spectrum on show, smooth zooming starts switched off here; PaintSample turns it on
    // again once drawing has proved quick enough.
    const bool waveformAlone = FEditor.Settings.VisMode != 1 && !FEditor.Settings.DualVisMode;
    FEditor.Surface.Scroller(axTime).SetZoomSmoothing(FWaveSmoothScroll && waveformAlone);
    UpdateSpectrumSettings(FEditor.View.ViewMoving());
    UpdateLevelGrid();
    FEditor.Grids.AdaptGrids();
    FEditor.Surface.Notify(snSwitchesChanged);
    FEditor.Document.Redraw();
    FEditor.Document.DoEvent(erDisplayChanged);
}

void TSampleEditor::SetViewNoise(bool on) {
    if (on == FViewNoise) return;
    FViewNoise = on;
    FEditor.Document.Redraw();
    FEditor.Surface.Notify(snSwitchesChanged);
}

void TSampleEditor::SetNoiseThreshold(float level) {
    FNoiseThreshold = level;
    // While the noise view is off, Scene passes -1 in place of the level, so a new level changes
    // nothing on screen.
    if (FViewNoise) FEditor.Document.Redraw();
}

void TSampleEditor::ShowPoints() {
    FViewPoints = true;
    FEditor.Surface.Notify(snSwitchesChanged);
}

void TSampleEditor::SetSnapKind(TSnapKind kind) {
    FEditor.Settings.SnapKind = Clamp(int(kind), int(snapGrid), int(snapPitchPeriod));
    // Choosing a kind also turns snapping on.
    FEditor.Settings.SnapToGrid = true;
    FEditor.Surface.Notify(snSwitchesChanged);
}

void TSampleEditor::AfterSampleSnapshot(bool mixdown, bool resetAllPurpose) {
    // An answer above 0 means that these envelopes change nothing, so only shaped ones are mixed.
    // They are applied before the reset, which erases their shapes.
    if (mixdown && FEditVol.GetDefaultState(MixedAmpEnvelopes) <= 0) {
        const TEditScope edit(FEditor.Document, MEUpdate_All, true);
        ApplyAmpEnvelopes(FEditVol, *FSample);
        FEditVol.ResetMaps(FEditor.Document.Length(), MixedAmpEnvelopes);
        SampleChanged();
    }
    // The all-purpose envelope is reset without being applied to the sample.
    if (resetAllPurpose && FEditVol.HasMaps()) {
        const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Points));
        FEditVol.ResetMaps(FEditor.Document.Length(), AllPurposeAmpEnvelope);
    }
}

void TSampleEditor::MixdownAmpEnvelopes(bool withUndo) {
    TEditorDocument& document = FEditor.Document;
    if (FEditVol.GetDefaultState(MixedAmpEnvelopes) > 0) {
        // Nothing to mix; stray points at the default level go.
        const TEditScope edit(document, TMEUpdate(MEUpdate_Points), true);
        FEditVol.ResetMaps(document.Length(), MixedAmpEnvelopes);
        return;
    }
    // When no undo step can be saved, the mixdown doesn't happen and the envelopes keep their
    // shapes.
    if (withUndo && !FEditor.Undo.SaveSampleUndo(u"mixdown amp envelopes",
                                                 TUndoFlags{ufAmpEnvelopes, ufQuiet, ufNoMixdown, ufKeepAllPurpose}))
        return;
    {
        const TEditScope edit(document, MEUpdate_All, true);
        {
            // The inner block ends the wait cursor before SampleChanged updates the display.
            const THookedWaitCursor busy;
            ApplyAmpEnvelopes(FEditVol, *FSample);
            FEditVol.ResetMaps(document.Length(), MixedAmpEnvelopes);
            document.ShowHint(u"");
        }
        SampleChanged();
    }
    SelectAmpEnvelope(-1);
}

void TSampleEditor::CancelAmpEnvelopes() {
    TEditorDocument& document = FEditor.Document;
    FEditor.Undo.SaveEnvelopeUndo(u"cancel envelope", TUndoFlags{ufAmpEnvelopes});
    {
        const TEditScope edit(document, TMEUpdate(MEUpdate_Points), true);
        // Resets all the envelopes, the all-purpose one included, and leaves the audio as it is.
        FEditVol.ResetMaps(document.Length(), AllAmpEnvelopes);
    }
    SelectAmpEnvelope(-1);
}

void TSampleEditor::MixWithEnvelope(const TWAVSample& source, int& start, int& end) {
    ReportProgressText(nullptr, u"Processing mix envelope...", 0, 1);
    const TVolMap& map = *FEditVol.Maps[aeAllPurpose];
    // The time that one frame takes, worked out before MakeRoomFor may lengthen the sample.
    const double step = FEditor.Document.Length() / std::max(1, FSample->Length());
    TMEnvPlayState scan;
    map.StartScanState(scan);
    end = MakeRoomFor(source, start);
    const int channels = FSample->Channels(), sourceChannels = std::max(source.Channels(), 1);
    for (int i = 0; i < FSample->Length(); ++i) {
        const float gain = scan.Value;
        const int64_t from = int64_t{i} - start;
        // Frames outside the source count as silence, so there the envelope fades the sample
        // itself: a value of 1 mutes it.
        const bool inSource = from >= 0 && from < source.Length() && !source.IsEmpty();
        for (int c = 0; c < channels; ++c) {
            // A source with fewer channels repeats its last one. The envelope crossfades: at 0.25,
            // a source value of 0.8 over 0.4 gives 0.2 + 0.3 = 0.5.
            const float mixed = inSource ? source.GetValue(int(from), std::min(c, sourceChannels - 1)) : 0.0f;
            FSample->SetValue(i, c, mixed * gain + FSample->GetValue(i, c) * (1 - gain));
        }
        map.AdvanceScan(scan, step);
        if (i % 65536 == 0) ReportProgress(nullptr, i, FSample->Length() - 1);
    }
    FSample->DataChanged();
    ThreadProgress().SetStatusText(u"");
    FEditVol.ResetMaps(FEditor.Document.Length(), AllPurposeAmpEnvelope);
    SelectAmpEnvelope(-1);
}

// Answers the last frame that the source covers and lengthens the sample to hold it. A source of
// 500 frames at 1000 ends at 1499, so a sample of 1200 frames grows by 300. For an empty source
// the answer is start - 1.
int TSampleEditor::MakeRoomFor(const TWAVSample& source, int& start) {
    start = std::max(start, 0);
    // Positions are 32-bit: a source that would reach past the last one is cut there.
    const int64_t last = std::min<int64_t>(int64_t{start} + source.Length() - 1, std::numeric_limits<int>::max() - 1);
    const int end = int(last);
    FSample->LoadIntoMemory();
    if (FSample->Length() < end + 1) FSample->InsertFrames(FSample->Length(), end + 1 - FSample->Length(), true);
    return end;
}

void TSampleEditor::MixSpectral(TWAVSample& source, int& start, int& end, const TSpectralMaskProcess& mask) {
    // Keep both edges of the range, then crossfade them with the mix.
    constexpr int KeepEdges = 0xE41, MixEdges = 0x740;
    end = MakeRoomFor(source, start);
    if (source.IsEmpty() || end < start) return;
    const THookedWaitCursor busy;
    ClickFreeEdit(KeepEdges, start, end);
    ReportProgressText(nullptr, u"Processing source...", 0, 1);
    // The mask works on the caller's source in place, so the source is changed afterwards.
    mask(source, 0, source.Length() - 1, false);
    ReportProgressText(nullptr, u"Processing target...", 0, 1);
    // Both signals pass through the mask before the paste, since once mixed they can't be treated
    // separately.
    mask(*FSample, start, end, true);
    FSample->PasteSample(source, start, end, TPasteMode::Mix);
    ClickFreeEdit(MixEdges, start, end);
    FSample->DataChanged();
    ThreadProgress().SetStatusText(u"");
}

void TSampleEditor::ScratchWithEnvelope() {
    constexpr int BlockFrames = 16;
    TEditorDocument& document = FEditor.Document;
    // Without an undo step nothing is changed.
    if (!FEditor.Undo.SaveSampleUndo(u"scratch (envelope)", TUndoFlags{ufAmpEnvelopes, ufKeepAllPurpose})) return;
    {
        const TEditScope edit(document, MEUpdate_All, true);
        const THookedWaitCursor busy;
        ReportProgressText(nullptr, u"Processing scratching envelope...", 0, 1);
        const int length = FSample->Length();
        const TVolMap& map = *FEditVol.Maps[aeAllPurpose];
        const double step = document.Length() / std::max(1, length);
        TMEnvPlayState scan;
        map.StartScanState(scan);
        TWAVSample source;
        // The output overwrites the sample, so the resampler reads from a copy.
        source.Assign(*FSample, TSampleParts::FromBits(1023));
        FSample->LoadIntoMemory();
        // The loop below writes rendered frames through a float pointer, which needs this format.
        FSample->ConvertFormat(FSample->Channels(), TSampleFormat::Float32);
        TResampler resampler;
        resampler.SetKernelSize(256);
        // The loop is used only when it runs up to the very last frame.
        resampler.SetSample(source, source.HasLoop() && source.Loop().End == source.Length() - 1);
        std::array<double, BlockFrames> positions{};
        // With positions from 0 up, the first step is at least 512 and can't lower the rate, so
        // the jump to the starting position doesn't count.
        double previous = -512;
        for (int block = 0; block < length; block += BlockFrames) {
            const int count = std::min(BlockFrames, length - block);
            double rate = 512;
            for (int k = 0; k < count; ++k) {
                // The envelope's value is the place to read from, as a fraction of the sample. A
                // straight rise from 0 to 1 moves one frame at a time and plays the sample
                // unchanged in speed.
                positions[k] = scan.Value * length;
                map.AdvanceScan(scan, step);
                // The whole block is rendered at its smallest step, at most 512: steps of 1.5 and
                // 2 give 1.5, and a held position gives 0.
                rate = std::min(rate, std::abs(positions[k] - previous));
                previous = positions[k];
            }
            resampler.SetRate(rate);
            auto* target = reinterpret_cast<float*>(FSample->GetFramePtr(block));
            // The last block may be shorter: 100 frames end with one of 4.
            resampler.RenderAtPositions(target, std::span(positions).first(size_t(count)));
            if (block % 1024 == 0) ReportProgress(nullptr, block, length - 1);
        }
        FSample->DataChanged();
        FEditVol.ResetMaps(document.Length(), AllPurposeAmpEnvelope);
        ThreadProgress().SetStatusText(u"");
        document.ShowHint(u"");
        SampleChanged();
    }
    SelectAmpEnvelope(-1);
}

void TSampleEditor::AddAmpPoints(std::span<const double> times) {
    // Without a selected amp envelope there is no map to add to.
    if (FAmpEnvIndex < 0) return;
    TVolMap& map = *FEditVol.Maps[FAmpEnvIndex];
    const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Points), true);
    for (const double time : times) map.AddPointAt(time);
    map.Changed();
}

void TSampleEditor::AddAmpPointsAtSelection() {
    const TSelection selection = FEditor.Document.Selection();
    if (!selection.Exists()) return;
    // The point in the middle lets the selected stretch be bent between its two ends.
    const std::array times{selection.Start, (selection.Start + selection.End) / 2, selection.End};
    AddAmpPoints(times);
}

void TSampleEditor::AddAmpPointsAtRegions() {
    std::vector<double> times;
    for (int i = 0; i < FSample->RegionCount(); ++i) {
        const double start = FramesToTime(FSample->Regions()[i].Start);
        // The region's end is its last frame, so the point goes one further: frames 100 to 199
        // give points at 100, 150 and 200.
        const double end = FramesToTime(double(FSample->GetRegionEnd(i)) + 1);
        times.insert(times.end(), {start, (start + end) / 2, end});
    }
    AddAmpPoints(times);
}

void TSampleEditor::SampleChanged() {
    // The grid and scroll ranges come before the redraw, which would otherwise show the old
    // length.
    FEditor.Grids.UpdateTimeGrid();
    FEditor.View.UpdateScrollRanges();
    FEditor.Document.Redraw();
}

TSampleScene TSampleEditor::Scene() {
    // Gathered anew for each paint, so the painter sees the current zoom, hot region and switches.
    return {*FSample,
            FScope,
            FramesPerPixel(),
            HotRegionOrNone(),
            FViewPoints,
            FTuning,
            FViewNoise ? FNoiseThreshold : -1.0f};
}

std::vector<std::pair<const TCustomMEnvelope*, TARGB>> TSampleEditor::AmpEnvelopeGhosts() const {
    std::vector<std::pair<const TCustomMEnvelope*, TARGB>> ghosts;
    for (size_t i = 0; i < FEditVol.Maps.size(); ++i) {
        const TVolMap* map = FEditVol.Maps[i].get();
        // Leaves out the envelope being edited and those that are flat. The pointers belong to
        // FEditVol and hold only as long as its maps do.
        if (map != FEditor.Document.Envelope() && !map->IsDefault())
            ghosts.emplace_back(map, AmpEnvelopeStyles[i].Color);
    }
    return ghosts;
}

void TSampleEditor::PaintOverSelection(TDIB& buffer) {
    const TSampleScene scene = Scene();
    TSamplePainter(FEditor, scene, FFonts).PaintNoiseThreshold(buffer);
}

void TSampleEditor::PaintOverMarkers(TDIB& buffer) {
    const TSampleScene scene = Scene();
    TSamplePainter painter(FEditor, scene, FFonts);
    // Regions are painted either here or under the curves. When it is here, this list replaces the
    // one that PaintSample stored.
    if (!painter.RegionsUnderCurves()) FVisRegions = painter.PaintRegionsOnTop(buffer);
}

void TSampleEditor::PaintSample(TDIB& buffer, bool disabled, const std::function<void()>& background) {
    // The other two paint methods use these fonts without setting them up, so this one comes
    // first.
    FFonts.SetupFonts(FEditor.Viewport);
    TSampleScene scene = Scene();
    scene.Disabled = disabled;
    TSamplePainter painter(FEditor, scene, FFonts);
    FVisRegions = painter.Paint(buffer, background);
    if (const std::optional<double> seconds = painter.SpectrumSeconds()) {
        // Averaging keeps a single slow frame from switching smooth zooming off; it goes once the
        // smoothed time exceeds the limit.
        FSpecRenderTime = SmoothRenderTime(FSpecRenderTime, *seconds);
        FEditor.Surface.Scroller(axTime).SetZoomSmoothing(FSpecRenderTime <= SlowSpectrumSeconds);
    }
}

/// The spectrum fills the display from its top down to the row of level 0.
int TSampleEditor::SpectrumRows() const {
    // At least two rows, because RowToHz divides by one less.
    return std::max(FEditor.Viewport.LevelToPixel(0) + 1, 2);
}

double TSampleEditor::RowToHz(int row) const {
    const int rows = SpectrumRows();
    // Row 0 is the top and has the highest frequency. Of 101 rows, row 25 lies at position 0.75.
    return FFreqScale.ToHz(double(rows - 1 - row) / (rows - 1));
}

void TSampleEditor::UpdateSpectrumSettings(bool moving, int quality) {
    const TEditorSettings& settings = FEditor.Settings;
    const int height = SpectrumRows();
    // Outside the natural view, about one and a half bands per pixel row are enough: a height of
    // 400 asks for 601, if the setting allows that many.
    int rows = settings.SpecNatView ? settings.SpecMaxBands : std::min(settings.SpecMaxBands, (3 * (height + 1)) / 2);
    // A moving view trades detail for speed: at most 1024 rows, or 512 when reassigned.
    if (moving) rows = std::min(rows, MovingRows >> int(settings.SpecReassigned));
    // A quality above 0 is used as the span itself and overrides both the setting and the
    // movement.
    FScope.FMaxSpan = quality > 0 ? quality : settings.SpecHQ >= 1 && !moving ? HQSpan : PlainSpan;
    FScope.FNatWeight = settings.SpecNatWeight;
    FScope.FReassigned = settings.SpecReassigned;
    FScope.SetFFTSize(rows, settings.SpecEnhancedTime && !moving ? 256 : 0);
    const double top = FSample ? FSample->SampleRate() / 2 : 22050;
    // A curve of 0 makes the scale linear from 0 Hz, so the lowest frequency matters only in the
    // natural view.
    SetupFreqScale(FFreqScale, LowestSpectrumHz, top, settings.SpecNatView ? 1 : 0);
    // The scope is handed the address of this scale, which therefore has to be set up by now.
    FScope.SetFreqScale(height, &FFreqScale);
    // The gradient is read from disk only when its name changes, as this method also runs whenever
    // the view starts or stops moving.
    if (settings.SpecGradient != FGradientName && !EnvEditorDataPath().empty()) {
        FGradientName = settings.SpecGradient;
        FScope.LoadGradient(EnvEditorDataPath() + u"Spectrum gradients\\" + FGradientName + u".bmp");
    }
}

void TSampleEditor::ViewMovingChanged(bool moving) {
    // The waveform alone has no coarse version to switch to. With a spectrum, the second call,
    // once the view rests, brings back the full detail.
    if (FEditor.Settings.VisMode == 0 && !FEditor.Settings.DualVisMode) return;
    UpdateSpectrumSettings(moving);
    FEditor.Document.Redraw();
}

void TSampleEditor::EditEnded(TMEUpdate flags) {
    // A change of format may bring another sample rate, and with it another top frequency.
    if (flags.Has(MEUpdate_Format)) UpdateSpectrumSettings(FEditor.View.ViewMoving());
    SyncRegionLock();
}

double TSampleEditor::SnapTime(double time, TSnapKind kind) const {
    switch (kind) {
    case snapRegions: {
        // A region that is being slid moves freely, as it would otherwise catch on its neighbours.
        if (HotRegionOrNone() != NoRegion && FEditor.Settings.SlidePoints) return time;
        double nearest = time, distance = INFINITY;
        const auto offer = [&](double candidate) {
            // Of two candidates equally far away, the one offered first wins.
            if (std::abs(candidate - time) < distance) distance = std::abs(candidate - time), nearest = candidate;
        };
        offer(0);
        offer(FEditor.Document.Length());
        const auto offerRegion = [&](int index, const TWAVRegion& region) {
            // The region under the mouse must not snap to its own edges.
            if (index == HotRegionOrNone() || region.Start < 0) return;
            offer(FramesToTime(region.Start));
            if (!region.IsMarker()) offer(FramesToTime(double(region.End) + 1));
        };
        for (int i = 0; i < FSample->RegionCount(); ++i) offerRegion(i, FSample->Regions()[i]);
        if (FSample->HasLoop()) offerRegion(LoopRegionIndex, FSample->Loop());
        // The reach is measured on screen, so zooming in makes it finer: at 0.01 units a pixel it
        // is 0.12 units.
        return FEditor.Viewport.TimeToPixelsF(distance) <= RegionSnapReach ? nearest : time;
    }
    case snapPitchPeriod: {
        const double period = FramesToTime(FSample->GetRootPeriod());
        // Goes to the nearest whole number of periods from time 0: with a period of 0.01, 0.0234
        // becomes 0.02. Without a known period the time stays.
        return period > 0 ? std::nearbyint(time / period) * period : time;
    }
    case snapZeroCrossing: {
        int frame = SaturateToInt(std::nearbyint(TimeToFrames(time)));
        // The start, and anything from the end on, stays put; only frames inside the sample look
        // for a crossing.
        if (frame > 0 && frame < FSample->Length()) frame = FSample->SnapToZeroCrossing(frame);
        return FramesToTime(frame);
    }
    default: {
        // Any other kind snaps to whole frames, counted from the grid's offset.
        const double step = FramesToTime(1), offset = FEditor.Grids[axTime].Offset;
        return std::nearbyint((time - offset) / step) * step + offset;
    }
    }
}

TString TSampleEditor::FormatValue(TValueFormat format, double value, bool isLength) const {
    switch (format) {
    // The limits keep llround within 64 bits however large the time is.
    case vfFrames: return IntToStr(int64_t(std::llround(Clamp(TimeToFrames(value), -1e15, 1e15))));
    case vfSampleSeconds: return SecondsToTimeText(FSample->FramesToMs(TimeToFrames(value)) / 1000);
    case vfSampleBeats:
        return FEditor.Texts.FormatBarBeatTick(FSample->FramesToBeats(TimeToFrames(value), FDefaultTempo), isLength);
    case vfFrequency: {
        const double rate = FSample->SampleRate();
        // Levels run from -1 to 1 and positions from 0 to 1, so level 0 is the middle: 12000 Hz on
        // a linear scale up to 24000.
        const double hz = FFreqScale.ToHz(Clamp((value + 1) * 0.5, 0.0, 1.0));
        if (hz <= 0) return u"DC";
        if (hz >= rate / 2) return u"Above Nyquist";
        // 440 Hz is note 57 and each octave adds 12, so 880 Hz is 69. Notes up to 11, below about
        // 32 Hz, are shown without a name.
        const int note = Round(12 * std::log2(hz / 440) + 57);
        return (note > 11 ? KeyName(note) + u" / " : u"") + IntToStr(Round(hz)) + u"Hz";
    }
    default: return {};
    }
}

bool TSampleEditor::GetSelection(int& start, int& end) const {
    start = 0, end = 0;
    if (!FSample) return false;
    const int last = FSample->Length() - 1;
    const TSelection selection = FEditor.Document.Selection();
    if (!selection.Exists() || last < 0) {
        // Without a selection the range is still filled in with the whole sample. Callers that
        // want either can ignore the answer.
        end = std::max(last, 0);
        return false;
    }
    start = Clamp(SaturateToInt(std::nearbyint(TimeToFrames(selection.Start))), 0, last);
    // The selection's end lies one frame past the last: times at frames 100 and 200 give 100 to
    // 199. A selection narrower than a frame still yields one.
    end = Clamp(SaturateToInt(std::nearbyint(TimeToFrames(selection.End))) - 1, start, last);
    return true;
}

void TSampleEditor::SelectFrames(int start, int end) {
    if (FSample->IsEmpty()) return FEditor.View.SetSelection(-1, -1);
    FEditor.View.SetSelection(FramesToTime(start), FramesToTime(double(end) + 1));
}

std::unique_ptr<TWAVSample> TSampleEditor::CreatePreviewSample(int maxSeconds) const {
    auto preview = std::make_unique<TWAVSample>();
    preview->Assign(*FSample, TSampleParts::FromBits(0x164));
    preview->SetFormat(FSample->Channels(), FSample->Format());
    int start = 0, end = 0;
    GetSelection(start, end);
    // Takes the selection, or without one the whole sample, up to the time limit. Ten seconds at
    // 44100 Hz allow 441000 frames.
    const int count = std::min(end - start + 1, Round(preview->MsToFrames(maxSeconds * 1000.0)));
    // With nothing to copy, the caller gets a sample that has the format but no frames, not null.
    if (FSample->IsEmpty() || count <= 0) return preview;
    int to = 0, toEnd = count - 1;
    preview->PasteSampleAt(*FSample, start, to, toEnd, TPasteMode::Insert, true);
    preview->Declick(0, preview->Length() - 1, true, 1);
    return preview;
}

// A null sample still sends the event, with a null pointer. A sample that the owner doesn't take
// is freed on return.
void TSampleEditor::PlayPreview(std::unique_ptr<TWAVSample> sample) {
    if (sample) {
        const int length = sample->Length();
        const int fade = std::min(Round(TimeToFrames(500)), length / 10);
        sample->Fade(std::max(0, length - fade - 1), length - 1, 1, 0, TFadeShape(TFadeKind::RaisedCosine));
    }
    // A nonzero answer means that the owner took the sample and frees it.
    if (FEditor.Document.DoEvent(erPlayPreview, 0, reinterpret_cast<intptr_t>(sample.get())) != 0)
        (void)sample.release();
}

void TSampleEditor::ClickFreeEdit(int flags, int start, int end) {
    // The setting is copied at each call, so a change takes effect with the next edit.
    ClickFree.FClickFree = FEditor.Settings.ClickFree;
    if (!ClickFree.FClickFree || !FSample) return;
    // A negative start stands for the selection, or for the whole sample when nothing is selected.
    if (start < 0) GetSelection(start, end);
    ClickFree.ClickFreeEdit(flags, *FSample, start, end);
}

} // namespace kestrin
