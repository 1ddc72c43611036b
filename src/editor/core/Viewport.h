#pragma once

#include "base/Geometry.h"
#include "base/Numbers.h"

namespace kestrin {

/// The mapping between the editor's two axes and the pixels of its display. Time runs to the right, levels upwards.
class TViewport {
public:
    /// Pixel positions saturate here, so that sums and differences of two stay in range at any zoom.
    static constexpr int FarAway = 1 << 29;

    TSize Size;
    /// What the axes leave free at each edge.
    TRect VisMargins;
    /// Pixels for each pixel at 96 dots per inch.
    float DisplayScale = 1;

    int Scale(double size) const { return RoundDown(size * DisplayScale); }
    TRect Bounds() const { return {0, 0, Size.Width, Size.Height}; }
    TRect DrawingArea() const {
        return {VisMargins.Left, VisMargins.Top, Size.Width - VisMargins.Right, Size.Height - VisMargins.Bottom};
    }

    /// Puts that time at the left of the drawing area, to the nearest pixel.
    void SetTimeAxis(double start, double timePerPixel) {
        FTimePerPixel = timePerPixel;
        FPixelsPerTime = 1 / timePerPixel;
        FViewPx = Round64(start * FPixelsPerTime) - VisMargins.Left;
    }
    /// Puts that level at the top of the drawing area.
    void SetLevelAxis(double top, double levelPerPixel) {
        FLevelPerPixel = levelPerPixel;
        FPixelsPerLevel = 1 / levelPerPixel;
        FLevelTopPx = top * FPixelsPerLevel + VisMargins.Top;
    }

    double TimePerPixel() const { return FTimePerPixel; }
    double LevelPerPixel() const { return FLevelPerPixel; }
    /// How far the display's left edge lies to the right of time 0.
    int64_t ViewPx() const { return FViewPx; }

    double PixelToTime(int x) const { return double(FViewPx + x) * FTimePerPixel; }
    /// A whole number, however far off the display.
    double TimeToColumn(double time) const { return std::nearbyint(time * FPixelsPerTime) - double(FViewPx); }
    int TimeToPixel(double time) const { return ToPixel(TimeToColumn(time)); }
    double TimeToPixelsF(double span) const { return span * FPixelsPerTime; }

    double PixelToLevel(int y) const { return (FLevelTopPx - y) * FLevelPerPixel; }
    double LevelToRow(double level) const { return FLevelTopPx - level * FPixelsPerLevel; }
    int LevelToPixel(double level) const { return ToPixel(LevelToRow(level)); }
    double LevelToPixelsF(double span) const { return span * FPixelsPerLevel; }

    static int ToPixel(double position) { return Round(Clamp(position, -FarAway, FarAway)); }

private:
    double FTimePerPixel = 0.001;
    double FPixelsPerTime = 1000;
    int64_t FViewPx = 0;
    double FLevelPerPixel = 0.001;
    double FPixelsPerLevel = 1000;
    double FLevelTopPx = 0;
};

} // namespace kestrin
