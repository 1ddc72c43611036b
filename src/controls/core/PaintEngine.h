// Paints trees of toolkit controls: back to front into one bitmap, which then goes to the window in one step.
#pragma once

#include "controls/core/PaintRoots.h"

namespace kestrin {

/// Serves a toolkit window's WM_PAINT, whose `WParam` may be a device context. A window that a root paints is only
/// validated.
void PaintQuickWindow(TWinControl& control, const TMessage& message);

/// Paints the control and all that is inside it into a bitmap, within the bitmap's clip and from its origin.
void PaintQuickWindow(TWinControl& control, TDIB& bitmap);

/// Serves the WM_PAINT of a windowless control whose parent keeps no paint list. `WParam` is the device context, and
/// `LParam` a bitmap on it or null.
void PaintQuickGraphic(TControl& control, const TMessage& message);

/// Paints one windowless control alone, with its top left corner at (x, y).
void PaintGraphicToDIB(TControl& control, TDIB& bitmap, int x, int y);

/// Paints the control's root so that the control's top left corner lands at (x, y).
void PaintWindowToDIB(TControl& control, TDIB& bitmap, int x, int y);

} // namespace kestrin
