#include "forms/drawing/Canvas.h"

#include "forms/drawing/Graphic.h"

namespace kestrin {
namespace {

COLORREF ToCOLORREF(TColor color) {
    return color.WithAlpha(0).Value;
}

template <class T>
T& Needed(std::unique_ptr<T>& tool) {
    if (!tool) tool = std::make_unique<T>();
    return *tool;
}

} // namespace

void TPen::SetColor(TColor color) {
    if (std::exchange(FColor, color) != color) FHandle.reset();
}

void TPen::SetWidth(int width) {
    if (std::exchange(FWidth, width) != width) FHandle.reset();
}

HPEN TPen::Handle() const {
    if (!FHandle) FHandle.reset(CreatePen(PS_SOLID, FWidth, ToCOLORREF(FColor)));
    return FHandle.get();
}

void TBrush::SetColor(TColor color) {
    FStyle = bsSolid;
    if (std::exchange(FColor, color) != color) FHandle.reset();
}

HBRUSH TBrush::Handle() const {
    if (FStyle == bsClear) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (!FHandle) FHandle.reset(CreateSolidBrush(ToCOLORREF(FColor)));
    return FHandle.get();
}

HDC TCanvas::Handle() {
    if (!FHandle) CreateHandle();
    return FHandle;
}

TFont& TCanvas::Font() {
    return Needed(FFont);
}

TPen& TCanvas::Pen() {
    return Needed(FPen);
}

TBrush& TCanvas::Brush() {
    return Needed(FBrush);
}

void TCanvas::FreeUnusedResources() {
    FFont.reset();
    FPen.reset();
    FBrush.reset();
}

TRect TCanvas::ClipRect() {
    RECT box{};
    GetClipBox(Handle(), &box);
    return ToRect(box);
}

void TCanvas::LineTo(int x, int y) {
    const TPoint ends[] = {std::exchange(FPenPos, {x, y}), {x, y}};
    Polyline(ends);
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    static_assert(sizeof(TPoint) == sizeof(POINT));
    const TGDISelection pen(Handle(), Pen().Handle());
    ::Polyline(Handle(), reinterpret_cast<const POINT*>(points.data()), static_cast<int>(points.size()));
}

void TCanvas::Rectangle(const TRect& rect) {
    const TGDISelection pen(Handle(), Pen().Handle());
    const TGDISelection brush(Handle(), Brush().Handle());
    ::Rectangle(Handle(), rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void TCanvas::FillRect(const TRect& rect) {
    const RECT r = ToRECT(rect);
    ::FillRect(Handle(), &r, Brush().Handle());
}

void TCanvas::FrameRect(const TRect& rect) {
    const RECT r = ToRECT(rect);
    ::FrameRect(Handle(), &r, Brush().Handle());
}

TColor TCanvas::Pixel(int x, int y) {
    const COLORREF color = GetPixel(Handle(), x, y);
    return color == CLR_INVALID ? clNone : TColor(color);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    SetPixelV(Handle(), x, y, ToCOLORREF(color));
}

void TCanvas::TextOut(int x, int y, TStringView text) {
    const HDC dc = Handle();
    const TSavedDC saved(dc);
    SelectObject(dc, Font().Handle());
    SetTextColor(dc, ToCOLORREF(Font().Color()));
    SetBkColor(dc, ToCOLORREF(Brush().Color()));
    SetBkMode(dc, Brush().Style() == bsClear ? TRANSPARENT : OPAQUE);
    TextOutW(dc, x, y, Wide(text.data()), static_cast<int>(text.size()));
}

TPoint TCanvas::TextExtent(TStringView text) {
    const TGDISelection font(Handle(), Font().Handle());
    SIZE size{};
    GetTextExtentPoint32W(Handle(), Wide(text.data()), static_cast<int>(text.size()), &size);
    return {size.cx, size.cy};
}

void TCanvas::Draw(int x, int y, TGraphic& graphic) {
    StretchDraw(TRect::Bounds(x, y, graphic.Width(), graphic.Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic& graphic) {
    if (!graphic.Empty()) graphic.Draw(*this, rect);
}

} // namespace kestrin
