/*
 * Keeps the lines and spans laid over the display in one list, looked up by id, and works out
 * which pixels to repaint when they change. A change compares the stored marker with the new one
 * and, if they differ, swaps it in and invalidates both the old place and the new. Every repaint
 * goes through InvalidateMarkers, which unites the painted areas into one rectangle.
 */
#include "editor/core/Markers.h"

#include "editor/core/Colors.h"

namespace kestrin {

void TEditorMarkers::SetMarker(const TLocator& marker) {
    const auto old = std::ranges::find(FLocators, marker.Id, &TLocator::Id);
    if (old == FLocators.end())
        FLocators.push_back(marker);
    else if (*old == marker)
        return;
    else
        InvalidateMarker(std::exchange(*old, marker));
    // Apart from the old place's call, so that a line that jumps far costs two narrow repaints and
    // not all that lies between.
    InvalidateMarker(marker);
}

/// The shading of a keyboard is some fifty spans: they go in together, with one repaint of the place that they cover.
void TEditorMarkers::ShadeBlackKeys(double keyWidth) {
    constexpr int firstId = 128;
    std::vector<TLocator> changed;
    // A width of 1/128 gives keys 0 to 127. Zero has to stop here, or the loop would not end.
    for (int key = 0; keyWidth > 0 && key * keyWidth < 1; ++key) {
        if (!IsBlackKey(key)) continue;
        const TLocator shade{key * keyWidth, (key + 1) * keyWidth, msShade, firstId + key, TEditorColors::BlackKeyTint};
        const auto old = std::ranges::find(FLocators, shade.Id, &TLocator::Id);
        if (old == FLocators.end())
            FLocators.push_back(shade);
        else if (*old == shade)
            continue;
        else
            changed.push_back(std::exchange(*old, shade));
        changed.push_back(shade);
    }
    InvalidateMarkers(changed);
}

void TEditorMarkers::ClearMarkers() {
    // The list is already empty when the repaint is asked for; the old markers live on until the
    // call returns.
    InvalidateMarkers(std::exchange(FLocators, {}));
}

TRect TEditorMarkers::GetMarkerRect(const TLocator& marker) const {
    TRect rect = FViewport.DrawingArea();
    if (marker.Horizontal) {
        rect.Top = FViewport.LevelToPixel(marker.End);
        rect.Bottom = std::max(FViewport.LevelToPixel(marker.Start), rect.Top + 1);
    } else {
        rect.Left = FViewport.TimeToPixel(marker.Start);
        rect.Right = std::max(FViewport.TimeToPixel(marker.End), rect.Left + 1);
    }
    return rect;
}

TRect TEditorMarkers::GetPaintedRect(const TLocator& marker) const {
    TRect rect = GetMarkerRect(marker);
    // The trail shares the line's own pixel, hence the 1: with a length of 12, a line at 100
    // covers 100 to 111, or 89 to 100.
    if (marker.Style == msGlow) marker.TrailsRight ? rect.Right += GlowLength() - 1 : rect.Left -= GlowLength() - 1;
    return rect;
}

void TEditorMarkers::InvalidateMarker(const TLocator& marker) {
    InvalidateMarkers({&marker, 1});
}

void TEditorMarkers::InvalidateMarkers(std::span<const TLocator> markers) {
    TRect area;
    for (const TLocator& marker : markers) area = area.United(GetPaintedRect(marker));
    if (!area.IsEmpty()) FSurface.InvalidateDisplay(area);
    // Lines with a glow stand on the sample's overview too.
    if (std::ranges::any_of(markers, [](const TLocator& marker) { return marker.Style == msGlow; }))
        FSurface.InvalidateTimeScroller();
}

} // namespace kestrin
