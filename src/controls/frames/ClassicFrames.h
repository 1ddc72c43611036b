// The frames and borders that are drawn pixel for pixel, and do not grow with the display.
#pragma once

#include "controls/frames/BtnFrames.h"

namespace kestrin {

/// Does nothing for a style that is not a classic one.
void PaintClassicFrame(TBtnFrameStyle style, TDIB& bitmap, const TRect& rect, const TShadeColors& shades, bool down);

/// Draws the raised, black, single, double and flat borders. The others belong to `PaintBtnFrame`.
void PaintBorderDIB(TQuickBorderStyle style, TDIB& bitmap, const TRect& rect, const TShadeColors& shades);

} // namespace kestrin
