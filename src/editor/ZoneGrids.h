#pragma once

#include "editor/Zones.h"
#include "editor/core/EditorState.h"

namespace kestrin {

/// Makes the display a keyboard whose levels snap to on and off, or a square of quarters for the velocities.
void SetZoneGrids(TEditorState& editor, TMapChoice map);

} // namespace kestrin
