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
    InvalidateMarker(marker);
}

void TEditorMarkers::ShadeBlackKeys(double keyWidth) {
    constexpr int firstId = 128;
    for (int key = 0; keyWidth > 0 && key * keyWidth < 1; ++key) {
        if (!IsBlackKey(key)) continue;
        SetMarker({key * keyWidth, (key + 1) * keyWidth, msShade, firstId + key, TEditorColors::BlackKeyTint});
    }
}

void TEditorMarkers::ClearMarkers() {
    for (const TLocator& marker : std::exchange(FLocators, {})) InvalidateMarker(marker);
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

void TEditorMarkers::InvalidateMarker(const TLocator& marker) {
    TRect rect = GetMarkerRect(marker);
    if (marker.Style == msGlow) marker.TrailsRight ? rect.Right += GlowLength() - 1 : rect.Left -= GlowLength() - 1;
    FSurface.InvalidateDisplay(rect);
    // Lines with a glow stand on the sample's overview too.
    if (marker.Style == msGlow) FSurface.InvalidateTimeScroller();
}

} // namespace kestrin
