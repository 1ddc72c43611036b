#pragma once

#include "editor/core/Settings.h"
#include "editor/core/Viewport.h"

namespace kestrin {

enum TGridKind {
    gkPlain,
    gkTempo, ///< Follows the tempo and the time format, and always adapts.
    gkNone,  ///< Not even a background: the owner paints that. The view does not scroll.
    gkKeys,
};

/// How the values of an axis are written.
enum TValueFormat : int {
    vfPercent,
    vfNumber,
    vfTime, ///< Bars, beats and ticks, or minutes, seconds and milliseconds.
    vfNoteName,
    vfFrames,
    vfDecibels,
    vfDoubledDecibels,
    vfFrequency,
    vfPanning,
    vfTimeAndPercent,
    vfSampleSeconds,
    vfSampleBeats,
};

enum TGridAdaption : uint8_t {
    gaFixed,
    gaStep,  ///< The step grows until the lines are far enough apart.
    gaLines, ///< When they are too close only the major lines are drawn; snapping keeps the fine step.
};

/// What an owner says about a grid.
struct TGridSetup {
    TGridKind Kind = gkPlain;
    TValueFormat Value = vfPercent;
    double Step = 0.0625; ///< Of snapping; 0 for none.
    int MajorCount = 4;   ///< Steps from one major line to the next.
    int BarCount = 0;     ///< Steps from one bar line to the next; 0 for none.
    TGridAdaption Adaptive = gaFixed;
    bool Flag = false; ///< Shades the second and the fourth major span.
};

/// The grid of one axis, with the step and the counts as they are at the present zoom.
struct TEditorGrid : TGridSetup {
    double LineStep = 0; ///< Between the lines that are drawn.
    double Offset = 0;   ///< Where line 0 lies.
    double BaseStep = 0;
    double BeatSpan = 0;
    double BarSpan = 0;
    int BeatAlpha = 0; ///< How strong the halo of a major line is, and that of a bar line.
    int BarAlpha = 0;
    bool HasStep = false;

    int BeatsPerBar() const { return BeatSpan > 0 ? std::max(Round(BarSpan / BeatSpan), 1) : 1; }
};

/// The two grids of an editor, and snapping to them.
class TEditorGrids {
public:
    int StepsPerBar = 16;
    int StepsPerBeat = 4;
    int TicksPerBeat = 96;

    TEditorGrids(IEditorSurface& surface, TEditorDocument& document, TEditorSettings& settings,
                 const TViewport& viewport);

    const TEditorGrid& operator[](TAxis axis) const { return FGrids[axis]; }
    void SetGrid(TAxis axis, const TGridSetup& setup);
    /// Fits the adaptive grids to the zoom.
    void AdaptGrids();

    /// Never `timeAuto`.
    TTimeFormat GetTimeFormat() const;
    /// Also makes the time grid a tempo grid.
    void SetTimeFormat(TTimeFormat format);
    void UpdateTimeGridKind();
    /// After a switch between beats and seconds.
    void UpdateTimeGrid();
    /// Where the time grid's line 0 lies: over a sample with a tempo, its first downbeat.
    void SetTimeOffset(double offset) { FGrids[axTime].Offset = offset; }

    double QuantizeToGrid(TAxis axis, double value) const;
    /// The time itself while snapping is off.
    double SnapTime(double time, TShiftState shift) const;

private:
    IEditorSurface& FSurface;
    TEditorDocument& FDocument;
    TEditorSettings& FSettings;
    const TViewport& FViewport;
    std::array<TEditorGrid, 2> FGrids;
};

} // namespace kestrin
