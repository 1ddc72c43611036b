/*
 * Checks that picture files decode to known pixels, survive being saved and are refused when
 * damaged. Fixtures come in pairs, a picture and a .bgra file with its expected bytes; PixelsOf
 * and ExpectedPixels bring both sides to the same four-byte layout. Other tests build their data
 * in memory, where DIBData puts a header before the rest and Read feeds the result to a bitmap.
 */
#include "base/Files.h"
#include "graphics/bitmap/DIB.h"
#include "graphics/formats/PictureReader.h"
#include "graphics/formats/TGAFormat.h"
#include "support/Folders.h"
#include "support/Test.h"

namespace kestrin {
namespace {

TString Fixture(TStringView name) {
    return BuildFolder() + u"seeds\\Picture\\" + TString(name);
}

/// Four bytes a pixel, opaque unless the bitmap has 32 bits.
TBytes PixelsOf(const TDIB& bitmap) {
    TDIB copy(bitmap.Width(), bitmap.Height());
    bitmap.CopyRectTo(copy, 0, 0, bitmap.GetBoundsRect());
    return {copy.GetBits(), copy.GetBits() + copy.GetSize()};
}

/// ImageMagick's reading, in which a picture without alpha is opaque: its own alpha there is not always 255.
TBytes ExpectedPixels(const TString& fileName, int depth) {
    // A fixture that cannot be read gives no bytes, so the comparison fails and the test run goes
    // on.
    TBytes pixels = ReadFileBytes(fileName).value_or(TBytes{});
    if (depth < 32)
        for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 0xFF;
    return pixels;
}

TBytes DIBData(const TDIBInfoHeader& header, const TBytes& rest) {
    TMemoryStream stream;
    stream.WriteValue<TDIBInfoHeader>(header);
    stream.WriteBytes(rest);
    return stream.Bytes();
}

void Read(TDIB& bitmap, const TBytes& data) {
    TViewStream stream(data);
    bitmap.ReadData(stream);
}

TEST(PictureFormats, FilesReadAsImageMagickReadsThemAndSurviveSaving) {
    // The number is the depth expected after loading, not always that of the file's name: palette
    // and grey PNGs arrive with 24 bits.
    const std::pair<TString, int> files[] = {
        {u"1.bmp", 1},     {u"4.bmp", 4},           {u"8.bmp", 8},     {u"rle8.bmp", 8},     {u"24.bmp", 24},
        {u"32.bmp", 32},   {u"core.bmp", 4},        {u"24.tga", 24},   {u"32.tga", 32},      {u"rgb.png", 24},
        {u"rgba.png", 32}, {u"interlaced.png", 32}, {u"deep.png", 24}, {u"palette.png", 24}, {u"grey.png", 24}};
    const TString folder = FreshFolder();
    for (const auto& [name, depth] : files) {
        SCOPED_TRACE(ToUTF8(name));
        TDIB bitmap, again;
        // Must precede loading; otherwise colours would be multiplied by alpha and differ from the
        // expected bytes.
        bitmap.SetPremultiplied(false);
        bitmap.LoadFromFile(Fixture(name));
        EXPECT_EQ(bitmap.BitCount(), depth);
        EXPECT_EQ(PixelsOf(bitmap), ExpectedPixels(Fixture(name + u".bgra"), depth));

        bitmap.SaveToFile(folder + u"saved.dib");
        again.LoadFromFile(folder + u"saved.dib");
        EXPECT_EQ(PixelsOf(again), PixelsOf(bitmap));
        // The extension selects the format whatever its case.
        bitmap.SaveToFile(folder + u"saved.Png");
        again.LoadFromFile(folder + u"saved.Png");
        // The picture comes back from PNG opaque, so the original is made opaque for the
        // comparison. This alters the bitmap and therefore waits until both files are saved.
        bitmap.SetOpaqueAlpha(bitmap.GetBoundsRect());
        EXPECT_EQ(PixelsOf(again), PixelsOf(bitmap));
    }
}

TEST(PictureFormats, TGAPassesOverAColourMapThatItsTrueColourLeavesUnused) {
    const TBytes plain = ReadFileBytes(Fixture(u"24.tga")).value_or(TBytes{});
    // Header bytes are changed below and data is inserted after them, so the 18-byte header must
    // be there.
    ASSERT_GT(plain.size(), 18u);
    // Five entries of 15 bits, two bytes each, after the comment.
    TBytes mapped = plain;
    // In a TGA header, byte 1 announces a colour map, byte 5 is the low byte of its length and
    // byte 7 the bits per entry. Byte 0 is the length of the comment between header and map.
    mapped[1] = 1;
    mapped[5] = 5;
    mapped[7] = 15;
    mapped.insert(mapped.begin() + 18 + plain[0], 10, 0xEE);
    TDIB bitmap;
    bitmap.SetPremultiplied(false);
    bitmap.SetImage(DecodeTGA(mapped));
    EXPECT_EQ(PixelsOf(bitmap), ExpectedPixels(Fixture(u"24.tga.bgra"), 24));
    // Nine of the map's ten bytes remain.
    mapped.resize(18 + plain[0] + 9); // Cut inside the map.
    EXPECT_THROW(DecodeTGA(mapped), EInvalidGraphic);
}

TEST(PictureFormats, PNGBringsItsDensityAndIsPremultiplied) {
    TDIB bitmap;
    bitmap.LoadFromFile(Fixture(u"rgba.png"));
    EXPECT_EQ(bitmap.DPI(), 192);
    EXPECT_EQ(bitmap.GetPixel(3, 6), TARGB(0)); // The bottom row is clear.
}

TEST(Resampling, AgreesWithImageMagick) {
    TDIB source;
    source.LoadFromFile(Fixture(u"soft.png"));
    const auto expectLike = [&](TStringView name, TSize size, int filter, int margin) {
        TDIB result(size.Width, size.Height, 24);
        source.StretchRectTo(result, source.GetBoundsRect(), result.GetBoundsRect(), size.Width / 13.0,
                             size.Height / 7.0, 0, 0, filter);
        const TBytes ours = PixelsOf(result), theirs = *ReadFileBytes(Fixture(name));
        // For the doubled picture a margin of 5 leaves the middle 16 by 4 pixels of 26 by 14.
        const TRect compared = result.GetBoundsRect().Inflated(-margin);
        for (int i = 0; i < std::ssize(ours); ++i) {
            // Four bytes make a pixel: byte 540 is pixel 135, at x = 135 % 26 = 5 and y = 135 / 26
            // = 5, the first one compared.
            if (!compared.Contains({i / 4 % size.Width, i / 4 / size.Width})) continue;
            ASSERT_NEAR(ours[i], theirs[i], 1) << ToUTF8(name) << " at " << i;
        }
    };
    expectLike(u"doubled.bgra", {26, 14}, ipLanczos, 5); // The two treat the edge differently.
    expectLike(u"shrunk.bgra", {5, 3}, ipSuper, 0);
}

TEST(PictureFormats, RunsAndDeltasStayInsideThePicture) {
    // In order: three pixels 1, 2, 1; a move of one right and one up; a run of 200, of which one
    // pixel fits; end of line; three literal pixels 4, 5, 6; a move of 99 up; and a pixel that no
    // longer has a row to go to.
    const TBytes runs = {3, 0x12, 0, 2, 1, 1, 200, 0x33, 0, 0, 0, 3, 0x45, 0x60, 0, 2, 0, 99, 1, 0x77};
    TBytes rest(16 * 4);
    // Each palette entry carries its own index as red, so reading red gives the index back.
    for (int i = 0; i < 16; ++i) rest[i * 4 + 2] = uint8_t(i);
    rest.insert(rest.end(), runs.begin(), runs.end());
    TDIB bitmap;
    Read(bitmap, DIBData({.Width = 5,
                          .Height = 3,
                          .BitCount = 4,
                          .Compression = TDIBInfoHeader::RLE4,
                          .ImageSize = uint32_t(runs.size())},
                         rest));
    std::string indices;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) indices += char('0' + bitmap.GetPixelColor(x, y).R());
    // Rows are listed from the top, while the data starts with the bottom one. Pixels that were
    // skipped stay 0.
    EXPECT_EQ(indices, "45600"
                       "00003"
                       "12100");
}

TEST(PictureFormats, SixteenBitsFollowTheirMasks) {
    TDIB bitmap;
    // Without masks 16 bits mean 5-5-5. The value 0x4400 has red 17 of 31, which widens to 140 of
    // 255.
    Read(bitmap, DIBData({.Width = 1, .Height = 1, .BitCount = 16}, {0x00, 17 << 2, 0, 0}));
    EXPECT_EQ(bitmap.GetPixelColor(0, 0), TColor::FromRGB(140, 0, 0));
    // Three masks of four bytes come before the pixel: 0xF800, 0x07E0 and 0x001F. The pixel 0x07E0
    // fills the green mask completely.
    Read(bitmap, DIBData({.Width = 1, .Height = 1, .BitCount = 16, .Compression = TDIBInfoHeader::BitFields},
                         {0, 0xF8, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0, 0xE0, 7, 0, 0}));
    EXPECT_EQ(bitmap.GetPixelColor(0, 0), TColor::FromRGB(0, 255, 0));
}

TEST(PictureFormats, BadFilesAreRefusedAndChangeNothing) {
    TDIB bitmap(2, 3);
    // Each header has one thing wrong: an unknown size, a negative width, a height with no
    // positive counterpart in an int, a row of 2^32 bytes, an odd depth, run-length coding at 24
    // bits, and 324 bytes of pixels where 64 follow.
    const TDIBInfoHeader headers[] = {{.HeaderSize = 41, .Width = 1, .Height = 1, .BitCount = 32},
                                      {.Width = -1, .Height = 1, .BitCount = 32},
                                      {.Width = 1, .Height = MinInt, .BitCount = 32},
                                      {.Width = 1 << 30, .Height = 4, .BitCount = 32},
                                      {.Width = 1, .Height = 1, .BitCount = 13},
                                      {.Width = 1, .Height = 1, .BitCount = 24, .Compression = TDIBInfoHeader::RLE8},
                                      {.Width = 9, .Height = 9, .BitCount = 32}};
    for (const auto& header : headers) EXPECT_THROW(Read(bitmap, DIBData(header, TBytes(64))), EInvalidGraphic);

    const TString folder = FreshFolder();
    for (const TString name : {u"24.bmp", u"24.tga", u"rgb.png"}) {
        TBytes bytes = *ReadFileBytes(Fixture(name));
        bytes.resize(bytes.size() / 2);
        SaveFileSafely(folder + name, [&](TStream& file) { file.WriteBytes(bytes); });
        EXPECT_THROW(bitmap.LoadFromFile(folder + name), EInvalidGraphic);
    }
    TMemoryStream nothing;
    // An empty stream is no error and leaves the bitmap alone. The size checked next also shows
    // that none of the failed reads above replaced the picture.
    bitmap.LoadFromStream(nothing);
    EXPECT_EQ(bitmap.GetBoundsRect(), (TRect{0, 0, 2, 3}));
}

} // namespace
} // namespace kestrin
