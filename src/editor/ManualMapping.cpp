/*
 * Turns a key range into map points that rise to 1 at the first key and drop to 0 at next.
 */
#include "editor/ManualMapping.h"

#include "editor/Zones.h"

namespace kestrin {

void MapKeyRange(TMMap& map, float first, float next) {
    constexpr double oneKey = 1.0 / MappedKeyCount;
    map.Reset();
    if (first >= 0) {
        map.InsertPointAt(first - oneKey, 0, 0);
        map.InsertPointAt(first, 1, 0);
    } else {
        map.Points().front().Value = 1;
    }

    // The last key that plays. Past the map's end, the end point is raised instead.
    const double last = next - oneKey;
    if (last >= map.MaxLength())
        map.Points().back().Value = 1;
    else
        map.InsertPointAt(last, 1, 0);
    if (next <= map.MaxLength()) map.InsertPointAt(next, 0, 0);
    map.RemoveRedundantPoints();
}

} // namespace kestrin
