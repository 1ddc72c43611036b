#pragma once

#include "graphics/bitmap/DIBSharedImage.h"

#include <unordered_map>

/// Single pixels of any depth, for conversions. Colours are 0xAARRGGBB.
namespace kestrin {

/// The colour-table index of a pixel of 1, 4 or 8 bits; the leftmost pixel has the highest bits of its byte.
unsigned ReadIndex(const uint8_t* row, int x, int bitCount);
void WriteIndex(uint8_t* row, int x, int bitCount, unsigned index);

/// Only 32-bit pixels have an alpha other than 255.
uint32_t ReadColor(const uint8_t* row, int x, const TDIBFormat& format);

/// Writes colours as well as a format can show them.
class TColorWriter {
public:
    explicit TColorWriter(const TDIBFormat& format) : FFormat(format) {}
    void Write(uint8_t* row, int x, uint32_t color);

private:
    unsigned NearestIndex(uint32_t color);

    const TDIBFormat& FFormat;
    std::unordered_map<uint32_t, uint8_t> FMatches;
};

/// Copies runs of pixels from one format to another: by their colours, or as indices into the same colour table.
class TPixelConverter {
public:
    TPixelConverter(const TDIBFormat& from, const TDIBFormat& to, bool keepIndices)
        : FFrom(from), FTo(to), FWriter(to), FKeepIndices(keepIndices) {}
    void Convert(const uint8_t* fromRow, int fromX, uint8_t* toRow, int toX, int count);

private:
    const TDIBFormat& FFrom;
    const TDIBFormat& FTo;
    TColorWriter FWriter;
    bool FKeepIndices;
};

/// Black and white for 1 bit; for 4 and 8 bits, index bits split over red, green and blue as 1-2-1 and 3-3-2.
TDIBColorTable UniformColorTable(int bitCount);

} // namespace kestrin
