/*
 * Draws paths into a small bitmap and compares the ink with areas, bounds and pixel values worked
 * out by hand. The fixture's renderer belongs to its bitmap, so helpers that take the bitmap build
 * the path that the renderer then draws. Rendering keeps the path, and several tests draw one path
 * repeatedly with other settings, wiping the pixels in between. Where no exact answer exists, two
 * drawings are compared with each other, or random input is checked against the clip.
 */
#include "graphics/paths/RoundRect.h"
#include "support/Ink.h"
#include "support/Test.h"

#include <random>

namespace kestrin {
namespace {

constexpr TABGR Red{0xFF0000FF}, White{0xFFFFFFFF};
// The same red as above in the bitmap's channel order: paints hold red in the lowest byte, pixels
// hold it below alpha.
constexpr TARGB RedPixel{0xFFFF0000};

struct Renderer : testing::Test {
    TDIB Bitmap{100, 100};
    // Bound to the bitmap declared above it, so the order of these two members matters.
    TPathRenderer& R = Bitmap.GetRenderer();

    void Square() { BuildRoundRectPath(Bitmap, {10, 10, 30, 30}); }
    void Wipe() { Bitmap.FillRect(Bitmap.StoreRect(), TARGB{}); }
    // Measures the current path with the current settings. Wiping first keeps ink of an earlier
    // call out of the sum; the path itself stays for the next call.
    double AreaOf(TRenderMode mode) {
        Wipe();
        R.Render(mode);
        return InkArea(Bitmap);
    }
};

TEST_F(Renderer, EllipsesHaveTheirAreaAndAReversedOneCutsAHole) {
    for (const double radius : {4.0, 11.5, 40.0}) {
        R.BeginPath();
        R.AddEllipse(50.3, 50, radius, radius * 0.75);
        const double area = Pi * radius * radius * 0.75;
        EXPECT_NEAR(AreaOf(rmFill), area, area * 0.005) << radius;
    }
    // The loop's last ellipse, 40 by 30, is still in the path. Its area is 1200 * Pi, and the
    // reversed circle takes 100 * Pi out of it.
    R.AddEllipse(50, 50, 10, 10, pdReversed);
    EXPECT_NEAR(AreaOf(rmFill), Pi * (1200 - 100), 10);
    EXPECT_FALSE(R.PathContains(50, 50));
    EXPECT_TRUE(R.PathContains(70, 50));
}

TEST_F(Renderer, ABandLiesWhereItIsAskedFor) {
    Square();
    // Mitered corners stay square, so the area of a band is exactly the outer square less the
    // hole.
    R.SetJoinMode(ljMiter);
    const struct {
        double Outset, Thickness;
        int Outer, Hole;
    } bands[] = {{2, 3, 24, 18}, {0, 2, 20, 16}, {-2, 1, 16, 14}, {-1, -1, 18, 0}, {1, 50, 22, 0}};
    for (const auto& band : bands) {
        R.SetLineWidthEx(band.Outset, band.Thickness);
        EXPECT_DOUBLE_EQ(AreaOf(rmStroke), Sqr(band.Outer) - Sqr(band.Hole)) << band.Outset;
        EXPECT_EQ(InkBounds(Bitmap), (TRect{20, 20, 20, 20}.Inflated(band.Outer / 2)));
    }
}

TEST_F(Renderer, CapsAndArcsHaveTheirAreas) {
    R.MoveTo(20, 50);
    R.LineTo(60, 50);
    R.SetLineWidth(10);
    // The line covers 40 * 10 = 400. Square caps add 5 * 10 at both ends, round caps two half
    // circles of radius 5. The first pair is spelled out because the list takes its type from it.
    for (const auto& [cap, area] : {std::pair(lcButt, 400.0), {lcSquare, 500}, {lcRound, 400 + 25 * Pi}}) {
        R.SetLineCap(cap);
        EXPECT_NEAR(AreaOf(rmStroke), area, 1) << cap;
    }
    // The arc starts where the line ended, at (60, 50), and returns to its start, so the fill is
    // half a circle of radius 20.
    R.ArcTo(20, 20, 0, false, true, 20, 50);
    EXPECT_NEAR(AreaOf(rmFill), 200 * Pi, 2);
    EXPECT_EQ(InkBounds(Bitmap).Top, 50) << "clockwise from the right end is the lower half";
}

TEST_F(Renderer, RedStaysRedAndAlphaIsPremultiplied) {
    Square();
    R.SetFillColor(Red.WithAlpha(128));
    R.Render(rmFill);
    EXPECT_EQ(Bitmap.GetPixel(20, 20), TARGB{0x80800000});

    R.SetLinearGradient(15, 0, 25, 0, ptLine);
    Bitmap.SetRendererGradient(Red, White, 0, gsPlain, ptLine);
    // Both colours are opaque, so the half transparent red from before is covered without a wipe.
    R.Render(rmFillWithLinePaint);
    EXPECT_EQ(Bitmap.GetPixel(11, 20), RedPixel);
    // The centre of pixel 19 lies at 19.5, which is (19.5 - 15) / 10 = 0.45 of the way from red to
    // white. Pixels before 15 and after 25 keep the end colours.
    EXPECT_NEAR(Bitmap.GetPixel(19, 20).G(), 0.45 * 255, 2);
    EXPECT_EQ(Bitmap.GetPixel(29, 20), TARGB{0xFFFFFFFF});
}

TEST_F(Renderer, BlendModesFollowTheirFormulas) {
    Square();
    R.SetFillColor(TABGR{0xFFC0C0C0});
    const double below = 64 / 255.0, above = 192 / 255.0;
    for (const auto& [mode, expected] : {std::pair(bmScreen, below + above - below * above),
                                         {bmOverlay, 2 * below * above},
                                         {bmHardLight, 1 - 2 * (1 - below) * (1 - above)}}) {
        // The backdrop is refilled for each mode, since the previous result would otherwise be
        // blended again. It is opaque, so premultiplied values equal plain ones.
        Bitmap.FillRect(Bitmap.StoreRect(), TARGB{0xFF404040});
        R.SetMode(mode);
        R.Render(rmFill);
        EXPECT_NEAR(Bitmap.GetPixel(20, 20).R(), expected * 255, 1.5) << mode;
    }
}

TEST_F(Renderer, FollowsTheOriginTheClipAndNewPixels) {
    Bitmap.SetSizeAndDepth(200, 120, 32);
    Bitmap.MoveOrigin(150, 5);
    Bitmap.IntersectClip({0, 0, 25, 100});
    Square();
    R.Render(rmFill);
    EXPECT_EQ(InkBounds(Bitmap), (TRect{10, 10, 25, 30}));

    Bitmap.ResetClip();
    Wipe();
    // The path built earlier is transformed when it is rendered. Scaling acts first and leaves 10
    // by 20; the quarter turn makes that 20 by 10, and the shift of 20 brings it back to x = 10.
    // In the other order the result would stand upright.
    Bitmap.RendererScaleAround(10, 10, 0.5, 1);
    Bitmap.RendererRotateAround(10, 10, Pi / 2, 20, 0);
    R.Render(rmFill);
    EXPECT_EQ(InkBounds(Bitmap), (TRect{10, 10, 30, 20}));
}

// Otherwise a control that is repainted alone differs from the same control painted with its window.
TEST_F(Renderer, AGradientDoesNotDependOnTheOrigin) {
    const auto paint = [](TDIB& bitmap, int size) {
        TPathRenderer& renderer = bitmap.GetRenderer();
        bitmap.SetRendererGradient(Red, White, 0, gsPlain, ptFill);
        renderer.NoLine();
        renderer.SetRadialGradient(20.5, 3, size, 0, 1.5, ptFill);
        renderer.Rectangle(0, 0, 100, 50);
        renderer.SetLinearGradient(0.5, 50.5, size % 3 * 10.5, 50.5 + size, ptFill);
        renderer.Rectangle(0, 50, 100, 100);
    };
    TDIB large(1100, 500), moved(100, 100);
    // The origin leaves 103 by 109 pixels, enough for the 100 by 100 picture.
    large.MoveOrigin(997, 391);
    for (int size = 10; size < 40; ++size) {
        paint(Bitmap, size);
        paint(large, size);
        large.CopyRectTo(moved, 0, 0, moved.GetBoundsRect());
        EXPECT_EQ(CountDifferences(Bitmap, moved), 0) << size;
    }
}

TEST_F(Renderer, GradientTablesHaveTheirEndsAndCurves) {
    // The reference is taken once: each setter below refills this same table.
    const TGradientTable& table = R.GradientTable(ptFill);
    Bitmap.SetRendererGradient({}, White, 0, gsPlain, ptFill);
    // Entries hold a channel times 128, so the middle one is 128 * 128 and the last 255 * 128 =
    // 32640.
    EXPECT_EQ(table[128], (TGradientEntry{16384, 16384, 16384, 16384}));
    EXPECT_EQ(table[255].Red, 32640);

    Bitmap.SetRendererGradient({}, White, 0.5f, gsExponential, ptFill);
    // Entry 102 lies at 102 / 255 = 0.4, and the curve here is expm1(2t) / expm1(2), about 0.19
    // where a plain gradient has 0.4.
    EXPECT_NEAR(table[102].Red, 32640 * std::expm1(0.8) / std::expm1(2), 1);

    Bitmap.SetRendererAlphaRampSplit(TABGR{0x80101010}, 10, -30, 179, -1, ptFill);
    EXPECT_EQ(table[0], (TGradientEntry{26 * 128, 26 * 128, 26 * 128, 128 * 128}));
    EXPECT_EQ(table[179], table[0]);
    // Entries are signed and not clamped: 16 - 30 stays -14.
    EXPECT_EQ(table[255].Red, -14 * 128);

    Bitmap.SetRendererGradient3({}, Red, White, 100, 0, 0, gsPlain, ptFill);
    EXPECT_EQ(table[99], table[100]);
}

TEST_F(Renderer, CornersTakeTheirShareOfTheRectangle) {
    for (const auto& [kind, lost] : {std::pair(ckCut, 0.5), {ckRound, 1 - Pi / 4}}) {
        BuildRoundRectPath(Bitmap,
                           {10, 10, 90, 70, {20, 10, 0, 5}, {20, 30, 0, 4}, {1, 1, 1, 1}, {kind, kind, kind, kind}});
        // The rectangle has 80 * 60 = 4800. A corner of width w and height h loses half of w * h
        // when cut and 1 - Pi / 4 of it when round; the corner of size 0 loses nothing.
        EXPECT_NEAR(AreaOf(rmFill), 4800 - lost * (400 + 300 + 20), 2);
    }
}

TEST_F(Renderer, WildArgumentsStayInsideTheClip) {
    const TRect clip{30, 40, 60, 55};
    Bitmap.SetClipRect(clip);
    std::mt19937 random(1);
    const auto number = [&] {
        constexpr double Wild[] = {0, -1e9, 1e300, 1e-300, INFINITY, NAN, 40000};
        // About one number in eight is wild. The rest run from -20 to 119.9, so that paths cross
        // the edges of the bitmap. The fixed seed repeats the same sequence in every run.
        return random() % 8 == 0 ? Wild[random() % std::size(Wild)] : random() % 1400 / 10.0 - 20;
    };
    Bitmap.SetRendererGradient(Red, White, 0, gsPlain, ptFill);
    for (int round = 0; round < 3000; ++round) {
        Bitmap.SyncRendererOrigin();
        if (round % 5 == 0) Bitmap.RendererScaleAround(50, 50, number() / 50, number() / 50);
        R.BeginPath();
        R.MoveTo(number(), number());
        R.CurveTo(number(), number(), number(), number(), number(), number());
        R.ArcTo(number(), number(), number(), round & 1, round & 2, number(), number());
        R.SetRadialGradient(number(), number(), number(), 0, number(), ptFill);
        R.SetJoinMode(static_cast<TLineJoin>(round % 3));
        round & 4 ? R.SetLineWidth(number()) : R.SetLineWidthEx(number(), number());
        R.Render(rmFillThenStroke);
        if (round % 7 == 0) R.Arc(number(), number(), number(), number(), number(), number());
    }
    // Equality asks for two things: no ink outside the clip, and enough inside to reach all four
    // of its edges, so a renderer that drew nothing would fail too.
    EXPECT_EQ(InkBounds(Bitmap), clip);
}

} // namespace
} // namespace kestrin
