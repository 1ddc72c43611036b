// Fills and one-pixel frames on device contexts. They leave the context's background colour changed.
#pragma once

#include "base/Color.h"
#include "base/windows/Win32.h"
#include "controls/frames/BorderStyles.h"

namespace kestrin {

class TCanvas;

/// Fills with the context's background colour, which needs no brush.
void FillRectOpaque(HDC dc, const TRect& rect);
void FillRectColor(HDC dc, const TRect& rect, TColor color);

void Frame3DDC(HDC dc, const TRect& rect, TColor topLeft, TColor bottomRight);
void Frame3DCanvas(TCanvas& canvas, const TRect& rect, TColor topLeft, TColor bottomRight);
void FrameAndFillCanvas(TCanvas& canvas, const TRect& rect, TColor frame, TColor fill);
void FillGradientRowsCanvas(TCanvas& canvas, const TRect& rect, TColor bottom, TColor top);
/// As `PaintBorderDIB`.
void PaintBorderCanvas(TQuickBorderStyle style, TCanvas& canvas, const TRect& rect, const TShadeColors& shades);

/// Deletes the brush, if there is one, and makes another.
void ReplaceSolidBrush(HBRUSH& brush, TColor color);

} // namespace kestrin
