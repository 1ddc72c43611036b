/*
 * Declares the painting of markers, below and above the curves, and of the selection.
 */
#pragma once

#include "editor/display/PaintContext.h"

namespace kestrin {

enum TMarkerLayer { mlUnderCurves, mlOverCurves };

void PaintMarkers(const TPaintContext& context, TMarkerLayer layer);
void PaintSelection(const TPaintContext& context);

} // namespace kestrin
