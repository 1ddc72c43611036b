/*
 * Manages what a bitmap's pixels are: a reference-counted store that several bitmaps may share, or
 * memory of the caller. Size, stride and first pixel are cached in the bitmap, so a change of
 * store goes through `SetImage`, which refreshes them and resets the clip. Resizing and converting
 * build a new store and swap it in, which leaves other holders of the old one untouched.
 */
#include "graphics/bitmap/DIB.h"

#include "forms/drawing/Picture.h"
#include "graphics/bitmap/PixelFormats.h"

namespace kestrin {

TDIB::TDIB() = default;

TDIB::TDIB(int width, int height, int bitCount, bool heapOnly) : FDPI(0) {
    SetImage(TDIBSharedImage::NewImage(std::max(width, 1), std::max(height, 1), {bitCount}, heapOnly));
    SetPaletteModified(true);
}

TDIB::~TDIB() {
    FreeRenderer();
}

TOwned<TDIB> TDIB::CreateSized(int width, int height, int bitCount, bool heapOnly) {
    return Make<TDIB>(width, height, bitCount, heapOnly);
}

TOwned<TDIB> TDIB::CreateCopy(const TDIB& source, bool copyPixels) {
    auto copy = Make<TDIB>();
    if (source.Empty()) return copy;
    copy->SetImage(
        TDIBSharedImage::NewImage(source.FWidth, source.FHeight, source.Format(), source.FImage->HeapOnly()));
    // `StoreRect` covers the whole source even when its origin has moved.
    if (copyPixels) source.CopyRectTo(*copy, 0, 0, source.StoreRect());
    return copy;
}

TOwned<TDIB> TDIB::CreateOnBits(void* bits, int width, int height, int stride, int bitCount) {
    auto bitmap = Make<TDIB>();
    bitmap->FPremultiplied = false;
    // Unusable arguments give an empty bitmap rather than an error.
    if (!bits || width < 1 || height < 1 || !IsValidBitCount(bitCount)) return bitmap;
    // The memory stays the caller's and must outlive its use here; `FImage` remains the empty
    // store meanwhile.
    bitmap->FOnBits = true;
    bitmap->FFirstPixel = static_cast<uint8_t*>(bits);
    bitmap->FWidth = width;
    bitmap->FHeight = height;
    bitmap->FStride = stride;
    bitmap->FBitCount = bitCount;
    bitmap->ResetClip();
    return bitmap;
}

TDIBFormat TDIB::Format() const {
    return FOnBits ? TDIBFormat{FBitCount, ChannelMasksForDepth(FBitCount, FMasks)} : FImage->Format();
}

TDIBStore TDIB::Snapshot() const {
    // A store is handed out shared, but the caller's memory has to be copied, as its lifetime is
    // not under the bitmap's control.
    return FOnBits ? CreateCopy(*this, true)->FImage : FImage;
}

void TDIB::SetImage(TDIBStore image) {
    // On the caller's memory `FImage` is not what is shown, so even the same store must be taken.
    if (image == FImage && !FOnBits) return;
    UnbindCanvas();
    FImage = std::move(image);
    FOnBits = false;
    ImageChanged();
}

void TDIB::ImageChanged() {
    FBitCount = FImage->Format().BitCount;
    FMasks = FImage->Format().Masks;
    // The size has to be known before the clip is reset to it.
    RefreshGeometry();
    ResetClip();
}

void TDIB::RefreshGeometry() {
    if (!FOnBits) {
        FWidth = FImage->Width();
        FHeight = FImage->Height();
        FStride = FImage->Stride();
        FFirstPixel = FImage->Bits();
    }
    AttachRenderer();
}

/// The picture stays the same, so painting that is under way keeps its clip.
void TDIB::MoveToOwnStore(bool heapOnly) {
    // `SetImage` resets the clip, so it is saved and put back.
    const TRect clip = FClipRect;
    SetImage(Snapshot()->Duplicate(heapOnly));
    SetClipRect(clip);
}

void TDIB::MakeUnique(bool heapOnly) {
    // With `heapOnly` false a heap store becomes a section even when nobody shares it. A section
    // stays one whatever the argument.
    const bool leavesHeap = FImage->HeapOnly() && !heapOnly;
    if (leavesHeap || FImage.use_count() != 1) MoveToOwnStore(FImage->HeapOnly() && heapOnly);
}

void TDIB::MakeDIBSection() {
    if (FImage->HeapOnly()) MoveToOwnStore(false);
}

void TDIB::MakeHeapOnly() {
    if (!FImage->HeapOnly()) MoveToOwnStore(true);
}

void TDIB::Clear() {
    SetImage(EmptySharedImage());
    Changed();
}

void TDIB::SetSizeAndDepth(int width, int height, int bitCount) {
    const TDIBFormat format{bitCount, ChannelMasksForDepth(bitCount, FMasks), ColorTable()};
    // `Format` tells how the present pixels are packed, `FMasks` how the next will be. After
    // `SetMasks` on 16 bits, the same size can therefore still bring new, zeroed pixels.
    if (width == FWidth && height == FHeight && bitCount == FBitCount && format.Masks == Format().Masks) return;
    if (width < 1 || height < 1) return Clear();
    SetImage(TDIBSharedImage::NewImage(width, height, format, FImage->HeapOnly()));
    SetPaletteModified(true);
}

void TDIB::SetWidth(int width) {
    // An empty bitmap given a width of 100 becomes 100 x 1 at 8 bits, ready for `SetHeight`.
    SetSizeAndDepth(width, std::max(FHeight, 1), Empty() ? 8 : FBitCount);
}

void TDIB::SetHeight(int height) {
    SetSizeAndDepth(std::max(FWidth, 1), height, Empty() ? 8 : FBitCount);
}

void TDIB::SetBitCount(int bitCount) {
    if (bitCount <= 0)
        Clear();
    else if (Empty())
        SetSizeAndDepth(1, 1, bitCount);
    else
        ConvertBitCount(bitCount);
}

void TDIB::ConvertBitCount(int bitCount) {
    // Holds on to the old pixels until the conversion is done.
    const TDIBStore old = Snapshot();
    const TDIBFormat& from = old->Format();
    TDIBFormat to{bitCount, ChannelMasksForDepth(bitCount, FMasks), from.ColorTable};
    if (!old->Bits() || (to.BitCount == from.BitCount && to.Masks == from.Masks)) return;
    // Going from 4 to 8 bits keeps the indices and the colour table. From 32 to 8, or 8 to 4, the
    // old table does not serve, and a uniform one takes its place.
    const bool keepsIndices = from.BitCount <= bitCount && bitCount <= 8;
    if (bitCount <= 8 && !keepsIndices && IsValidBitCount(bitCount)) to.ColorTable = UniformColorTable(bitCount);

    TDIBStore image = TDIBSharedImage::NewImage(FWidth, FHeight, to, old->HeapOnly());
    TPixelConverter converter(from, to, keepsIndices);
    // Drawing still pending in the device context would otherwise be missing from the rows read
    // below.
    old->Flush();
    for (int y = 0; y < FHeight; ++y) converter.Convert(old->Row(y), 0, image->Row(y), 0, FWidth);
    SetImage(std::move(image));
    SetPaletteModified(true);
}

void TDIB::SetColorTable(const TDIBColorTable& colors) {
    // The colour table belongs to the store, so without a copy of its own this would recolour the
    // bitmaps that share it.
    MakeUnique(true);
    FImage->SetColorTable(colors);
    SetPaletteModified(true);
}

void TDIB::Assign(TPersistent* source) {
    if (auto* picture = dynamic_cast<TPicture*>(source)) source = picture->Graphic();
    if (!source) return Clear();
    if (auto* bitmap = dynamic_cast<TDIB*>(source)) {
        // Assigning a bitmap to itself changes nothing, but still reports a change below.
        if (bitmap != this) {
            bitmap->UnbindCanvas(); // Its next use then finds the pixels shared, and takes a copy.
            SetImage(bitmap->Snapshot());
            FDPI = bitmap->FDPI;
        }
    } else if (!AssignForeign(*source)) {
        TGraphic::Assign(source);
    }
    Changed();
}

uint8_t* TDIB::GetScanLineFlushed(int y) const {
    Flush();
    return FFirstPixel ? ScanLine(y) : nullptr;
}

TColor TDIB::GetPixelColor(int x, int y) const {
    // Coordinates count from the origin: with the origin at (10, 0), x = -10 is the first column,
    // which adding `FOrigin.X` below turns into 0.
    if (!StoreRect().Contains({x, y})) return clNone;
    Flush();
    return ToColor(TARGB(ReadColor(StoreRow(y), x + FOrigin.X, Format())));
}

} // namespace kestrin
