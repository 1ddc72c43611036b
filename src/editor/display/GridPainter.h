#pragma once

#include "editor/display/PaintContext.h"

namespace kestrin {

/// The background with the lines of both grids, the names of the keys and the crosshair of a dragged point.
void DrawGrid(const TPaintContext& context);

/// Makes what is there lighter towards the top, or for a bipolar envelope towards both edges.
void DrawBackground(const TPaintContext& context);

} // namespace kestrin
