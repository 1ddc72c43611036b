/*
 * Pins down how bitmaps share, resize, convert and crop their pixels, and how strips are cut into
 * cells. Each test builds small bitmaps in memory and reads single pixels back. The scratch pool
 * is the one piece of state that outlasts a test, so its test empties it first.
 */
#include "forms/drawing/Picture.h"
#include "graphics/GraphicErrors.h"
#include "graphics/bitmap/DIBmp.h"
#include "graphics/bitmap/ScratchPool.h"
#include "support/Test.h"

namespace kestrin {
namespace {

constexpr TARGB Red{0xFFFF0000}, Green{0xFF00FF00}, Blue{0xFF0000FF};

TEST(Bitmap, AssignSharesPixelsUntilOneTakesItsOwn) {
    TDIB first(4, 4), second;
    second.Assign(&first);
    // Both bitmaps still use one store here, so drawing in the first shows in the second. Only
    // after MakeUnique does drawing in one leave the other alone.
    first.FillRect({0, 0, 1, 1}, Red);
    EXPECT_EQ(second.GetPixel(0, 0), Red);
    second.MakeUnique(true);
    second.FillRect({0, 0, 1, 1}, Blue);
    EXPECT_EQ(first.GetPixel(0, 0), Red);

    TPicture nothing;
    second.Assign(&nothing);
    EXPECT_TRUE(second.Empty());
    EXPECT_EQ(second.GetPixelColor(0, 0), clNone);
    // A size that cannot be had throws before the old pixels are given up.
    EXPECT_THROW(first.SetSizeAndDepth(MaxInt, MaxInt, 32), EOutOfResources);
    EXPECT_EQ(first.GetPixel(0, 0), Red);
}

TEST(Bitmap, TheOriginMovesDrawingAndLeavesTheClipOnItsPixels) {
    TDIB bitmap(20, 20);
    bitmap.SetClipRect({0, 0, 10, 10});
    bitmap.MoveOrigin(5, 5);
    EXPECT_EQ(bitmap.GetClipRect(), (TRect{-5, -5, 5, 5}));
    // The fill starts at the new (0, 0), which is pixel (5, 5), and the clip ends it at pixel 10.
    // Pixel (0, 0), now called (-5, -5), stays black, and x = 15 would be pixel 20, just outside,
    // hence clNone.
    bitmap.FillRect({0, 0, 99, 99}, Red);
    EXPECT_EQ(bitmap.GetPixelColor(-5, -5), clBlack);
    EXPECT_EQ(bitmap.GetPixelColor(15, 0), clNone);
    // MoveOrigin is relative, so the opposite step restores the old coordinates. The filled 5 by 5
    // square is then cropped out, and CropOffset tells where it was.
    bitmap.MoveOrigin(-5, -5);
    bitmap.CropToContent();
    EXPECT_EQ(bitmap.GetBoundsRect(), (TRect{0, 0, 5, 5}));
    EXPECT_EQ(bitmap.CropOffset(), (TPoint{5, 5}));
}

TEST(Bitmap, CallerMemoryMayRunUpwards) {
    uint32_t pixels[3][2] = {};
    // The first row lies last in the array and the stride is -8 bytes, so rows 0 and 1 land in
    // pixels[2] and pixels[1]. The width of 2 cuts the fill off at x = 1.
    TDIB::CreateOnBits(pixels[2], 2, 3, -8, 32)->FillRect({1, 0, 9, 2}, Red);
    EXPECT_EQ(pixels[2][1], Red.Value);
    EXPECT_EQ(pixels[1][1], Red.Value);
    EXPECT_EQ(pixels[0][1] | pixels[2][0], 0u);
}

TEST(Bitmap, PrimaryColoursSurviveEveryChangeOfDepth) {
    TDIB bitmap(3, 1);
    const TARGB colors[] = {Red, Green, Blue};
    for (int x = 0; x < 3; ++x) bitmap.SetPixel(x, 0, colors[x]);
    // Each depth is converted from the one before, so a loss on the way down would still show at
    // 32 bits.
    for (const int depth : {24, 16, 8, 4, 8, 32}) {
        bitmap.SetBitCount(depth);
        for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap.GetPixelColor(x, 0), ToColor(colors[x])) << depth;
    }
    EXPECT_EQ(bitmap.GetPixel(2, 0), Blue);
}

TEST(Bitmap, MarginsGrowRepeatAndCrop) {
    TDIB bitmap(3, 1);
    bitmap.SetPixel(1, 0, Red);
    bitmap.SetPixel(2, 0, Green);
    // Negative margins crop. The width becomes 3 - 1 + 3 = 5 and the height 1 + 2 = 3; the red
    // pixel from x = 1 is now at the left edge, and the new rows above repeat it.
    bitmap.ExpandCanvas({-1, 2, 3, 0}, mfRepeatEdge);
    EXPECT_EQ(bitmap.GetBoundsRect(), (TRect{0, 0, 5, 3}));
    EXPECT_EQ(bitmap.GetPixel(0, 0), Red);
    EXPECT_EQ(bitmap.GetPixel(4, 0), Green);
    bitmap.ExpandCanvas({1, 0, 0, 1}, mfColor, Blue);
    EXPECT_EQ(bitmap.GetPixel(0, 0), Blue);
    EXPECT_EQ(bitmap.GetPixel(1, 2), Red);
    EXPECT_EQ(bitmap.GetPixel(5, 3), Blue);
    TDIB blank(4, 4);
    blank.CropToContent();
    EXPECT_TRUE(blank.Empty());
}

TEST(ChannelMasks, ASystemBitmapKeepsItsPacking) {
    using enum TSystemBitmapKind;
    const TDIBChannelMasks bgr565{5, 6, 5}, bgr555{5, 5, 5}, full{};
    const struct {
        TSystemBitmapKind Kind;
        int BitCount;
        TDIBChannelMasks Expected;
    } cases[] = {{DeviceDependent, 16, bgr555}, {DeviceDependent, 32, full}, {DeviceDependent, 8, full},
                 {Section, 16, bgr565},         {Section, 8, full},          {Section, 24, full}};
    for (const auto& c : cases)
        EXPECT_EQ(MasksOfSystemBitmap(c.Kind, c.BitCount, 0xF800, 0x7E0, 0x1F), c.Expected)
            << int(c.Kind) << " at " << c.BitCount;
}

TEST(ScratchPool, ReusesWhatCameBackAndSparesWhatIsInUse) {
    FreeScratchPool();
    TDIB* first = AcquireScratchDIB(30, 30, false);
    // The first bitmap is still out, so a different one must be handed over. Once released, the
    // first comes back for the third request, with its clip set to the new size.
    const TScratchDIB second(0, 0);
    EXPECT_NE(first, &*second);
    ReleaseScratchDIB(first);
    const TScratchDIB third(5, 6, false);
    EXPECT_EQ(first, &*third);
    EXPECT_EQ(third->GetClipRect(), (TRect{0, 0, 5, 6}));
    // Freeing the pool must not touch bitmaps in use: the second one is drawn on afterwards.
    FreeScratchPool();
    second->FillRect({0, 0, 9, 9}, Red);
    EXPECT_EQ(second->GetPixel(0, 0), Red);
}

TEST(GlyphStrip, CellsByCountAndByWidth) {
    TDIBmp strip(100, 8);
    // A positive number is a count. 100 / 3 is rounded up, so cells are 34 wide and start at 0, 34
    // and 67, and neighbours may share a column.
    strip.SetStripCells(3);
    EXPECT_EQ(strip.GetCellRect(1), (TRect{34, 0, 68, 8}));
    EXPECT_EQ(strip.GetCellBounds(2), (TRect{67, 0, 34, 8}));
    EXPECT_EQ(strip.GetCellRect(-7).Left, 7);
    // A negative number is a cell width: 100 / 20 gives 5 cells, the last starting at 80.
    strip.SetStripCells(-20);
    EXPECT_EQ(strip.GetCellCount(), 5);
    EXPECT_EQ(strip.GetCellRect(4).Left, 80);

    const auto list = Make<TDIBmpList>(nullptr);
    list->SetGlyph(&strip);
    list->SetDPI(192);
    // The default size is kept after the glyph is gone: one cell of 20 by 8, doubled at 192 DPI.
    list->SetGlyph(nullptr);
    EXPECT_EQ(list->DefaultWidth(), 40);
    EXPECT_EQ(list->DefaultHeight(), 16);
}

TEST(GlyphStrip, RescaledCellsDoNotBleed) {
    const TARGB colors[] = {Red, Green, Blue};
    for (const double factor : {0.5, 1.5, 2.0}) {
        for (const TRescaleOptions options : {TRescaleOptions{}, {rsNearest}, {rsSharp}, {rsBorderReplicate}}) {
            TDIBmp strip(30, 10);
            strip.SetStripCells(3);
            for (int i = 0; i < 3; ++i) strip.FillRect(strip.GetCellRect(i), colors[i]);
            strip.RescaleBy(factor, options);
            ASSERT_EQ(strip.Width(), 30 * factor);
            // Any filter that reads across a cell's border would tint the columns beside it. At
            // factor 0.5, for example, x = 5 must already be pure green.
            for (int x = 0; x < strip.Width(); ++x)
                ASSERT_EQ(strip.GetPixel(x, strip.Height() - 1), colors[x / strip.GetCellWidth()])
                    << factor << " " << x;
        }
    }
}

TEST(GlyphStrip, TurnsClockwise) {
    TDIBmp strip(3, 3), dest(2, 2);
    strip.SetPixel(1, 2, Red);
    strip.SetPixel(2, 2, Green);
    strip.SetPixel(1, 1, Blue);
    strip.CopyRotatedTo({1, 1, 3, 3}, dest, 0, 0);
    // The bottom left pixel of the copied square comes to the top left, as in a clockwise quarter
    // turn.
    EXPECT_EQ(dest.GetPixel(0, 0), Red);
    EXPECT_EQ(dest.GetPixel(0, 1), Green);
    EXPECT_EQ(dest.GetPixel(1, 0), Blue);
}

} // namespace
} // namespace kestrin
