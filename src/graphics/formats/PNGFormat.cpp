/*
 * Decoding collects the header, palette, pixel density and compressed bytes chunk by chunk,
 * inflates all rows at once, then undoes the row filters pass by pass and writes each pixel to its
 * place in a new image. Encoding goes the other way: rows become filtered 8-bit RGB, are deflated
 * and wrapped in checksummed chunks. Both directions share Predict and Checksum, so a change to
 * either alters what is read as well as what is written.
 */
#include "graphics/formats/PNGFormat.h"

#include "graphics/bitmap/PixelFormats.h"
#include "graphics/formats/PictureReader.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>
#include <string_view>
#include <zlib.h>

namespace kestrin {
namespace {

using TByteVector = std::vector<uint8_t>;

constexpr std::array<uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t UnitIsMetre = 1;

// The values are the numbers stored in the file, and ReadHeader uses them to index its tables.
enum TColorType : uint8_t { Grey = 0, RGB = 2, Indexed = 3, GreyAlpha = 4, RGBA = 6 };
// In the order of the filter byte that starts each row. FromPaeth must stay last, since DecodePass
// takes it as the upper bound.
enum TRowFilter : uint8_t { NoFilter, FromLeft, FromAbove, FromMean, FromPaeth };

/// The pixels that one pass of an interlaced picture holds.
struct TPass {
    // The first pixel of the pass and the distances between its pixels, in picture coordinates.
    int left, top, stepX, stepY;
    // Rounds up, so a step begun counts. With left 4 and step 8, a width of 5 gives (5 - 4 + 7) /
    // 8 = 1 column, and a width of 4 gives none.
    int Columns(int width) const { return (width - left + stepX - 1) / stepX; }
    // A pass without columns has no rows either, because the file then holds not even filter bytes
    // for it.
    int Rows(int width, int height) const { return Columns(width) > 0 ? (height - top + stepY - 1) / stepY : 0; }
};
constexpr TPass SinglePass[] = {{0, 0, 1, 1}};
constexpr TPass SevenPasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Picks the neighbour nearest to left + above - corner; ties go to left, then above. For 10, 20
// and 12 the estimate is 18, the distances are 8, 2 and 6, and the answer is 20.
int Paeth(int left, int above, int corner) {
    const int toLeft = std::abs(above - corner), toAbove = std::abs(left - corner),
              toCorner = std::abs(left + above - 2 * corner);
    return toLeft <= toAbove && toLeft <= toCorner ? left : toAbove <= toCorner ? above : corner;
}

/// What a filter expects byte i of a row to be, from the bytes before and above it.
int Predict(TRowFilter filter, const uint8_t* row, const uint8_t* above, size_t i, size_t pixelBytes) {
    // Neighbours are whole pixels apart, so the byte to the left is the same channel of the
    // previous pixel. Before the first pixel it counts as 0.
    const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
    switch (filter) {
    case FromLeft: return left;
    case FromAbove: return above[i];
    case FromMean: return (left + above[i]) / 2;
    case FromPaeth: return Paeth(left, above[i], i >= pixelBytes ? above[i - pixelBytes] : 0);
    default: return 0;
    }
}

uint32_t Checksum(std::span<const uint8_t> bytes) {
    return uint32_t(crc32_z(0, bytes.data(), bytes.size()));
}

// Holds what the chunks have said so far. The fields keep their values between calls, so each
// picture needs a fresh decoder.
class TPNGDecoder {
public:
    TPNGPicture Decode(std::span<const uint8_t> bytes) {
        TPictureReader file(bytes);
        file.Require(std::ranges::equal(file.Take(Signature.size()), Signature));
        // A file that ends before its IEND chunk makes Take throw, so the loop cannot run on.
        while (ReadChunk(file)) {}
        file.Require(FColorType != Indexed || FHasPalette);

        TByteVector rows = Inflate();
        const bool keepsAlpha = FColorType == RGBA && FDepth == 8;
        TDIBStore image = TDIBSharedImage::NewImage(FWidth, FHeight, {keepsAlpha ? 32 : 24}, true);
        uint8_t* next = rows.data();
        for (const TPass& pass : FPasses) next = DecodePass(pass, next, *image);
        return {image, FPixelsPerMetre};
    }

private:
    /// False after the last chunk.
    bool ReadChunk(TPictureReader& file) {
        // Takes the four name bytes together with the data. The sum is 64 bits wide, so a claimed
        // length near 2^32 cannot wrap round to a small one.
        const auto chunk = file.Take(uint64_t{file.ReadBigEndian()} + 4);
        // The checksum covers the name and the data, but not the length.
        file.Require(file.ReadBigEndian() == Checksum(chunk));
        const std::string_view name(reinterpret_cast<const char*>(chunk.data()), 4);
        TPictureReader data(chunk.subspan(4));
        // FWidth stays 0 until the header is read and is positive afterwards, so this demands IHDR
        // as the first chunk and refuses a second one.
        file.Require((name == "IHDR") == (FWidth == 0));
        if (name == "IHDR")
            ReadHeader(data);
        else if (name == "PLTE")
            ReadPalette(data);
        else if (name == "IDAT")
            FCompressed.insert(FCompressed.end(), data.Rest().begin(), data.Rest().end());
        else if (name == "pHYs")
            FPixelsPerMetre = data.ReadBigEndian();
        else // only chunks whose name starts in lower case may be passed over
            file.Require(name == "IEND" || name[0] >= 'a');
        return name != "IEND";
    }

    void ReadHeader(TPictureReader& data) {
        const uint32_t width = data.ReadBigEndian(), height = data.ReadBigEndian();
        const auto [depth, colorType, compression, filtering, interlace] = data.Read<std::array<uint8_t, 5>>();
        constexpr int Channels[] = {1, 0, 3, 1, 2, 0, 4};
        // Each entry is the sum of the depths allowed for that colour type. A depth is a power of
        // two and so its own bit: 4 for RGB gives (8 | 16) & 4 = 0 and is refused. Types 1 and 5
        // allow none.
        constexpr int Depths[] = {1 | 2 | 4 | 8 | 16, 0, 8 | 16, 1 | 2 | 4 | 8, 8 | 16, 0, 8 | 16};
        data.RequireSize(width, height);
        // The colour type is checked before it indexes the tables. Without the single-bit test, a
        // depth of 3 would match 1 | 2.
        data.Require(colorType <= RGBA && std::has_single_bit(depth) && (Depths[colorType] & depth));
        data.Require(compression == 0 && filtering == 0 && interlace <= 1);
        FWidth = int(width);
        FHeight = int(height);
        FDepth = depth;
        FColorType = TColorType(colorType);
        FChannels = Channels[colorType];
        if (interlace) FPasses = SevenPasses;
    }

    // Entries that the file leaves out stay 0. A length that is no multiple of 3 makes the last
    // Take throw.
    void ReadPalette(TPictureReader& data) {
        data.Require(data.Rest().size() <= 3 * FPalette.size());
        for (size_t i = 0; !data.Rest().empty(); ++i) {
            const auto rgb = data.Take(3);
            FPalette[i] = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
        }
        FHasPalette = true;
    }

    // Rows start on whole bytes: 5 pixels of 2 bits are 10 bits and take (10 + 7) / 8 = 2 bytes.
    size_t RowBytes(const TPass& pass) const { return (size_t(pass.Columns(FWidth)) * FChannels * FDepth + 7) / 8; }

    TByteVector Inflate() const {
        constexpr size_t BestRatio = 1032; // deflate can do no better, so a larger claim is refused unallocated
        size_t size = 0;
        // One filter byte precedes each row, so a plain 3 x 2 picture in 8-bit RGB needs (1 + 9) *
        // 2 = 20 bytes.
        for (const TPass& pass : FPasses) size += (1 + RowBytes(pass)) * pass.Rows(FWidth, FHeight);
        TPictureReader::Require(size <= FCompressed.size() * BestRatio);
        TByteVector rows(size);
        auto produced = uLongf(size);
        const int result = uncompress(rows.data(), &produced, FCompressed.data(), uLong(FCompressed.size()));
        // Data that goes on after the last row ends in Z_BUF_ERROR with the buffer full, and is
        // accepted. Data that stops short fails on the size.
        TPictureReader::Require((result == Z_OK || result == Z_BUF_ERROR) && produced == size);
        return rows;
    }

    /// Undoes the filters in place and answers where the next pass starts.
    uint8_t* DecodePass(const TPass& pass, uint8_t* row, TDIBSharedImage& image) const {
        // Below 8 bits a pixel is less than a byte, and the filters then look back one whole byte.
        const size_t rowBytes = RowBytes(pass), pixelBytes = std::max(FChannels * FDepth / 8, 1);
        // Each pass is filtered as a picture of its own, so its first row has zeros above it.
        const TByteVector zeros(rowBytes);
        const uint8_t* above = zeros.data();
        TColorWriter writer(image.Format());
        // After a row, `above` moves to its restored bytes first, and `row` then goes on to the
        // next filter byte.
        for (int y = 0; y < pass.Rows(FWidth, FHeight); ++y, above = row, row += rowBytes) {
            const auto filter = TRowFilter(*row++);
            TPictureReader::Require(filter <= FromPaeth);
            // Must run from left to right, as Predict reads bytes of this row that are already
            // restored. The sum wraps at 256.
            for (size_t i = 0; i < rowBytes; ++i) row[i] = uint8_t(row[i] + Predict(filter, row, above, i, pixelBytes));
            for (int x = 0; x < pass.Columns(FWidth); ++x)
                writer.Write(image.Row(pass.top + y * pass.stepY), pass.left + x * pass.stepX, Color(row, x));
        }
        return row;
    }

    /// Sample i of a row, as 0..255.
    uint32_t Level(const uint8_t* row, int i) const {
        // Rounds to the nearest level, as 65535 = 255 * 257: 128 gives 0, 129 gives 1 and 65535
        // gives 255.
        if (FDepth == 16) return ((row[2 * i] << 8 | row[2 * i + 1]) + 128) / 257;
        // Spreads small samples over the full range: with 2 bits, 1 becomes 1 * 255 / 3 = 85 and 3
        // becomes 255.
        return FDepth == 8 ? row[i] : ReadIndex(row, i, FDepth) * 255 / ((1u << FDepth) - 1);
    }

    uint32_t Color(const uint8_t* row, int x) const {
        if (FColorType == Indexed) return FPalette[ReadIndex(row, x, FDepth)];
        const int i = x * FChannels;
        // Copies the level into red, green and blue. The alpha sample of GreyAlpha is stepped
        // over, not read.
        if (FColorType == Grey || FColorType == GreyAlpha) return Level(row, i) * 0x010101;
        const uint32_t alpha = FColorType == RGBA ? Level(row, i + 3) : 255;
        return alpha << 24 | Level(row, i) << 16 | Level(row, i + 1) << 8 | Level(row, i + 2);
    }

    int FWidth = 0, FHeight = 0, FDepth = 0, FChannels = 0;
    TColorType FColorType = Grey;
    std::span<const TPass> FPasses = SinglePass;
    TDIBColorTable FPalette{};
    bool FHasPalette = false;
    uint32_t FPixelsPerMetre = 0;
    // The IDAT chunks joined in file order, since they are pieces of one zlib stream.
    TByteVector FCompressed;
};

void AppendBigEndian(TByteVector& bytes, uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) bytes.push_back(uint8_t(value >> shift));
}

void AppendChunk(TByteVector& file, std::string_view name, const TByteVector& data) {
    AppendBigEndian(file, uint32_t(data.size()));
    const size_t start = file.size();
    file.insert(file.end(), name.begin(), name.end());
    file.insert(file.end(), data.begin(), data.end());
    // `start` lies after the length, so the sum runs over name and data, as ReadChunk expects.
    AppendBigEndian(file, Checksum(std::span(file).subspan(start)));
}

/// The body of the header and physical-size chunks: two numbers, then a few bytes.
TByteVector PairAnd(uint32_t x, uint32_t y, std::initializer_list<uint8_t> more) {
    TByteVector data;
    AppendBigEndian(data, x);
    AppendBigEndian(data, y);
    for (const uint8_t byte : more) data.push_back(byte);
    return data;
}

// Gives every row the Paeth filter. `above` starts as zeros, and the swap turns the finished row
// into the one above the next.
TByteVector FilteredRows(const uint8_t* rows, int width, int height, ptrdiff_t stride, const TDIBFormat& format) {
    TByteVector filtered, row(size_t{3} * width), above(row.size());
    filtered.reserve((1 + row.size()) * height);
    for (int y = 0; y < height; ++y, row.swap(above)) {
        for (int x = 0; x < width; ++x) {
            const uint32_t color = ReadColor(rows + y * stride, x, format);
            for (size_t c = 0; c < 3; ++c) row[size_t{3} * x + c] = uint8_t(color >> (16 - 8 * c));
        }
        filtered.push_back(FromPaeth);
        // Predicts from the unfiltered bytes, which are what the decoder will have restored by
        // then. The difference wraps: 5 against a prediction of 250 is stored as 11, and 250 + 11
        // gives 5 again.
        for (size_t i = 0; i < row.size(); ++i)
            filtered.push_back(uint8_t(row[i] - Predict(FromPaeth, row.data(), above.data(), i, 3)));
    }
    return filtered;
}

TByteVector Deflate(const TByteVector& bytes, int level) {
    // With room for the worst case, compress2 cannot run out of space; it then sets `size` to what
    // it used.
    uLongf size = compressBound(uLong(bytes.size()));
    TByteVector packed(size);
    if (compress2(packed.data(), &size, bytes.data(), uLong(bytes.size()), level) != Z_OK) throw std::bad_alloc();
    packed.resize(size);
    return packed;
}

} // namespace

TPNGPicture DecodePNG(std::span<const uint8_t> bytes) {
    return TPNGDecoder().Decode(bytes);
}

std::vector<uint8_t> EncodePNG(const uint8_t* rows, int width, int height, ptrdiff_t stride, const TDIBFormat& format,
                               uint32_t pixelsPerMetre, bool compress) {
    TPictureReader::Require(rows && width > 0 && height > 0);
    TByteVector file(Signature.begin(), Signature.end());
    AppendChunk(file, "IHDR", PairAnd(width, height, {8, RGB, 0, 0, 0}));
    AppendChunk(file, "pHYs", PairAnd(pixelsPerMetre, pixelsPerMetre, {UnitIsMetre}));
    AppendChunk(file, "IDAT",
                Deflate(FilteredRows(rows, width, height, stride, format),
                        compress ? Z_DEFAULT_COMPRESSION : Z_NO_COMPRESSION));
    AppendChunk(file, "IEND", {});
    return file;
}

} // namespace kestrin
