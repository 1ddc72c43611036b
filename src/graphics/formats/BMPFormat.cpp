/*
 * Turns the bytes of a BMP file or a bare DIB into an image and back. For a file,
 * SkipBMPFileHeader has to run first; DecodeDIBData then reads header, channel masks, colour table
 * and pixels in the order they are stored, with one reader that each step moves on. Both move the
 * caller's span past what they used. Encoding is split the same way, so a file is the result of
 * EncodeBMPFileHeader followed by that of EncodeDIBData.
 */
#include "graphics/formats/BMPFormat.h"

#include "graphics/formats/PictureReader.h"
#include "graphics/formats/RunLengths.h"

#include <algorithm>
#include <cstdlib>

namespace kestrin {
namespace {

constexpr uint16_t Signature = 0x4D42; // "BM"
constexpr uint32_t FileHeaderSize = 14, CoreHeaderSize = 12;

void Append(std::vector<uint8_t>& bytes, const void* data, size_t size) {
    bytes.resize(bytes.size() + size);
    std::memcpy(bytes.data() + bytes.size() - size, data, size);
}

TDIBInfoHeader ReadHeader(TPictureReader& reader) {
    // Peeks through a copy of the reader, so that the header can still be read from its start,
    // size field included.
    const auto size = TPictureReader(reader).Read<uint32_t>();
    if (size == sizeof(TDIBInfoHeader)) return reader.Read<TDIBInfoHeader>();
    reader.Require(size == CoreHeaderSize);
    // The short header has 16-bit sizes, read as unsigned, so its height is not negative and its
    // rows run from the bottom up.
    return {.HeaderSize = reader.Read<uint32_t>(),
            .Width = reader.Read<uint16_t>(),
            .Height = reader.Read<uint16_t>(),
            .Planes = reader.Read<uint16_t>(),
            .BitCount = reader.Read<uint16_t>()};
}

// An unknown compression falls out of the switch and is refused.
bool CompressionSuitsDepth(const TDIBInfoHeader& header) {
    switch (header.Compression) {
    case TDIBInfoHeader::None: return IsValidBitCount(header.BitCount);
    case TDIBInfoHeader::RLE8: return header.BitCount == 8;
    case TDIBInfoHeader::RLE4: return header.BitCount == 4;
    case TDIBInfoHeader::BitFields: return header.BitCount == 16 || header.BitCount == 32;
    }
    return false;
}

TDIBFormat ReadFormat(TPictureReader& reader, const TDIBInfoHeader& header) {
    TDIBFormat format{header.BitCount, ChannelMasksForDepth(header.BitCount, {})};
    if (header.Compression == TDIBInfoHeader::BitFields) {
        // The three masks stand between header and colour table, so they have to be read first.
        const auto [red, green, blue] = reader.Read<std::array<uint32_t, 3>>();
        format.Masks = ChannelMasksFromBitFields(red, green, blue);
        reader.Require(format.Masks.Fits(header.BitCount));
    }
    // A count of 0 means a full table up to 8 bits, such as 16 colours for 4 bits, and no table
    // above that.
    const uint32_t colors = header.ColorsUsed == 0 && header.BitCount <= 8 ? 1u << header.BitCount : header.ColorsUsed;
    const size_t entryBytes = header.HeaderSize == CoreHeaderSize ? 3 : 4;
    // Entries take 3 bytes after a short header and 4 after the long one, but only the three
    // colour bytes are copied.
    for (uint32_t& color : std::span(format.ColorTable).first(std::min(colors, 256u)))
        std::memcpy(&color, reader.Take(entryBytes).data(), 3);
    return format;
}

/// Every primitive takes a 32-bit pixel as four bytes, so other packings are converted as they come in.
void RepackToBytes(TDIBSharedImage& image, TDIBChannelMasks masks) {
    for (uint8_t* pixel = image.Bits(); pixel < image.Bits() + image.Size(); pixel += 4) {
        const TRGBBytes color = masks.UnpackRGB(TPictureReader({pixel, 4}).Read<uint32_t>());
        std::ranges::copy(std::array<uint8_t, 4>{color.blue, color.green, color.red, 255}, pixel);
    }
}

TDIBStore ReadPixels(TPictureReader& reader, const TDIBInfoHeader& header, const TDIBFormat& format, bool heapOnly) {
    const int height = std::abs(header.Height);
    if (header.Compression == TDIBInfoHeader::RLE8 || header.Compression == TDIBInfoHeader::RLE4) {
        // Packed rows have no length that follows from width and height, so the header has to give
        // it.
        reader.Require(header.ImageSize > 0);
        const auto runs = reader.Take(header.ImageSize);
        TDIBStore image = TDIBSharedImage::NewImage(header.Width, height, format, heapOnly);
        DecodeRunLengths(runs, *image);
        return image;
    }
    // In 64 bits, so that the product with the height is not cut off: a stride of 262144 times
    // 32768 rows is already 2^33.
    const int64_t stride = StrideFor(header.Width, header.BitCount);
    const uint8_t* rows = reader.Take(stride * height).data();
    TDIBStore image = TDIBSharedImage::NewImage(header.Width, height, format, heapOnly);
    // A positive height means that the bottom row is stored first: of 3 rows, stored row 0 goes to
    // row 2. A negative height keeps the order.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows + y * stride, stride, image->Row(header.Height < 0 ? y : height - 1 - y));
    if (header.BitCount == 32 && format.Masks != TDIBChannelMasks{}) RepackToBytes(*image, format.Masks);
    return image;
}

} // namespace

void SkipBMPFileHeader(std::span<const uint8_t>& bytes) {
    TPictureReader reader(bytes);
    reader.Require(reader.Read<uint16_t>() == Signature);
    // Skips the other 12 bytes of the header without looking at them; the offset of the pixels in
    // there is not used.
    reader.Take(FileHeaderSize - sizeof Signature);
    // An empty rest would pass for an empty image in DecodeDIBData.
    reader.Require(!reader.Rest().empty());
    bytes = reader.Rest();
}

TDIBStore DecodeDIBData(std::span<const uint8_t>& bytes, bool heapOnly) {
    if (bytes.empty()) return std::make_shared<TDIBSharedImage>(heapOnly);
    TPictureReader reader(bytes);
    const TDIBInfoHeader header = ReadHeader(reader);
    // Widened before abs, since the lowest 32-bit number has no positive counterpart. The check
    // comes before ReadPixels, which takes abs in 32 bits.
    reader.RequireSize(header.Width, std::abs(int64_t{header.Height}));
    reader.Require(CompressionSuitsDepth(header));
    TDIBStore image = ReadPixels(reader, header, ReadFormat(reader, header), heapOnly);
    bytes = reader.Rest();
    return image;
}

std::vector<uint8_t> EncodeBMPFileHeader(const TDIBSharedImage& image) {
    const uint32_t pixelOffset = FileHeaderSize + image.BitmapInfoSize();
    // The size of the file, a reserved 0 and the offset of the pixels. With 40 bytes of bitmap
    // info and 100 of pixels these are 154, 0 and 54.
    const uint32_t fields[] = {pixelOffset + image.Size(), 0, pixelOffset};
    std::vector<uint8_t> bytes;
    Append(bytes, &Signature, sizeof Signature);
    Append(bytes, fields, sizeof fields);
    return bytes;
}

std::vector<uint8_t> EncodeDIBData(const TDIBSharedImage& image) {
    // No bytes at all stand for an empty image, and DecodeDIBData reads them back as one.
    if (image.Size() == 0) return {};
    // An image that gives no pointer to its pixels is encoded through a duplicate.
    if (!image.Bits()) return EncodeDIBData(*image.Duplicate(true));
    const TDIBInfo info = image.BitmapInfo();
    std::vector<uint8_t> bytes;
    // Only as much of the info as this image uses, the same size that EncodeBMPFileHeader counts
    // into the pixel offset.
    Append(bytes, &info, image.BitmapInfoSize());
    image.Flush();
    Append(bytes, image.Bits(), image.Size());
    return bytes;
}

} // namespace kestrin
