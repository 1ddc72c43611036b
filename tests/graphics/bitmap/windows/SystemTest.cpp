/*
 * Checks bitmaps against the system: canvases, device contexts, palettes, the clipboard and JPEG
 * decoding. Each test passes pixels through one of these and reads them back from a TDIB. Only the
 * clipboard test starts the forms library, and it shuts it down again.
 */
#include "base/Files.h"
#include "forms/StartUp.h"
#include "forms/application/Clipboard.h"
#include "forms/drawing/Bitmap.h"
#include "forms/drawing/Canvas.h"
#include "graphics/bitmap/DIB.h"
#include "support/Folders.h"
#include "support/Test.h"

namespace kestrin {
namespace {

constexpr TARGB Red{0xFFFF0000};

TEST(BitmapSystem, TheCanvasDrawsIntoPixelsOfItsOwn) {
    TDIB first(4, 4), second;
    TCanvas& canvas = first.GetCanvas();
    canvas.SetPixel(0, 0, clRed);
    second.Assign(&first);
    // The pixels have been shared since the Assign, so the canvas must first give its bitmap a
    // store of its own. The second bitmap therefore stays black here.
    canvas.SetPixel(1, 0, clRed);
    EXPECT_EQ(first.GetPixelColor(0, 0), clRed);
    EXPECT_EQ(first.GetPixelColor(1, 0), clRed);
    EXPECT_EQ(second.GetPixelColor(1, 0), clBlack);
}

TEST(BitmapSystem, BothKindsOfStoreReachADeviceContext) {
    for (const bool heapOnly : {true, false}) {
        TDIB source(8, 9, 32, heapOnly), dest(8, 8, 32, false);
        source.SetPixel(2, 3, Red);
        // Pixel (2, 3) lies (1, 1) inside the source rectangle, so it lands at (4 + 1, 4 + 1).
        source.DrawToDC(dest.GetDC(), 4, 4, {1, 2, 5, 5});
        EXPECT_EQ(dest.GetPixelColor(5, 5), clRed);
        // The rectangle overhangs the source and still keeps its offset: x = 2 less -1 gives 3.
        // Clear source pixels leave the red at (5, 5) as it was.
        source.AlphaBlendToDC(dest.GetDC(), 0, 0, {-1, 0, 99, 99}, 128);
        EXPECT_EQ(dest.GetPixelColor(3, 3), TColor::FromRGB(128, 0, 0));
        EXPECT_EQ(dest.GetPixelColor(5, 5), clRed);
    }
}

TEST(BitmapSystem, EqualColourTablesShareOnePalette) {
    // Declared outside the block so that the handle can be examined once both bitmaps, and with
    // them the shared palette, are gone.
    HPALETTE palette;
    {
        TDIB first(1, 1, 8), second(1, 1, 8);
        first.SetColorTable({0x123456});
        EXPECT_NE(first.Palette(), second.Palette());
        second.SetColorTable({0x123456});
        palette = first.Palette();
        EXPECT_EQ(second.Palette(), palette);
    }
    EXPECT_EQ(GetObjectType(palette), 0u);
}

TEST(BitmapSystem, ASystemBitmapKeepsItsDepthAndPixels) {
    TBitmap bitmap;
    bitmap.SetSize(6, 3);
    bitmap.Canvas().SetPixel(2, 1, clRed);
    TDIB taken(2, 2, 8);
    // The target's own size and 8-bit depth are replaced by those of the bitmap it takes.
    taken.Assign(&bitmap);
    EXPECT_EQ(taken.GetBoundsRect(), (TRect{0, 0, 6, 3}));
    EXPECT_EQ(taken.BitCount(), 32);
    EXPECT_EQ(taken.Masks(), TDIBChannelMasks{});
    EXPECT_EQ(taken.GetPixelColor(2, 1), clRed);
    EXPECT_EQ(taken.GetPixelColor(0, 0), clWhite);
}

TEST(BitmapSystem, TravelsOverTheClipboard) {
    StartUpForms();
    // Declared before the bitmaps, so it runs after they are destroyed.
    const TFinally shutDown(ShutDownForms);
    TDIB sent(5, 4), received;
    sent.SetPixel(1, 0, Red);
    sent.AssignTo(Clipboard());
    received.Assign(&Clipboard());
    EXPECT_EQ(received.GetBoundsRect(), sent.GetBoundsRect());
    EXPECT_EQ(received.GetPixelColor(1, 0), clRed);
}

TEST(BitmapSystem, LoadsJPEG) {
    const TString fileName = BuildFolder() + u"seeds\\Picture\\photo.jpg";
    TDIB bitmap;
    bitmap.LoadFromFile(fileName);
    ASSERT_EQ(bitmap.GetBoundsRect(), (TRect{0, 0, 13, 7}));
    const TBytes expected = *ReadFileBytes(fileName + u".bgra");
    // The expected bytes run blue, green, red, alpha, so red is at offset 2. The tolerance allows
    // for decoders that round differently.
    for (int i = 0; i < 13 * 7; ++i) EXPECT_NEAR(bitmap.GetPixel(i % 13, i / 13).R(), expected[4 * i + 2], 2);
}

} // namespace
} // namespace kestrin
