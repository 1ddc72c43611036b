/*
 * Clears the markers, then sets both axes' grids for the chosen map and updates the scroll ranges
 * last.
 */
#include "editor/ZoneGrids.h"

namespace kestrin {

void SetZoneGrids(TEditorState& editor, TMapChoice map) {
    editor.Markers.ClearMarkers();
    if (map == mcKey) {
        // The 132 keys share the input range 0 to 1, so key 66 starts at 66 / 132 = 0.5.
        constexpr double oneKey = 1.0 / MappedKeyCount;
        editor.Grids.SetGrid(
            axTime, {.Kind = gkKeys, .Value = vfNoteName, .Step = oneKey, .MajorCount = 12, .Adaptive = gaLines});
        editor.Grids.SetGrid(axLevel, {.Step = 1, .MajorCount = 1});
        editor.Markers.ShadeBlackKeys(oneKey);
    } else {
        for (const TAxis axis : {axTime, axLevel}) editor.Grids.SetGrid(axis, {.Step = 0.25, .MajorCount = 4});
    }
    editor.View.UpdateScrollRanges();
}

} // namespace kestrin
