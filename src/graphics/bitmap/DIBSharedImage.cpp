/*
 * Creates, copies and describes pixel stores that live in heap memory or in a DIB section.
 * NewImage sets the format and picks the section before AllocPixels, which derives stride and size
 * from them. FBits points into whichever memory is in use and is null after FreePixels, though the
 * size remains.
 */
#include "graphics/bitmap/DIBSharedImage.h"

#include "graphics/GraphicErrors.h"
#include "graphics/bitmap/DIBSection.h"

#include <algorithm>
#include <climits>

namespace kestrin {

bool IsValidBitCount(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

int64_t StrideFor(int64_t width, int bitCount) {
    // Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
    return (width * bitCount + 31) / 32 * 4;
}

TDIBSharedImage::TDIBSharedImage(bool heapOnly) : FHeapOnly(heapOnly) {}

TDIBSharedImage::~TDIBSharedImage() = default;

TDIBStore TDIBSharedImage::NewImage(int width, int height, const TDIBFormat& format, bool heapOnly) {
    if (!IsValidBitCount(format.BitCount)) ThrowDIBCannotBeMade();
    auto store = std::make_shared<TDIBSharedImage>(heapOnly);
    store->FFormat = format;
    store->FFormat.Masks = ChannelMasksForDepth(format.BitCount, format.Masks);
    // Where no section is available this stays null and AllocPixels falls back to the heap.
    if (!heapOnly) store->FSection = NewDIBSection();
    store->AllocPixels(width, height);
    return store;
}

TDIBStore TDIBSharedImage::Duplicate(bool heapOnly) const {
    if (Size() == 0) return std::make_shared<TDIBSharedImage>(heapOnly);
    TDIBStore copy = NewImage(FWidth, FHeight, FFormat, heapOnly);
    Flush();
    // A freed store still has a size but no pixels, so its copy stays zeroed.
    if (FBits) std::copy_n(FBits, Size(), copy->FBits);
    return copy;
}

void TDIBSharedImage::AllocPixels(int width, int height) {
    const int64_t stride = StrideFor(width, FFormat.BitCount);
    // Tested before the old pixels are freed, so a refused size leaves them intact. The division
    // keeps Size() within int: 32768 by 32768 at 32 bits has stride 131072, above the limit of
    // 65535.
    if (width < 1 || height < 1 || stride > INT_MAX / height) ThrowDIBCannotBeMade();
    FreePixels();
    FWidth = width;
    FHeight = height;
    FStride = stride;
    if (!FSection) FHeap.resize(Size());
    FBits = FSection ? FSection->Allocate(BitmapInfo()) : FHeap.data();
    if (!FBits) ThrowDIBCannotBeMade();
}

void TDIBSharedImage::FreePixels() {
    FBits = nullptr;
    FHeap = std::vector<uint8_t>();
    if (FSection) FSection->Free();
}

int TDIBSharedImage::ColorTableCount() const {
    return FFormat.BitCount > 0 && FFormat.BitCount <= 8 ? 1 << FFormat.BitCount : 0;
}

void TDIBSharedImage::SetColorTable(const TDIBColorTable& colors) {
    FFormat.ColorTable = colors;
    // Drops the palette of the old colours; GetPalette acquires another on demand.
    FPalette.reset();
    if (FSection && FBits && ColorTableCount() > 0) FSection->SetColorTable(colors);
}

TDIBInfo TDIBSharedImage::BitmapInfo() const {
    TDIBInfo info{
        {.Width = FWidth, .Height = -FHeight, .BitCount = uint16_t(FFormat.BitCount), .ImageSize = uint32_t(Size())},
        FFormat.ColorTable};
    if (FFormat.BitCount == 16) {
        info.Header.Compression = TDIBInfoHeader::BitFields;
        info.Table = {FFormat.Masks.RedMask(), FFormat.Masks.GreenMask(), FFormat.Masks.BlueMask()};
    }
    return info;
}

int TDIBSharedImage::BitmapInfoSize() const {
    // For 8 bits 40 + 1024 = 1064 bytes, for 16 bits 40 + 12 = 52, for 24 bits 40.
    return ColorTableOffset() + 4 * ColorTableCount();
}

int TDIBSharedImage::ColorTableOffset() const {
    return sizeof(TDIBInfoHeader) + (FFormat.BitCount == 16 ? 3 * sizeof(uint32_t) : 0);
}

HDC__* TDIBSharedImage::DC() {
    // Stays set once a section's context is handed out, so later Flush calls keep waiting for
    // drawing. It also guarantees Flush a section to call.
    FDCInUse = FSection != nullptr;
    return FSection ? FSection->DC() : nullptr;
}

void TDIBSharedImage::Flush() const {
    if (FDCInUse) FSection->Flush();
}

HPALETTE__* TDIBSharedImage::GetPalette() {
    if (!FPalette && ColorTableCount() > 0)
        FPalette = AcquireSharedPalette(std::span(FFormat.ColorTable).first(ColorTableCount()));
    return FPalette.get();
}

TDIBStore EmptySharedImage() {
    // Nobody owns it, so no bitmap ever takes itself for its only user and changes it.
    static TDIBSharedImage empty;
    // Sharing ownership with an empty pointer gives a non-null pointer with a use count of 0 that
    // never deletes the static object.
    return TDIBStore(TDIBStore(), &empty);
}

} // namespace kestrin
