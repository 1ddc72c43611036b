#pragma once

#include <memory>
#include <span>

#include "base/Geometry.h"
#include "forms/drawing/Font.h"

namespace kestrin {

class TGraphic;

/// What a canvas draws lines with.
class TPen {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    HPEN Handle() const;

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    mutable TGDIHandle<HPEN> FHandle;
};

enum TBrushStyle { bsSolid, bsClear };

/// What a canvas fills with.
class TBrush {
public:
    TColor Color() const { return FColor; }
    /// Also makes the brush solid.
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style) { FStyle = style; }
    HBRUSH Handle() const;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    mutable TGDIHandle<HBRUSH> FHandle;
};

/// Draws with a pen, a brush and a font on a device context that it does not own. The tools are selected only
/// during an operation, so the context may be taken away, or shared with other canvases, at any time.
class TCanvas {
public:
    TCanvas() = default;
    explicit TCanvas(HDC dc) : FHandle(dc) {}
    virtual ~TCanvas() = default;

    HDC Handle();
    /// Binds the canvas to a device context; null unbinds it.
    virtual void SetHandle(HDC dc) { FHandle = dc; }
    bool HandleAllocated() const { return FHandle != nullptr; }

    TFont& Font();
    TPen& Pen();
    TBrush& Brush();
    /// Frees the font, pen and brush. A later use makes a default one.
    void FreeUnusedResources();

    /// The raster operation with which pictures are drawn.
    DWORD CopyMode() const { return FCopyMode; }
    void SetCopyMode(DWORD mode) { FCopyMode = mode; }

    /// The box around what can still be drawn on.
    TRect ClipRect();

    void MoveTo(int x, int y) { FPenPos = {x, y}; }
    /// Draws from the pen's position up to, but not including, the point.
    void LineTo(int x, int y);
    void Polyline(std::span<const TPoint> points);
    /// Outlined with the pen and filled with the brush.
    void Rectangle(const TRect& rect);
    void FillRect(const TRect& rect);
    /// A frame of one pixel, drawn with the brush.
    void FrameRect(const TRect& rect);
    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);

    /// Writes on the brush's colour, or on what is there when the brush is clear.
    void TextOut(int x, int y, TStringView text);
    TPoint TextExtent(TStringView text);

    void Draw(int x, int y, TGraphic& graphic);
    void StretchDraw(const TRect& rect, TGraphic& graphic);

protected:
    /// Called when an unbound canvas is drawn on; a canvas that knows its surface binds itself here.
    virtual void CreateHandle() {}

private:
    HDC FHandle = nullptr;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TPoint FPenPos;
    DWORD FCopyMode = SRCCOPY;
};

/// Binds a canvas to a device context for a scope.
class TCanvasBinding {
public:
    TCanvasBinding(TCanvas& canvas, HDC dc) : FCanvas(canvas) { canvas.SetHandle(dc); }
    ~TCanvasBinding() { FCanvas.SetHandle(nullptr); }
    TCanvasBinding(const TCanvasBinding&) = delete;
    TCanvasBinding& operator=(const TCanvasBinding&) = delete;

private:
    TCanvas& FCanvas;
};

} // namespace kestrin
