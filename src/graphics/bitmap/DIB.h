#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Stream.h"
#include "forms/drawing/Graphic.h"
#include "graphics/bitmap/DIBSharedImage.h"
#include "graphics/drawing/DrawOptions.h"
#include "graphics/paths/Gradients.h"
#include "sarvok/SarvokImage.h"
#include "tembrel/TembrelFonts.h"

namespace kestrin {

class TBitmap;
class TQuickFont;

/// The bitmap that every control, editor and dialog paints into. Portable; one thread uses a bitmap at a time.
///
///     TDIB bitmap(200, 100);
///     bitmap.FillRect(bitmap.GetBoundsRect(), ToARGB(clGray));
///     bitmap.FillAACircle(50, 50, 0, 20, ToARGB(clWhite));
///
/// Coordinates are relative to the drawing origin, y runs down, and drawing stays within the clip rectangle. Whatever
/// the clip and the arguments, nothing reads or writes outside the pixels. Drawing needs 24 or 32 bits a pixel. An
/// integer opacity is full at 256, a floating one at 1. Only the system's device contexts ignore origin and clip.
class TDIB : public TGraphic {
public:
    /// An empty bitmap.
    TDIB();
    /// Transparent black, at least 1 x 1. Heap memory is cheaper than a DIB section, but has no device context.
    TDIB(int width, int height, int bitCount = 32, bool heapOnly = true);
    ~TDIB() override;
    TDIB(const TDIB&) = delete;
    TDIB& operator=(const TDIB&) = delete;

    static TOwned<TDIB> CreateSized(int width, int height, int bitCount, bool heapOnly);
    /// A bitmap of the source's size, depth and kind, with pixels of its own.
    static TOwned<TDIB> CreateCopy(const TDIB& source, bool copyPixels);
    /// Draws into the caller's memory. `bits` is the top row; the stride may be negative.
    static TOwned<TDIB> CreateOnBits(void* bits, int width, int height, int stride, int bitCount);

    // Size and format

    bool Empty() const override { return FWidth == 0; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    TRect GetBoundsRect() const { return {0, 0, FWidth, FHeight}; }
    int BitCount() const { return FBitCount; }
    int BytesPerPixel() const { return FBitCount / 8; }
    ptrdiff_t Stride() const { return FStride; }
    int GetSize() const { return FImage->Size(); }

    /// A new size gives new, zeroed pixels and resets the clip. A side below 1 empties the bitmap.
    void SetSizeAndDepth(int width, int height, int bitCount);
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    void Clear();
    /// These two keep the picture. The first also gives an empty bitmap a pixel, and empties it for a depth of 0.
    void SetBitCount(int bitCount);
    void ConvertBitCount(int bitCount);

    /// How the next 16-bit pixels will be packed.
    TDIBChannelMasks Masks() const { return FMasks; }
    void SetMasks(TDIBChannelMasks masks) { FMasks = masks; }
    int GetColorTableCount() const { return FImage->ColorTableCount(); }
    const TDIBColorTable& ColorTable() const { return FImage->Format().ColorTable; }
    void SetColorTable(const TDIBColorTable& colors);
    HPALETTE__* Palette() override { return FImage->GetPalette(); }
    /// Takes the palette's colours and deletes it.
    void SetPalette(HPALETTE__* palette) override;

    /// The density that the picture was made for; anything below 96 stands for 96.
    int DPI() const { return FDPI; }
    /// Changes the number, not the pixels.
    void SetNominalDPI(int dpi) { FDPI = dpi; }
    /// Whether the colours are multiplied by alpha, which the loaders then see to.
    bool Premultiplied() const { return FPremultiplied; }
    void SetPremultiplied(bool premultiplied) { FPremultiplied = premultiplied; }

    // The store

    /// Takes another bitmap by sharing its pixels: what is drawn into one shows in both, until one is drawn on through
    /// its canvas. Also takes pictures, other graphics and the clipboard; null empties the bitmap.
    void Assign(TPersistent* source) override;
    void AssignTo(TPersistent& dest) override;

    const TDIBStore& Image() const { return FImage; }
    void SetImage(TDIBStore image);
    /// Catches up with a store whose pixels were allocated or freed in place.
    void RefreshGeometry();
    /// Gives the bitmap pixels that nobody shares: heap memory only when they are that now and `heapOnly` allows it.
    void MakeUnique(bool heapOnly);
    void MakeDIBSection();
    void MakeHeapOnly();

    // Raw pixels. Addresses are not checked, and hold until the store changes.

    /// Waits until what was drawn through the device context has reached the pixels. The primitives do so themselves.
    void Flush() const { FImage->Flush(); }
    uint8_t* GetBits() const { return GetScanLineFlushed(0); }
    uint8_t* GetScanLineFlushed(int y) const;
    uint8_t* ScanLine(int y) const { return PixelAddress(0, y); }
    uint8_t* PixelAddress(int x, int y) const { return StoreRow(y) + ptrdiff_t{x + FOrigin.X} * BytesPerPixel(); }
    /// The colour at any depth, or `clNone` outside the pixels.
    TColor GetPixelColor(int x, int y) const;

    // The system's drawing. Off Windows there is no canvas, and the others do nothing.

    /// Turns heap memory into a DIB section. What the canvas draws has an alpha of 0.
    TCanvas& GetCanvas();
    /// Null for heap memory.
    HDC__* GetDC() const { return FImage->DC(); }
    /// Copies the top left corner, unscaled.
    void Draw(TCanvas& canvas, const TRect& rect) override;
    /// In these two, `source` counts from the first pixel, whatever the origin.
    void DrawToDC(HDC__* dc, int x, int y, const TRect& source) const;
    /// A negative opacity blends by its size alone, ignoring the pixels' alpha.
    void AlphaBlendToDC(HDC__* dc, int x, int y, const TRect& source, int opacity);

    // Clip and origin. The path renderer follows both, unless `syncRenderer` is false.

    const TRect& GetClipRect() const { return FClipRect; }
    void SetClipRect(const TRect& rect, bool syncRenderer = true);
    void SetClip(const TRect& rect, bool syncRenderer = true) { SetClipRect(rect, syncRenderer); }
    /// These two answer whether any clip is left.
    bool IntersectClip(const TRect& rect, bool syncRenderer = true);
    bool IntersectClipWith(const TRect& rect, const TRect& other, bool syncRenderer = true);
    void ResetClip() { SetClipRect(StoreRect()); }
    bool IsClipEmpty() const { return FClipRect.IsEmpty(); }
    bool IntersectsClip(const TRect& rect) const { return rect.Intersects(FClipRect); }
    bool ClipInside(const TRect& rect) const { return rect.Encloses(FClipRect); }
    /// Cuts a rectangle down to what may be drawn: inside the clip and inside the pixels. False when that is nothing.
    bool ClipRect(TRect& rect) const;
    /// Where the pixels are, seen from the origin.
    TRect StoreRect() const;

    TPoint Origin() const { return FOrigin; }
    /// The clip stays on the same pixels.
    void MoveOrigin(int dx, int dy, bool syncRenderer = true);
    /// Where dithering and patterns start.
    void SetDitherOrigin(int x, int y) { FDitherOrigin = {x & 0xFF, y & 0xFF}; }
    void ResetDitherOrigin() { FDitherOrigin = {}; }

    // The pixel operation, through which fills and anti-aliased shapes write

    TPixelOp PixelOp() const { return FPixelOp; }
    void SetPixelOp(TPixelOp op) { FPixelOp = op <= pxChannel ? op : pxBlend; }
    /// The byte that `pxChannel` writes.
    TPixelChannel Channel() const { return FChannel; }
    void SetChannel(TPixelChannel channel) { FChannel = channel; }

    /// These three ignore the clip. A 24-bit pixel reads with an alpha of 0; outside the pixels all is 0.
    TARGB GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TARGB color) { BlendPixel(x, y, color, FullOpacity); }
    void BlendPixel(int x, int y, TARGB color, int opacity);
    void SetPixelClipped(int x, int y, TARGB color);

    // Fills

    void FillRect(TRect rect, TARGB color, int opacity = FullOpacity);
    /// Edge pixels get their share, lifted by one of the `AACoverageCurves`.
    void FillRectFrac(const TRectF& rect, TARGB color, int opacity = FullOpacity, int curve = 0);
    /// Fills the clip except for `rect`.
    void FillOutside(const TRect& rect, TARGB color, int opacity = FullOpacity);
    /// Frames lie inside their rectangle.
    void FrameRect(const TRect& rect, TARGB color, int opacity, int width);
    void Frame3D(const TRect& rect, TARGB topLeft, TARGB bottomRight, int opacity);
    void FrameAndFill(const TRect& rect, TARGB frame, TARGB fill, int opacity, int width);

    void FillRoundRect(const TRect& rect, int radius, TARGB color, int opacity, TRoundCorners corners = AllCorners);
    void FillRoundRectGradient(const TRect& rect, int radius, TARGB top, TARGB bottom, int opacity,
                               TRoundCorners corners = AllCorners);
    void FrameRoundRect(const TRect& rect, int radius, int width, TARGB color, int opacity,
                        TRoundCorners corners = AllCorners);

    /// Dithered, from top to bottom.
    void FillGradientV(const TRect& rect, TARGB top, TARGB bottom, int opacity, TGradientOptions options = {});
    /// Dithers a colour between the byte values into the first visible row of `rect`, and no other.
    void FillRectFloatColor(TRect rect, const TFloatColor& color, int opacity);
    /// The same for the row `rect.Top`, ignoring the clip, with the colour times `scale`.
    void FillRowDithered(TRect rect, const TFloatColor& color, int opacity, float scale);
    void FillPatternRect(TRect rect, TARGB first, TARGB second, TARGB between, TFillPattern pattern);

    /// These three change every byte of the pixels, alpha included, whatever the pixel operation.
    void MultiplyRect(TRect rect, float factor);
    void BrightenRect(const TRect& rect, int amount);
    /// Adds the difference `to` - `from`.
    void ShiftRectColor(const TRect& rect, TARGB to, TARGB from);

    // Anti-aliased shapes. A pixel is the point at its own coordinates; edges fade over the last pixel inside a radius.

    /// A segment with round caps.
    void DrawAALine(float x1, float y1, float x2, float y2, float halfWidth, TARGB color, TLineShortening ends = {},
                    float opacity = 1);
    /// A disc, or with an inner radius above 1 a ring.
    void FillAACircle(float x, float y, float innerRadius, float radius, TARGB color, float opacity = 1);
    /// The same shape, working out only the pixels near its edges.
    void FillAACircleLarge(float x, float y, float innerRadius, float radius, TARGB color, float opacity = 1);
    /// The same shape with each colour channel a third of a pixel apart. Leaves the operation at `pxBlend`.
    void FillAACircleSubpixel(float x, float y, float innerRadius, float radius, TARGB color, float opacity = 1);
    /// A disc or ring whose strength varies round the centre.
    void DrawAAArc(float x, float y, float innerRadius, float radius, TARGB color, float opacity,
                   const TArcPattern& pattern);
    /// Full at the inner radius and clear at the outer one; a larger falloff fades sooner.
    void DrawGlowCircle(float x, float y, float innerRadius, float radius, TARGB color, float opacity, float falloff);
    /// Full at the centre. The vertical radius is `radius` times `aspect`.
    void DrawGlowEllipse(float x, float y, float radius, float aspect, TARGB color, float opacity, float falloff);
    /// Clear at the inner radius and full at the rim; `steep` keeps it nearer to the rim.
    void DrawSoftCircle(float x, float y, float innerRadius, float radius, TARGB color, float opacity, bool steep);

    // From this bitmap to (x, y) of another, within that one's clip

    /// Converts between depths; a source without alpha gives opaque pixels.
    void CopyRectTo(TDIB& dest, int x, int y, TRect source) const;
    /// The source's Right and Bottom hold its width and height.
    void CopyRectToWH(TDIB& dest, int x, int y, const TRect& source) const;
    /// Copies the bytes as they are, whatever they mean in `dest`.
    void CopyRectBytesTo(TDIB& dest, int x, int y, TRect source, int copyFlags = 1) const;
    /// Mixes at a constant opacity. Between different depths a 32-bit source's alpha counts as well.
    void BlendRectTo(TDIB& dest, int x, int y, TRect source, int opacity) const;
    /// Lays premultiplied pixels over others, both of 32 bits. A negative opacity cross-fades, ignoring alpha.
    void CompositeRectTo(TDIB& dest, int x, int y, TRect source, int opacity = FullOpacity) const;
    /// Combines this bitmap and a second one, each at a constant alpha of 0..255, into a third of the same depth.
    void CompositeMaskedTo(const TDIB& second, int secondX, int secondY, TDIB& dest, int x, int y, TRect source,
                           TCompositeKind kind, int alpha, int secondAlpha) const;

    // The same without regard to the clip, between bitmaps of one depth

    /// Surrounds the copy with borders as wide as the four members say: of zeros, or repeating the edge.
    void CopyWithBorderTo(TDIB& dest, int x, int y, TRect source, const TRect& borders, bool replicate) const;
    /// Resamples. `interpolation` is a filter of the vector library, optionally with one of the `ipBorder` bits.
    void StretchRectTo(TDIB& dest, const TRect& source, const TRect& target, double xFactor, double yFactor,
                       double xShift, double yShift, int interpolation) const;
    /// Map one quadrangle onto another, within the two rectangles. 32 bits.
    void WarpAffineTo(TDIB& dest, const TRect& source, const TRect& target, const TQuad& sourceQuad,
                      const TQuad& targetQuad, int interpolation) const;
    void WarpPerspectiveTo(TDIB& dest, const TRect& target, const TRect& source, const TQuad& sourceQuad,
                           const TQuad& targetQuad, int interpolation) const;

    // In place

    void SetOpaqueAlpha(TRect rect);
    void PremultiplyRect(TRect rect);
    void UnpremultiplyRect(TRect rect);
    /// Blurs the pixels of `rect` whose mask lies within it.
    void BoxBlurRect(TRect rect, int maskWidth, int maskHeight, int anchorX, int anchorY);
    /// Fills `target` with a blur of what `source` has from (x, y) on. 32 bits.
    void BoxBlurTo(const TDIB& source, int x, int y, TRect target, int maskWidth, int maskHeight, TImageBorder border);

    /// Adds a margin on each side, or crops by a negative one.
    void ExpandCanvas(const TRect& margins, TMarginFill fill, TARGB color = {});
    void FillMargins(const TRect& margins, TMarginFill fill, TARGB color = {});
    /// Drops the rows and columns of zeros at the edges of a 32-bit bitmap.
    void CropToContent();
    /// How much all croppings have taken from the left and the top: where to draw what is left.
    TPoint CropOffset() const { return FCropOffset; }
    void SetCropOffset(TPoint offset) { FCropOffset = offset; }
    bool IsRowEmpty(int y) const;
    bool IsColumnEmpty(int x) const;

    // Files. A load that fails throws, EInvalidGraphic for bad data, and leaves the bitmap as it was.

    /// BMP, PNG, TGA or any registered picture format, by the extension.
    void LoadFromFile(const TString& fileName) override;
    /// PNG for that extension, else BMP.
    void SaveToFile(const TString& fileName) override;
    /// A BMP file.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    /// DIB data: the same without the file header.
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;
    void LoadFromClipboardFormat(const TClipboardPicture& picture) override;
    TClipboardPicture SaveToClipboardFormat() override;

    void LoadPNG(TStream& stream);
    void LoadPNGFile(const TString& fileName);
    /// Without alpha.
    void SavePNG(TStream& stream, bool uncompressed = false) const;
    void SavePNGToFile(const TString& fileName, bool uncompressed = false) const;
    void LoadTGA(const TString& fileName);

    // Paths and text

    /// Lays the text out in `rect` and draws it, on 32 bits. An opacity above the full one strengthens the edges.
    /// Returns the text's bounds when the flags ask for them, and else `rect`.
    TRectD DrawTextF(const TQuickFont& font, const TString& text, const TRectD& rect, TTextFlags flags, TARGB color,
                     int opacity = FullOpacity);
    TRect DrawText(const TQuickFont& font, const TString& text, const TRect& rect, TTextFlags flags, TARGB color,
                   int opacity = FullOpacity);

    /// The path renderer, made on first use. It follows the pixels, the clip and the origin, and draws on 32 bits.
    TPathRenderer& GetRenderer();
    void FreeRenderer();
    /// Makes the renderer's transform a plain shift to the drawing origin.
    void SyncRendererOrigin();
    /// These two add to the transform, and end with a shift. `SyncRendererOrigin` undoes them.
    void RendererScaleAround(double x, double y, double sx, double sy, double dx = 0, double dy = 0);
    void RendererRotateAround(double x, double y, double angle, double dx = 0, double dy = 0);

    /// These four fill the colour table of a paint; `BuildGradientTable` explains curves and shapes.
    void SetRendererGradient(TABGR from, TABGR to, float curve, TGradientShape shape, TPaint paint);
    /// The second ramp starts at the entry `split`.
    void SetRendererGradient3(TABGR from, TABGR middle, TABGR to, int split, float firstCurve, float secondCurve,
                              TGradientShape shape, TPaint paint);
    /// Between two shades of one colour, each an amount added to red, green and blue.
    void SetRendererAlphaRamp(TABGR color, float fromShade, float toShade, float curve, TGradientShape shape,
                              TPaint paint);
    /// The same, exponential, and flat up to the entry `split`.
    void SetRendererAlphaRampSplit(TABGR color, float fromShade, float toShade, int split, float curve, TPaint paint);

    /// A disc in the fill paint, with a ring of that width around it in the line paint.
    void PathCircleWithRing(double x, double y, double radius, double width);

private:
    class TSectionCanvas;

    void ImageChanged();
    void CreateRenderer();
    void AttachRenderer();
    void CanvasChanging() { MakeUnique(false); }
    void UnbindCanvas();
    /// Takes the clipboard or a graphic of another class; false for anything else.
    bool AssignForeign(TPersistent& source);
    /// Keeps the system bitmap's depth, channel masks and colour table, and draws it.
    void TakeSystemBitmap(TBitmap& bitmap);
    void MoveToOwnStore(bool heapOnly);
    TDIBFormat Format() const;
    /// The store, or a copy of the caller's memory.
    TDIBStore Snapshot() const;
    /// The first pixel of a row, left of the origin.
    uint8_t* StoreRow(int y) const { return FFirstPixel + (y + FOrigin.Y) * FStride; }
    void WritePatternRow(const TPixelPattern& pattern, uint8_t* row, int count, int opacity);

    TDIBStore FImage = EmptySharedImage();
    uint8_t* FFirstPixel = nullptr; ///< The store's, or the caller's.
    bool FOnBits = false;
    int FWidth = 0;
    int FHeight = 0;
    int FBitCount = 0;
    ptrdiff_t FStride = 0;
    TDIBChannelMasks FMasks;
    int FDPI = 96;
    bool FPremultiplied = true;

    TPoint FOrigin;
    TRect FClipRect;
    TPoint FDitherOrigin;
    TPoint FCropOffset;
    TPixelOp FPixelOp = pxBlend;
    TPixelChannel FChannel = chBlue;

    TPathRenderer* FRenderer = nullptr;
    std::shared_ptr<TCanvas> FCanvas; ///< Shared only so that portable code can destroy it.
};

/// Cuts a source rectangle down to what lands inside the clip of `dest`, moving its position along. False when nothing
/// is left.
bool ClipBlitRect(const TDIB& dest, int& x, int& y, TRect& source);

/// Narrows the clip for a scope: `if (const TClipScope clip{bitmap, rect}) ...` also skips what would not show.
class [[nodiscard]] TClipScope {
public:
    TClipScope(TDIB& bitmap, const TRect& rect) : FBitmap(bitmap), FSaved(bitmap.GetClipRect()) {
        bitmap.IntersectClip(rect);
    }
    ~TClipScope() { FBitmap.SetClipRect(FSaved); }
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;

    explicit operator bool() const { return !FBitmap.IsClipEmpty(); }

private:
    TDIB& FBitmap;
    TRect FSaved;
};

/// Changes the pixel operation for a scope.
class [[nodiscard]] TPixelOpScope {
public:
    TPixelOpScope(TDIB& bitmap, TPixelOp op) : FBitmap(bitmap), FSaved(bitmap.PixelOp()) { bitmap.SetPixelOp(op); }
    ~TPixelOpScope() { FBitmap.SetPixelOp(FSaved); }
    TPixelOpScope(const TPixelOpScope&) = delete;
    TPixelOpScope& operator=(const TPixelOpScope&) = delete;

private:
    TDIB& FBitmap;
    TPixelOp FSaved;
};

} // namespace kestrin
