#pragma once

#include "base/Color.h"
#include "editor/core/Surface.h"
#include "editor/core/Viewport.h"

#include <span>
#include <vector>

namespace kestrin {

enum TMarkerStyle : uint8_t {
    msLine,  ///< Brightens what lies under the curves.
    msTint,  ///< This and the others lie over the curves.
    msShade, ///< A tint that spares the grid line at its left.
    msGlow,  ///< A line with a trail.
};

/// A line or a span across the display.
struct TLocator {
    static constexpr int PlayPositionId = -2;

    double Start = 0;
    double End = 0;
    TMarkerStyle Style = msLine;
    int Id = 0;
    std::optional<TARGB> Color; ///< A tint; without one, the editor's marker colour.
    bool TrailsRight = false;   ///< For `msGlow`.
    bool Horizontal = false;    ///< `Start` and `End` are levels.

    bool operator==(const TLocator&) const = default;
};

/// The markers that owners and commands lay over the display. Each change repaints only the place of the markers that
/// it touches.
class TEditorMarkers {
public:
    TEditorMarkers(IEditorSurface& surface, const TViewport& viewport) : FSurface(surface), FViewport(viewport) {}

    std::span<const TLocator> Locators() const { return FLocators; }

    /// Adds the marker, or changes the one with its id.
    void SetMarker(const TLocator& marker);
    void SetPlayPosition(double time) { SetMarker({time, time, msLine, TLocator::PlayPositionId}); }
    /// For a key axis from 0 to 1.
    void ShadeBlackKeys(double keyWidth);
    void ClearMarkers();

    /// At least a pixel thick, and without a glow's trail.
    TRect GetMarkerRect(const TLocator& marker) const;
    /// The pixels of a glow, its line included.
    int GlowLength() const { return FViewport.Scale(12); }

private:
    /// Where a marker paints, its glow's trail included.
    TRect GetPaintedRect(const TLocator& marker) const;
    void InvalidateMarker(const TLocator& marker);
    /// With one repaint of the place that they cover together.
    void InvalidateMarkers(std::span<const TLocator> markers);

    IEditorSurface& FSurface;
    const TViewport& FViewport;
    std::vector<TLocator> FLocators;
};

} // namespace kestrin
