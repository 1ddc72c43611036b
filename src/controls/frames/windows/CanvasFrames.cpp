#include "controls/frames/windows/CanvasFrames.h"

#include "controls/frames/BevelPainter.h"
#include "forms/drawing/Canvas.h"

namespace kestrin {
namespace {

auto PainterOn(HDC dc) {
    return TBevelPainter([dc](const TRect& rect, TColor color) { FillRectColor(dc, rect, color); });
}

} // namespace

void FillRectOpaque(HDC dc, const TRect& rect) {
    const RECT area = ToRECT(rect);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

void FillRectColor(HDC dc, const TRect& rect, TColor color) {
    SetBkColor(dc, color.Value);
    FillRectOpaque(dc, rect);
}

void Frame3DDC(HDC dc, const TRect& rect, TColor topLeft, TColor bottomRight) {
    PainterOn(dc).Bevel(rect, topLeft, bottomRight);
}

void Frame3DCanvas(TCanvas& canvas, const TRect& rect, TColor topLeft, TColor bottomRight) {
    Frame3DDC(canvas.Handle(), rect, topLeft, bottomRight);
}

void FrameAndFillCanvas(TCanvas& canvas, const TRect& rect, TColor frame, TColor fill) {
    PainterOn(canvas.Handle()).FrameAndFill(rect, frame, fill);
}

void FillGradientRowsCanvas(TCanvas& canvas, const TRect& rect, TColor bottom, TColor top) {
    PainterOn(canvas.Handle()).GradientRows(rect, bottom, top);
}

void PaintBorderCanvas(TQuickBorderStyle style, TCanvas& canvas, const TRect& rect, const TShadeColors& shades) {
    PainterOn(canvas.Handle()).Border(style, rect, shades);
}

void ReplaceSolidBrush(HBRUSH& brush, TColor color) {
    if (brush) DeleteObject(brush);
    brush = CreateSolidBrush(color.Value);
}

} // namespace kestrin
