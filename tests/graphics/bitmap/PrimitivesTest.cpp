/*
 * Tests the drawing primitives in three ways: by where they may write, by how much they write and
 * by exact pixel values. Primitives supplies a list of drawing calls that one test runs with
 * random rectangles and clips, and another lays out on a sheet. InkOf turns a drawing into an
 * amount of white, which the area tests compare with geometry. Random input comes from fixed
 * seeds, so failures repeat.
 */
#include "graphics/bitmap/DIB.h"
#include "graphics/drawing/ColumnSpans.h"
#include "support/Pictures.h"
#include "support/Test.h"

#include <functional>
#include <random>

namespace kestrin {
namespace {

constexpr TARGB White{0xFFFFFFFF}, Orange{0xFFFF9020}, Slate{0xFF38424A};

// Writes over the whole store, alpha included, so colours may exceed their alpha. The same seed
// gives the same bytes.
void Scramble(TDIB& bitmap, unsigned seed) {
    std::minstd_rand random(seed);
    std::generate_n(bitmap.GetBits(), bitmap.GetSize(), [&] { return uint8_t(random() >> 8); });
}

/// How many pixels' worth of white a drawing on black holds.
double InkOf(const std::function<void(TDIB&)>& draw) {
    TDIB bitmap(100, 100);
    draw(bitmap);
    double sum = 0;
    // Adds up the first byte of each four-byte pixel, so the drawing has to be grey or white. A
    // pixel at half coverage counts for about 0.5.
    for (int i = 0; i < bitmap.GetSize(); i += 4) sum += bitmap.GetBits()[i];
    return sum / 255;
}

/// Every primitive that honours the clip, drawing into `r`.
std::vector<std::function<void(TDIB&)>> Primitives(const TRect& r, const TDIB& source) {
    // The lambdas copy these values but hold the source by reference, so the list must not outlive
    // the bitmap passed in.
    const TRectF f = ToRectF(r);
    const float x = f.Center().X, y = f.Center().Y, radius = f.Width() / 2;
    // Reaches 3 pixels past the source on each side, so that the copying calls must trim what they
    // read as well as what they write.
    const TRect all = source.GetBoundsRect().Inflated(3);
    return {
        [=](TDIB& b) { b.FillRect(r, Orange, 160); },
        [=](TDIB& b) { b.FillRectFrac(f.Inflated(-0.4f), Orange, 256, 2); },
        [=](TDIB& b) { b.FrameAndFill(r, White, Orange, 200, 3); },
        [=](TDIB& b) { b.Frame3D(r, White, Orange, 256); },
        [=](TDIB& b) {
            b.FillRoundRect(r, 12, Orange, 160, {rcTopLeft, rcBottomRight});
        },
        [=](TDIB& b) {
            b.FillRoundRectGradient(r, 9, White, Orange, 256, {rcTopRight, rcBottomLeft});
        },
        [=](TDIB& b) { b.FrameRoundRect(r, 12, 3, White, 128, AllCorners.Without(rcTopRight)); },
        [=](TDIB& b) { b.FillGradientV(r, Slate, Orange, 200, goQuadratic); },
        [=](TDIB& b) { b.FillPatternRect(r, Slate, White, Orange, fpDiagonal); },
        [=](TDIB& b) { b.FillPatternRect(r, Slate, White, Orange, fpStars); },
        [=](TDIB& b) { b.MultiplyRect(r, 1.7f); },
        [=](TDIB& b) { b.BrightenRect(r, -30); },
        [=](TDIB& b) { b.ShiftRectColor(r, Orange, Slate); },
        [=](TDIB& b) {
            b.DrawAALine(f.Left, f.Bottom, f.Right, y, 3, White, {255, 255});
        },
        [=](TDIB& b) { b.FillAACircle(x, y, 0, radius, Orange, 0.6f); },
        [=](TDIB& b) { b.FillAACircle(x, y, radius - 4, radius, White); },
        [=](TDIB& b) { b.FillAACircleSubpixel(x, y, 0, radius / 2, White); },
        [=](TDIB& b) {
            b.DrawAAArc(x, y, 0, radius, White, 1, {2, {aoStripes, aoFadeCentre}, 0.5f, 0.7f, 0.3f});
        },
        [=](TDIB& b) { b.DrawAAArc(x, y, radius - 6, radius, Orange, 1, {.Segments = 9, .Gap = -0.3f}); },
        [=](TDIB& b) { b.DrawAAArc(x, y, 0, radius, White, 1, {.Options = aoAxes}); },
        [=](TDIB& b) { b.DrawGlowCircle(x, y, radius / 2, radius, Orange, 1, 16); },
        [=](TDIB& b) { b.DrawGlowEllipse(x, y, radius, 0.5f, White, 1, 0); },
        [=](TDIB& b) { b.DrawSoftCircle(x, y, radius / 3, radius, White, 1, true); },
        [=](TDIB& b) { DrawAAVSpan(b, int(x), f.Top, y - 4, f.Bottom, y + 4, White, 1, 256); },
        [=, &source](TDIB& b) { source.CopyRectTo(b, r.Left, r.Top, all); },
        [=, &source](TDIB& b) { source.BlendRectTo(b, r.Left, r.Top, all, 100); },
        [=, &source](TDIB& b) { source.CompositeRectTo(b, r.Left, r.Top, all, 200); },
        [=, &source](TDIB& b) { source.CompositeMaskedTo(source, 5, -2, b, r.Left, r.Top, all, ckOver, 99, 255); },
        [=, &source](TDIB& b) { b.BoxBlurTo(source, 0, 0, r, 5, 5, ibInMemory); },
    };
}

TEST(Primitives, StayInsideTheClipAndThePixels) {
    std::minstd_rand random(1);
    const auto any = [&](int low, int high) { return low + int(random() % (high - low + 1)); };
    // Sizes start at -3, so inverted and empty rectangles occur, and positions reach well outside
    // the 33 by 29 bitmap.
    const auto anyRect = [&] { return TRect::Bounds(any(-30, 30), any(-30, 30), any(-3, 70), any(-3, 70)); };
    for (int round = 0; round < 120; ++round) {
        // The depths change with different periods, 3 and 2, so all four pairs of 24 and 32 bits
        // occur within six rounds.
        TDIB source(21, 17, round % 3 ? 32 : 24), bitmap(33, 29, round % 2 ? 32 : 24);
        Scramble(source, 2);
        bitmap.MoveOrigin(any(-5, 5), any(-5, 5));
        // Set after the origin has moved, so the clip is read in the moved coordinates that the
        // drawing uses too.
        bitmap.SetClipRect(anyRect());
        for (const auto& draw : Primitives(anyRect(), source)) {
            bitmap.SetPixelOp(TPixelOp(any(0, 3)));
            draw(bitmap);
        }
        const TRect pixels = bitmap.StoreRect();
        // A fresh bitmap is zero throughout, so a pixel outside the clip that is no longer zero
        // was written by one of the calls above. Testing once after the whole list is enough to
        // catch it.
        for (int y = pixels.Top; y < pixels.Bottom; ++y)
            for (int x = pixels.Left; x < pixels.Right; ++x)
                ASSERT_TRUE(bitmap.GetClipRect().Contains({x, y}) || bitmap.GetPixel(x, y) == TARGB()) << round;

        // These ignore the clip; the sanitizers watch them.
        source.CopyWithBorderTo(bitmap, any(-30, 30), any(-30, 30), anyRect(), {1, 2, 3, 4}, round % 5);
        source.StretchRectTo(bitmap, anyRect(), anyRect(), 1.7, 0.6, 1, -2, ipLanczos | ipBorderZero);
        source.WarpAffineTo(bitmap, anyRect(), anyRect(), {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}},
                            {{{-9, -9}, {60, 0}, {60, 60}, {0, 60}}}, ipCubic);
        bitmap.BoxBlurRect(anyRect(), 3, 5, 1, 2);
        bitmap.PremultiplyRect(anyRect());
        bitmap.UnpremultiplyRect(anyRect());
        bitmap.FillRowDithered(anyRect(), TFloatColor::Grey(9.5f), 256, 1);
        bitmap.FillMargins(anyRect(), mfRepeatEdge);
    }
}

TEST(Primitives, ShapesOfNoSizeOrNoNumberDrawNothing) {
    EXPECT_EQ(0, InkOf([](TDIB& b) {
                  for (const float bad : {0.0f, -4.0f, std::nanf("")}) {
                      b.FillAACircle(50, 50, 0, bad, White);
                      b.DrawAAArc(50, 50, 0, bad, White, 1, {});
                      b.DrawGlowEllipse(50, 50, 9, bad, White, 1, 0);
                      b.DrawAALine(50, 50, 50, 50, bad, White, {255, 255});
                      // The right edge becomes equal to the left one, lies to the left of it or is
                      // not a number.
                      b.FillRectFrac({10.5f, 10, 10.5f + bad, 20}, White);
                  }
                  // The radius is good here; the centre is either far beyond the range of an int
                  // or not a number, so it cannot simply be converted to a pixel position.
                  b.FillAACircle(1e30f, std::nanf(""), 0, 20, White);
              }));
}

TEST(Primitives, ShapesHaveTheirArea) {
    // An edge fades over the last pixel inside its radius, so it counts half a pixel less.
    const auto disc = [](double radius) { return Pi * Sqr(radius - 0.5); };
    const auto expectArea = [](double area, const std::function<void(TDIB&)>& draw) {
        EXPECT_NEAR(InkOf(draw), area, area * 0.015);
    };
    expectArea(disc(12), [](TDIB& b) { b.FillAACircle(50.3f, 49.6f, 0, 12, White); });
    // Half opacity halves the sum, not the area covered.
    expectArea(disc(40) / 2, [](TDIB& b) { b.FillAACircle(50.3f, 49.6f, 0, 40, White, 0.5f); });
    expectArea(disc(40) - disc(35), [](TDIB& b) { b.FillAACircle(50, 50, 35, 40, White); });
    // A fade that is linear over the ring averages one half.
    expectArea((disc(40) - disc(20)) / 2, [](TDIB& b) { b.DrawAAArc(50, 50, 20, 40, White, 1, {3, aoLinear, -9}); });
    // The line is 50 long, from steps of 40 and 30. Radius 4 loses half a pixel on each side,
    // leaving a width of 7, and the two round ends together make one disc.
    expectArea(50 * 7 + disc(4), [](TDIB& b) { b.DrawAALine(20, 20, 60, 50, 4, White); });
    // With these end values the round ends stay within the 50 pixels, which leaves 50 - 2 * 4 = 42
    // for the straight part.
    expectArea(42 * 7 + disc(4), [](TDIB& b) { b.DrawAALine(20, 20, 70, 20, 4, White, {255, 255}); });
    // A glow falling evenly from its centre is a cone, with a third of the volume of the full
    // ellipse, whose half axes are 40 and 20.
    expectArea(Pi * 40 * 20 / 3, [](TDIB& b) { b.DrawGlowEllipse(50, 50, 40, 0.5f, White, 1, 0); });
    expectArea(9.25 * 20.5, [](TDIB& b) { b.FillRectFrac({10.5f, 10.25f, 19.75f, 30.75f}, White); });
    expectArea(11, [](TDIB& b) { DrawAAVSpan(b, 5, 10, 10, 20, 20, White, 0, 256); });
}

TEST(Primitives, TranslucentShapesBlendEachPixelOnce) {
    TDIB bitmap(200, 60);
    bitmap.FillAACircle(30, 30.4f, 0, 25, White, 0.5f);
    bitmap.FillRoundRect({70, 5, 120, 55}, 20, White, 128);
    bitmap.FrameRoundRect({130, 5, 180, 55}, 9, 4, White, 128, rcTopLeft);
    // Half of 255 is 127. Where the parts of a shape overlap, a second blend would give about 191,
    // so the maximum alone reveals it.
    EXPECT_EQ(*std::max_element(bitmap.GetBits(), bitmap.GetBits() + bitmap.GetSize()), 127);
}

TEST(Primitives, PixelOperationsAgreeBetweenFillsAndPixels) {
    const std::pair<TPixelOp, uint32_t> cases[] = {
        {pxBlend, 0x7FC79640}, {pxAdd, 0xFFFFFA60}, {pxSubtract, 0x00119600}, {pxChannel, 0x00C7C820}};
    for (const auto& [op, expected] : cases) {
        TDIB bitmap(8, 1);
        // The starting colour goes in before the operation is set, so it is stored as it stands.
        bitmap.FillRect(bitmap.GetBoundsRect(), TARGB(op == pxAdd ? 0xF090C830 : 0x0090C820));
        bitmap.SetPixelOp(op);
        bitmap.SetChannel(chRed);
        // Pixels 0 to 6 come from the fill and pixel 7 from BlendPixel. Red starts at 144 and the
        // source's 255 at half strength is 127: blending gives 199, adding is capped at 255 and
        // subtracting leaves 17. With pxChannel only red changes, again to 199.
        bitmap.FillRect({0, 0, 7, 1}, TARGB(0xFFFF6460), 128);
        bitmap.BlendPixel(7, 0, TARGB(0xFFFF6460), 128);
        for (int x = 0; x < 8; ++x) EXPECT_EQ(bitmap.GetPixel(x, 0), TARGB(expected)) << op << " at " << x;
    }
}

TEST(Primitives, CompositingFollowsItsFormula) {
    TDIB source(11, 3), under(11, 3);
    Scramble(source, 1);
    Scramble(under, 2);
    for (const int opacity : {256, 100, -77, -256}) {
        // Each opacity needs an untouched background, because compositing overwrites it.
        const TOwned<TDIB> result = TDIB::CreateCopy(under, true);
        source.CompositeRectTo(*result, 0, 0, source.GetBoundsRect(), opacity);
        for (int i = 0; i < source.GetSize(); ++i) {
            // Setting the two low bits of the index finds the alpha byte of the same pixel, as a
            // pixel has four bytes and alpha is the last.
            const int s = source.GetBits()[i], d = under.GetBits()[i], alpha = source.GetBits()[i | 3] * opacity >> 8;
            // The source is taken as premultiplied, so it is added without another multiplication
            // by alpha, and the sum is capped because random colours can exceed their alpha. A
            // negative opacity ignores alpha and mixes evenly: from 100 towards 200 at -77 gives
            // 100 + (100 * 77 >> 8) = 130.
            const int over = std::min(255, (s * opacity >> 8) + ((d + 1) * (255 - alpha) >> 8));
            ASSERT_EQ(result->GetBits()[i], opacity > 0 ? over : d + ((s - d) * -opacity >> 8)) << opacity;
        }
    }
}

TEST(Primitives, DitheringKeepsTheMeanAndGradientsTheirEnds) {
    EXPECT_NEAR(InkOf([](TDIB& b) {
                    // A byte cannot hold 10.25, so neighbours must differ, for instance twelve
                    // pixels of 10 and four of 11, which sum to 164 over 16 pixels.
                    for (int y = 0; y < 4; ++y) b.FillRectFloatColor({0, y, 4, 99}, TFloatColor::Grey(10.25f), 256);
                }) * 255 /
                    16,
                10.25, 0.001);
    for (const int depth : {24, 32}) {
        TDIB bitmap(2, 3, depth);
        bitmap.FillGradientV({0, 0, 1, 3}, TARGB(0), TARGB(200), 256);
        // Without the option, the first and last rows take the end colours: 0, 100, 200. With
        // goInnerSteps, the rows divide the way between the ends and never reach them: 50, 100,
        // 150.
        bitmap.FillGradientV({1, 0, 2, 3}, TARGB(0), TARGB(200), 256, goInnerSteps);
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(bitmap.GetPixel(0, y).B(), 100 * y);
            EXPECT_EQ(bitmap.GetPixel(1, y).B(), 50 * (y + 1));
        }
    }
}

TEST(Primitives, BlurSpreadsAndWarpMoves) {
    TDIB bitmap(9, 9), turned(9, 9);
    bitmap.SetPixel(3, 4, TARGB(90));
    const TRect all = bitmap.GetBoundsRect();
    // The first four corners map to the second four, a clockwise quarter turn. The centre of pixel
    // (3, 4) is (3.5, 4.5) and goes to (9 - 4.5, 3.5), which is the centre of pixel (4, 3).
    bitmap.WarpPerspectiveTo(turned, {1, 1, 9, 9}, {2, 2, 9, 9}, {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}},
                             {{{9, 0}, {9, 9}, {0, 9}, {0, 0}}}, ipLinear);
    EXPECT_EQ(turned.GetPixel(4, 3), TARGB(90));
    // The receiver is overwritten with the blur of its argument. This has to come before bitmap is
    // blurred in place, or the spot would be blurred twice.
    turned.BoxBlurTo(bitmap, 0, 0, all, 3, 3, ibConstant);
    bitmap.BoxBlurRect(all, 3, 3, 1, 1);
    for (const TDIB* blurred : {&bitmap, &turned}) {
        // A 3 by 3 box spreads 90 as nine tens over columns 2 to 4 and rows 3 to 5; column 5 is
        // already outside.
        EXPECT_EQ(blurred->GetPixel(2, 5), TARGB(10));
        EXPECT_EQ(blurred->GetPixel(5, 4), TARGB(0));
    }
}

TEST(ColumnSpan, JoinsUpAndNeverTurnsInsideOut) {
    TAAColumnSpan span;
    span.Advance(5, 3, 3, spRestart);
    // After the restart the remembered edges lie a quarter pixel outside 5 and 3, at 2.75 and
    // 5.25.
    EXPECT_EQ(span.PrevLow, 2.75f);
    span.Advance(9, 8, 1);
    EXPECT_EQ(span.PrevHigh, 5.25f);
    EXPECT_EQ(span.Low, 3);
    span.Advance(1, 1.125f, 0, spDetached);
    // The detached call ends in an empty span, not in an inverted one.
    EXPECT_EQ(span.Low, span.High);
}

TEST(Primitives, Sheet) {
    constexpr int Cell = 60, Columns = 8;
    // There is room for 32 cells; a longer list of primitives needs more rows.
    TDIB sheet(Cell * Columns, Cell * 4), source(40, 40);
    sheet.FillRect(sheet.GetBoundsRect(), Slate);
    source.FillAACircle(20, 20, 8, 18, Orange);
    int index = 0;
    for (const auto& draw : Primitives({5, 5, 55, 55}, source)) {
        const TPoint corner{index % Columns * Cell, index / Columns * Cell};
        // MoveOrigin takes a step and not a position, hence the difference from the current
        // origin. The tenth drawing, index 9, gets the corner (60, 60).
        sheet.MoveOrigin(corner.X - sheet.Origin().X, corner.Y - sheet.Origin().Y);
        draw(sheet);
        ++index;
    }
    SavePicture(sheet, u"Primitives", 3);
}

} // namespace
} // namespace kestrin
