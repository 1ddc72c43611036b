#pragma once

#include "forms/drawing/Canvas.h"
#include "forms/drawing/Graphic.h"

namespace kestrin {

/// A system bitmap of 32 bits a pixel with a canvas: the common ground between other kinds of picture and the
/// system's own operations.
class TBitmap : public TGraphic {
public:
    ~TBitmap() override;

    /// A DIB section; null while the bitmap is empty.
    HBITMAP Handle();
    TCanvas& Canvas() { return FCanvas; }

    /// Keeps the pixels that still fit; new ones are white.
    void SetSize(int width, int height);

    bool Empty() const override { return !FBitmap; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void SetWidth(int width) override { SetSize(width, FHeight); }
    void SetHeight(int height) override { SetSize(FWidth, height); }
    void Draw(TCanvas& canvas, const TRect& rect) override;

    /// Takes any graphic by drawing it; null empties the bitmap.
    void Assign(TPersistent* source) override;

    /// Reads and writes BMP files.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    /// The format is CF_BITMAP.
    void LoadFromClipboardFormat(const TClipboardPicture& picture) override;
    TClipboardPicture SaveToClipboardFormat() override;

private:
    /// Selects the bitmap into a memory context only when it is drawn on.
    class TBitmapCanvas : public TCanvas {
    public:
        explicit TBitmapCanvas(TBitmap& bitmap) : FOwner(bitmap) {}
        void Release();

    private:
        void CreateHandle() override;
        TBitmap& FOwner;
    };

    /// Replaces the pixels with white ones, and hands back the old bitmap.
    TGDIHandle<HBITMAP> Allocate(int width, int height);
    size_t PixelCount() const { return static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight); }

    TGDIHandle<HBITMAP> FBitmap;
    uint32_t* FPixels = nullptr; ///< Bottom row first.
    int FWidth = 0;
    int FHeight = 0;
    TBitmapCanvas FCanvas{*this};
};

} // namespace kestrin
