#pragma once

#include "graphics/bitmap/ChannelMasks.h"
#include "graphics/bitmap/GdiHandles.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace kestrin {

/// The colours of a bitmap of 8 bits or fewer, each 0x00RRGGBB.
using TDIBColorTable = std::array<uint32_t, 256>;

/// Turns a colour-table entry into an entry of a system palette, or back.
constexpr uint32_t SwapRB(uint32_t color) {
    return __builtin_bswap32(color) >> 8;
}

/// The 40-byte header that describes pixels in files, on the clipboard and to the system.
struct TDIBInfoHeader {
    enum TCompression : uint32_t { None, RLE8, RLE4, BitFields };

    uint32_t HeaderSize = 40;
    int32_t Width = 0;
    int32_t Height = 0; ///< negative when the rows run top-down
    uint16_t Planes = 1;
    uint16_t BitCount = 0;
    TCompression Compression = None;
    uint32_t ImageSize = 0;
    int32_t PixelsPerMetreX = 0, PixelsPerMetreY = 0;
    uint32_t ColorsUsed = 0, ColorsImportant = 0;
};
static_assert(sizeof(TDIBInfoHeader) == 40);

/// The header, then three masks for 16 bits or the colour table for 8 and fewer.
struct TDIBInfo {
    TDIBInfoHeader Header;
    TDIBColorTable Table{};
};

/// What a pixel means.
struct TDIBFormat {
    int BitCount = 0; ///< 1, 4, 8, 16, 24 or 32
    TDIBChannelMasks Masks{};
    TDIBColorTable ColorTable{};
};

bool IsValidBitCount(int bitCount);
/// Rows are padded to four bytes.
int64_t StrideFor(int64_t width, int bitCount);

class TDIBSection;
class TDIBSharedImage;
using TDIBStore = std::shared_ptr<TDIBSharedImage>;

/// The pixels of one or more bitmaps, top row first: plain heap memory, or a DIB section with a device context of its
/// own. Off Windows every store is heap memory. One thread uses a store at a time.
class TDIBSharedImage {
public:
    /// An empty store. Its kind passes to the store that replaces it.
    explicit TDIBSharedImage(bool heapOnly = true);
    ~TDIBSharedImage();

    /// A store of zero pixels. Throws EOutOfResources when it cannot be made.
    static TDIBStore NewImage(int width, int height, const TDIBFormat& format, bool heapOnly);
    TDIBStore Duplicate(bool heapOnly) const;

    /// Replaces the pixels by zeros at a new size.
    void AllocPixels(int width, int height);
    /// Keeps the size, but nothing can be drawn until the next AllocPixels.
    void FreePixels();

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    ptrdiff_t Stride() const { return FStride; }
    /// The bytes of pixel data; 0 for an empty store.
    int Size() const { return int(FStride * FHeight); }
    bool HeapOnly() const { return FHeapOnly; }
    const TDIBFormat& Format() const { return FFormat; }
    int ColorTableCount() const;
    void SetColorTable(const TDIBColorTable& colors);

    /// Null while the store is empty or freed.
    uint8_t* Bits() const { return FBits; }
    uint8_t* Row(int y) const { return FBits + y * FStride; }

    /// Describes the pixels; only the first BitmapInfoSize bytes count.
    TDIBInfo BitmapInfo() const;
    int BitmapInfoSize() const;
    /// Where the colour table starts in the description.
    int ColorTableOffset() const;

    /// Null for heap memory.
    HDC__* DC();
    /// Waits until what was drawn through the device context has reached the pixels.
    void Flush() const;
    /// The system palette of the colour table, shared with every store of the same colours; null above 8 bits.
    HPALETTE__* GetPalette();

private:
    TDIBFormat FFormat;
    int FWidth = 0, FHeight = 0;
    ptrdiff_t FStride = 0;
    uint8_t* FBits = nullptr;
    std::vector<uint8_t> FHeap;
    std::unique_ptr<TDIBSection> FSection;
    std::shared_ptr<HPALETTE__> FPalette;
    bool FHeapOnly;
    bool FDCInUse = false;
};

/// The one store that every empty bitmap shares.
TDIBStore EmptySharedImage();

} // namespace kestrin
