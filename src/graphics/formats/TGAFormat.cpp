/*
 * Checks the header, skips the comment and any colour map, and copies the rows that follow into a
 * new image.
 */
#include "graphics/formats/TGAFormat.h"

#include "graphics/formats/PictureReader.h"

#include <algorithm>

namespace kestrin {
namespace {

struct TTGAHeader {
    uint8_t CommentLength, ColorMapType, ImageType;
    uint8_t ColorMapFirst[2], ColorMapLength[2], ColorMapEntryBits;
    uint8_t Origin[4];
    uint16_t Width, Height;
    uint8_t BitCount, Descriptor;
};
// Two-byte fields at odd offsets are byte arrays, which keeps the compiler from padding the
// record.
static_assert(sizeof(TTGAHeader) == 18);

constexpr uint8_t UncompressedTrueColor = 2;

} // namespace

TDIBStore DecodeTGA(std::span<const uint8_t> bytes) {
    TPictureReader reader(bytes);
    const auto header = reader.Read<TTGAHeader>();
    // Pixels of 15 bits are stored in 16.
    const int bitCount = header.BitCount == 15 ? 16 : header.BitCount;
    reader.Require(header.ImageType == UncompressedTrueColor && bitCount >= 8 && IsValidBitCount(bitCount));
    reader.RequireSize(header.Width, header.Height);
    reader.Take(header.CommentLength);
    // True colour has no use for a colour map, but one may still come before the pixels.
    if (header.ColorMapType != 0) {
        const size_t entries = header.ColorMapLength[0] | header.ColorMapLength[1] << 8;
        // Entries take whole bytes: 256 of 15 bits are 512 bytes.
        reader.Take(entries * ((header.ColorMapEntryBits + 7) / 8));
    }

    const size_t rowBytes = size_t{header.Width} * bitCount / 8;
    const uint8_t* rows = reader.Take(rowBytes * header.Height).data();
    TDIBStore image = TDIBSharedImage::NewImage(header.Width, header.Height, {bitCount}, true);
    // File rows are packed without padding, hence the copy row by row.
    for (int y = header.Height - 1; y >= 0; --y, rows += rowBytes) std::copy_n(rows, rowBytes, image->Row(y));
    return image;
}

} // namespace kestrin
