/*
 * Keeps the time and level grids fitted to the zoom and snaps values to them. BaseStep, BeatSpan
 * and BarSpan hold the unzoomed grid; Adapt derives the drawn step, snapping step and counts from
 * them, so repeated zooming does not accumulate changes. For a tempo grid, UpdateTimeGridKind
 * installs a fresh grid and UpdateTimeGrid must follow to fill in its real spans.
 */
#include "editor/core/Grids.h"

namespace kestrin {

namespace {

constexpr double ClosestTimeLines = 12;
constexpr double ClosestLevelLines = 8;
/// A step so long that no line of it shows.
constexpr double NoStep = 65536;
constexpr int MostStepsPerLine = 1 << 20;

TEditorGrid MakeGrid(const TGridSetup& setup) {
    TEditorGrid grid{setup};
    if (grid.Kind == gkTempo) grid.Adaptive = gaStep;
    grid.LineStep = grid.BaseStep = grid.Step;
    grid.BeatSpan = grid.Step * grid.MajorCount;
    grid.BarSpan = grid.Step * grid.BarCount;
    // Records whether the owner wanted snapping at all, since Adapt may later replace a zero step
    // by NoStep.
    grid.HasStep = grid.Step > 0;
    return grid;
}

int StepsIn(double span, double step) {
    return Clamp(Round(span / step), 0, MostStepsPerLine);
}

double OrNoStep(double step) {
    return step > 0 ? step : NoStep;
}

/// The least multiple of the base step whose lines are far enough apart and still fall on the beats and bars, or 0.
int64_t FindMultiplier(const TEditorGrid& grid, double leastStep) {
    const int major = StepsIn(grid.BeatSpan, grid.BaseStep), bar = StepsIn(grid.BarSpan, grid.BaseStep);
    const int widest = std::max(major, bar);
    // A multiple must divide the count or be divisible by it. With 4 steps to the beat, 3 is
    // refused, while 2 and 8 pass.
    const auto keepsTo = [](int64_t k, int count) { return count == 0 || count % k == 0 || k % count == 0; };
    const auto fits = [&](int64_t k) {
        return keepsTo(k, major) && keepsTo(k, bar) && grid.BaseStep * double(k) >= leastStep;
    };
    if (widest == 0) return 0;

    // If the widest span fits, the search from 1 is sure to end there at the latest; otherwise it
    // doubles from that span. With a base step of 0.25, 4 steps to the beat and 16 to the bar, a
    // least step of 0.6 gives 4, one line per beat, and a least step of 5 gives 32, one line every
    // two bars.
    const bool finer = fits(widest);
    for (int64_t k = finer ? 1 : widest; k < int64_t{1} << 52; k += finer ? 1 : k)
        if (fits(k)) return k;
    return 0;
}

void Adapt(TEditorGrid& grid, double leastStep) {
    const int64_t multiplier = FindMultiplier(grid, leastStep);
    // Here snapping stays at the base step though only beats are drawn; in the other case it
    // follows the drawn lines.
    const bool onlyMajorLines = grid.Adaptive == gaLines && multiplier > 1;
    grid.LineStep = OrNoStep(onlyMajorLines ? grid.BeatSpan : grid.BaseStep * double(multiplier));
    grid.Step = onlyMajorLines ? OrNoStep(grid.BaseStep) : grid.LineStep;
    grid.MajorCount = std::max(StepsIn(grid.BeatSpan, grid.LineStep), 1);
    grid.BarCount = grid.BarSpan != 0 ? std::max(StepsIn(grid.BarSpan, grid.LineStep), 1) : 0;
}

/// Lines grow a halo once they are more than 32 pixels apart.
int HaloStrength(double pixels) {
    // 64 pixels give 32, and the cap is reached at about 181. The inner maximum keeps a span of 0
    // away from the logarithm.
    return std::min(Round(32 * (std::log2(std::max(pixels, 1.0)) - 5)), 80);
}

} // namespace

TEditorGrids::TEditorGrids(IEditorSurface& surface, TEditorDocument& document, TEditorSettings& settings,
                           const TViewport& viewport)
    : FSurface(surface), FDocument(document), FSettings(settings),
      FViewport(viewport), FGrids{MakeGrid({}), MakeGrid({})} {}

void TEditorGrids::SetGrid(TAxis axis, const TGridSetup& setup) {
    const TEditorGrid old = std::exchange(FGrids[axis], MakeGrid(setup));
    // The offset is set separately through SetTimeOffset, so it has to survive a new setup.
    FGrids[axis].Offset = old.Offset;
    if (axis == axTime && old.Kind != setup.Kind) FSurface.Notify(snTimeGridKindChanged);
    AdaptGrids();
    FDocument.Redraw();
}

void TEditorGrids::AdaptGrids() {
    auto& [time, level] = FGrids;
    if (time.Adaptive != gaFixed) {
        Adapt(time, ClosestTimeLines * FViewport.TimePerPixel());
        time.BeatAlpha = HaloStrength(FViewport.TimeToPixelsF(time.BeatSpan));
        time.BarAlpha = HaloStrength(FViewport.TimeToPixelsF(time.BarSpan));
    }
    if (level.Adaptive != gaFixed) Adapt(level, ClosestLevelLines * FViewport.LevelPerPixel());
}

TTimeFormat TEditorGrids::GetTimeFormat() const {
    if (FSettings.TimeFormat != timeAuto) return TTimeFormat(FSettings.TimeFormat);
    return FDocument.TempoBased() ? timeBeats : timeMilliseconds;
}

void TEditorGrids::SetTimeFormat(TTimeFormat format) {
    FSettings.TimeFormat = format;
    UpdateTimeGridKind();
    UpdateTimeGrid();
    // This empty bracket tells the owner and repaints; the selection flag does not mark the
    // document as modified.
    FDocument.BeginEdit(MEUpdate_Selection);
    FDocument.EndEdit(true);
    FDocument.DoEvent(erDisplayChanged);
}

void TEditorGrids::UpdateTimeGridKind() {
    // Indexed by the time format, so the order here must match that enum.
    constexpr TValueFormat formats[] = {vfFrames, vfSampleSeconds, vfSampleBeats};
    SetGrid(axTime, {.Kind = gkTempo, .Value = formats[GetTimeFormat()]});
}

void TEditorGrids::UpdateTimeGrid() {
    FDocument.RecalcState();
    // Sent before the spans are worked out, so step counts an owner changes in reply are used
    // below.
    FDocument.DoEvent(erTimeGridChanging);
    if (TEditorGrid& grid = FGrids[axTime]; grid.Kind == gkTempo) {
        // Without a tempo the unit is half a second, and the lines mark seconds and their tenths.
        const bool beats = FDocument.TempoBased();
        grid.BarSpan = beats ? StepsPerBar / StepsPerBeat : 0;
        grid.BeatSpan = beats ? 1 : 2;
        // An unanswered request returns 0 and counts as one part. Two parts of a quarter beat give
        // 0.125.
        grid.BaseStep = (beats ? 1.0 / StepsPerBeat : 0.2) / std::max(FDocument.DoEvent(erGetGridDivision), 1);
        AdaptGrids();
    }
    FDocument.Redraw();
    FSurface.Notify(snTimeGridUpdated);
}

double TEditorGrids::QuantizeToGrid(TAxis axis, double value) const {
    const TEditorGrid& grid = FGrids[axis];
    // Counts from 0 and ignores the grid's offset, which SnapTime handles itself.
    return grid.HasStep ? std::nearbyint(value / grid.Step) * grid.Step : value;
}

double TEditorGrids::SnapTime(double time, TShiftState shift) const {
    const TEditorGrid& grid = FGrids[axTime];
    if (!FSettings.IsSnapping(shift) || !grid.HasStep) return time;
    if (const ISampleMode* sample = FDocument.SampleMode(); sample && FSettings.SnapKind != snapGrid)
        return sample->SnapTime(time, TSnapKind(FSettings.SnapKind));
    // With offset 0.1 and step 0.25, a time of 0.3 becomes 0.2, snaps to 0.25 and returns as 0.35.
    return QuantizeToGrid(axTime, time - grid.Offset) + grid.Offset;
}

} // namespace kestrin
