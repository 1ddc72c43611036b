/*
 * Reads and writes single pixels at any depth by way of one common 32-bit colour, so that any
 * format converts to any other. Depths up to 8 bits go through bit-packed table indices, 16 bits
 * through channel masks, and deeper pixels are copied as bytes. The converter either moves indices
 * unchanged or reads a colour and has the writer find the nearest table entry, which the writer
 * remembers for each colour it has met.
 */
#include "graphics/bitmap/PixelFormats.h"

#include <algorithm>
#include <cstring>

namespace kestrin {
namespace {

constexpr uint32_t Opaque = 0xFF000000;

// Distance of a pixel's bits from the low end of its byte. At 4 bits, pixel 0 gives 8 - 4 - 0 = 4
// and pixel 1 gives 8 - 4 - 4 = 0.
int IndexShift(size_t bit, int bitCount) {
    return 8 - bitCount - int(bit % 8);
}

int SquaredDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (const int shift : {0, 8, 16}) {
        const int difference = uint8_t(a >> shift) - uint8_t(b >> shift);
        sum += difference * difference;
    }
    return sum;
}

} // namespace

unsigned ReadIndex(const uint8_t* row, int x, int bitCount) {
    const size_t bit = size_t(x) * bitCount;
    return row[bit / 8] >> IndexShift(bit, bitCount) & ((1u << bitCount) - 1);
}

void WriteIndex(uint8_t* row, int x, int bitCount, unsigned index) {
    const size_t bit = size_t(x) * bitCount;
    const unsigned mask = ((1u << bitCount) - 1) << IndexShift(bit, bitCount);
    // Neighbours in the same byte survive, and index bits beyond the depth are masked off: writing
    // 5 to the left pixel of 0xAB gives 0x5B.
    row[bit / 8] = uint8_t((row[bit / 8] & ~mask) | (index << IndexShift(bit, bitCount) & mask));
}

uint32_t ReadColor(const uint8_t* row, int x, const TDIBFormat& format) {
    if (format.BitCount <= 8) return format.ColorTable[ReadIndex(row, x, format.BitCount)] | Opaque;
    const size_t bytes = format.BitCount / 8;
    // A 24-bit pixel overwrites just the three low bytes, so the alpha of 255 set here remains; a
    // 32-bit pixel replaces it with its own.
    uint32_t pixel = Opaque;
    std::memcpy(&pixel, row + x * bytes, bytes);
    if (format.BitCount != 16) return pixel;
    const TRGBBytes color = format.Masks.UnpackRGB(pixel);
    return Opaque | color.red << 16 | color.green << 8 | color.blue;
}

void TColorWriter::Write(uint8_t* row, int x, uint32_t color) {
    // Without its alpha, a colour has one entry in the memory of matches, however opaque it was.
    if (FFormat.BitCount <= 8) return WriteIndex(row, x, FFormat.BitCount, NearestIndex(color & ~Opaque));
    if (FFormat.BitCount == 16)
        color = FFormat.Masks.PackRGB({uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)});
    const size_t bytes = FFormat.BitCount / 8;
    std::memcpy(row + x * bytes, &color, bytes);
}

// Searches the table once per colour; among equally near entries the lowest index wins. Remembered
// matches hold only while the format's colour table stays unchanged.
unsigned TColorWriter::NearestIndex(uint32_t color) {
    const auto [match, isNew] = FMatches.try_emplace(color);
    if (isNew) {
        const auto table = std::span(FFormat.ColorTable).first(size_t{1} << FFormat.BitCount);
        const auto distance = [color](uint32_t entry) { return SquaredDistance(entry, color); };
        match->second = uint8_t(std::ranges::min_element(table, {}, distance) - table.begin());
    }
    return match->second;
}

void TPixelConverter::Convert(const uint8_t* fromRow, int fromX, uint8_t* toRow, int toX, int count) {
    for (int i = 0; i < count; ++i) {
        if (FKeepIndices)
            WriteIndex(toRow, toX + i, FTo.BitCount, ReadIndex(fromRow, fromX + i, FFrom.BitCount));
        else
            FWriter.Write(toRow, toX + i, ReadColor(fromRow, fromX + i, FFrom));
    }
}

TDIBColorTable UniformColorTable(int bitCount) {
    if (bitCount == 1) return {0, 0xFFFFFF};
    const TDIBChannelMasks split = bitCount == 4 ? InitChannelMasks(1, 2, 1) : InitChannelMasks(3, 3, 2);
    TDIBColorTable table{};
    for (uint32_t index = 0; index < 1u << bitCount; ++index) {
        // Stretches a field to 0..255 wherever its bits lie: a two-bit field yields 0, 85, 170 or
        // 255.
        const auto level = [index](uint32_t mask) { return (index & mask) * 255 / mask; };
        table[index] = level(split.RedMask()) << 16 | level(split.GreenMask()) << 8 | level(split.BlueMask());
    }
    return table;
}

} // namespace kestrin
