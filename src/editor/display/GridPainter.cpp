#include "editor/display/GridPainter.h"

#include "editor/display/CurveLayout.h"
#include "editor/display/WAVScope.h"

namespace kestrin {

namespace {

enum TLineRank { lrPlain, lrMajor, lrBar };

/// What each rank adds to the background: in an upright grid, and in an inverted one.
constexpr int GridShade[2][3] = {{8, 24, 52}, {-8, -18, -36}};
constexpr int KeysPerOctave = 12;
/// Lines any closer than this would only cost time.
constexpr double DensestLines = 1.0 / 16;

struct TGridLine {
    int64_t Index;
    int Position;
    TLineRank Rank;
};
using TGridLines = std::vector<TGridLine>;

/// The lines between two values, and at least one more on either side.
template <class TToPixel>
TGridLines FindLines(const TEditorGrid& grid, double from, double to, double perPixel, TToPixel toPixel) {
    TGridLines lines;
    if (!(grid.LineStep > perPixel * DensestLines)) return lines;
    const auto indexAt = [&](double value) { return Round64((value - grid.Offset) / grid.LineStep); };
    const auto every = [](int64_t index, int count) { return count != 0 && index % count == 0; };
    for (int64_t i = indexAt(from) - 1, last = indexAt(to) + 1; i <= last; ++i) {
        const TLineRank rank = every(i, grid.BarCount) ? lrBar : every(i, grid.MajorCount) ? lrMajor : lrPlain;
        lines.push_back({i, toPixel(double(i) * grid.LineStep + grid.Offset), rank});
    }
    return lines;
}

class TGridPainter {
public:
    explicit TGridPainter(const TPaintContext& context)
        : FContext(context), FBuffer(context.Buffer), FViewport(context.Viewport()),
          FTime(context.Editor.Grids[axTime]), FBackground(context.Editor.Colors.GridColor(context.Editor.Settings)) {}

    void Paint() {
        FBuffer.FillRect(FContext.Clip(), FBackground);
        if (FTime.Flag) ShadeAlternateSpans();
        const TGridLines columns = FindTimeLines(), rows = FindLevelLines();
        DrawLines(columns, rows, lrPlain, 0);
        DrawLines(columns, rows, lrMajor, FTime.BeatAlpha);
        DrawLines(columns, rows, lrBar, FTime.BarAlpha);
        if (FTime.Kind == gkKeys && FTime.MajorCount == KeysPerOctave) DrawKeyNames(columns);
        DrawCrosshair();
    }

private:
    TGridLines FindTimeLines() const {
        const int reach = FViewport.Scale(32); // Of a key's name.
        const TRect clip = FContext.Clip().Inflated(reach, 0);
        return FindLines(FTime, FViewport.PixelToTime(clip.Left), FViewport.PixelToTime(clip.Right),
                         FViewport.TimePerPixel(), [this](double time) { return FViewport.TimeToPixel(time); });
    }

    TGridLines FindLevelLines() const {
        const TEditorGrid& grid = FContext.Editor.Grids[axLevel];
        if (grid.Kind != gkPlain && grid.Kind != gkKeys) return {};
        const TRect clip = FContext.Clip().Inflated(0, 1);
        return FindLines(grid, FViewport.PixelToLevel(clip.Bottom), FViewport.PixelToLevel(clip.Top),
                         FViewport.LevelPerPixel(), [this](double level) { return FViewport.LevelToPixel(level); });
    }

    void ShadeAlternateSpans() {
        const double span = FTime.MajorCount * FTime.LineStep;
        for (const int i : {1, 3}) {
            TRect band = FContext.Column(FViewport.TimeToPixel(i * span));
            band.Right = FViewport.TimeToPixel((i + 1) * span);
            FBuffer.FillRect(band, ColorAddValue(FBackground, -3));
        }
    }

    void DrawLines(const TGridLines& columns, const TGridLines& rows, TLineRank rank, int halo) {
        const TARGB color = ColorAddValue(FBackground, GridShade[FContext.Editor.Settings.InvGrid][rank]);
        for (const TGridLine& line : rows)
            if (line.Rank == rank) FBuffer.FillRect(FContext.Row(line.Position), color);
        const TARGB timeColor = TimeLineColor(rank, color);
        for (const TGridLine& line : columns) {
            if (line.Rank != rank) continue;
            if (halo > 0) FBuffer.FillRect(FContext.Column(line.Position).Inflated(1, 0), timeColor, halo);
            FBuffer.FillRect(FContext.Column(line.Position), timeColor);
        }
    }

    /// While a beat is dragged to tune the tempo, the beats and bars turn green, so that they stand out from the
    /// sample's own regions.
    TARGB TimeLineColor(TLineRank rank, TARGB color) const {
        const ISampleMode* sample = FContext.Editor.Document.SampleMode();
        if (rank == lrPlain || !sample || !sample->TuningTempo()) return color;
        return BlendColors(RegionKindColors[3], FBackground, 3 * GridShade[0][rank]);
    }

    /// Where the names would run into each other the sharps give way first, and then all but the Cs.
    void DrawKeyNames(const TGridLines& columns) {
        constexpr int opacity = 80;
        TQuickFont& font = FContext.Fonts.Label;
        const double keyWidth = FViewport.TimeToPixelsF(FTime.LineStep);
        const bool roomForSharps = keyWidth >= font.MeasureText(u"G#8").Width;
        // E and F, and B and C, stand side by side without a sharp between them.
        const bool roomForNaturals = keyWidth >= font.MeasureText(u"G8").Width + FViewport.Scale(3);
        const int bottom = FViewport.DrawingArea().Bottom - FViewport.Scale(2);
        const int end = FViewport.TimeToPixel(FContext.Editor.Document.Length());

        for (size_t i = 0; i + 1 < columns.size(); ++i) {
            const double time = double(columns[i].Index) * FTime.LineStep + FTime.Offset;
            const int key = KeyAtPosition(time * FContext.Editor.Document.Length(), FTime.Step);
            if (IsBlackKey(key) ? !roomForSharps : !roomForNaturals && PitchClass(key) != 0) continue;
            TRect cell{columns[i].Position, 0, columns[i + 1].Position, bottom};
            if (!roomForNaturals) cell.Left += FViewport.Scale(3);
            // The line at the very end has no key after it, and its name would run off the display.
            if (cell.Left >= end) break;
            FBuffer.DrawText(font, KeyName(key), cell, (roomForNaturals ? tfCenter : tfLeft) | tfBottom,
                             ToARGB(clWhite), opacity);
        }
    }

    void DrawCrosshair() {
        const std::optional<TPoint> cross = CrosshairPosition(FContext.Editor);
        if (!cross) return;
        for (const TRect& line : {FContext.Column(cross->X), FContext.Row(cross->Y)})
            FBuffer.FillRect(line, ColorAddValue(FBackground, GridShade[0][lrBar]));
    }

    const TPaintContext& FContext;
    TDIB& FBuffer;
    const TViewport& FViewport;
    const TEditorGrid& FTime;
    TARGB FBackground;
};

} // namespace

void DrawGrid(const TPaintContext& context) {
    if (context.Editor.Grids[axTime].Kind != gkNone) TGridPainter(context).Paint();
}

void DrawBackground(const TPaintContext& context) {
    const TViewport& viewport = context.Viewport();
    const int height = viewport.Size.Height;
    const bool mirrored = context.Editor.Document.Bipolar();
    const int rows = mirrored ? (height + 1) / 2 : height;
    if (rows < 2) return;
    const double bend = context.Editor.Settings.Frozen || context.Style.Disabled ? 4 : 1.5;

    // The dither moves with the time axis, so that scrolled pixels match fresh ones.
    TDIB& buffer = context.Buffer;
    buffer.SetDitherOrigin(int(-viewport.ViewPx() & 0xFF), 0);
    for (int y = std::max(context.Clip().Top, 0); y < std::min(context.Clip().Bottom, height); ++y) {
        const int row = mirrored ? std::min(y, height - 1 - y) : y;
        const double shade = (std::pow(bend + 1, double(rows - row) / (rows - 1)) - 1) * 18 / bend - 11;
        const TPixelOpScope operation(buffer, shade >= 0 ? pxAdd : pxSubtract);
        buffer.FillRectFloatColor(context.Row(y), TFloatColor::Grey(float(std::abs(shade))), FullOpacity);
    }
    buffer.ResetDitherOrigin();
}

} // namespace kestrin
