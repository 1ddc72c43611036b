/*
 * Checks frame painting by its pixels and by the shape the painter hands back. Most tests fill in
 * a TBtnFrameShape, paint it on a small bitmap and then look at single pixels or at the bounds of
 * the ink. PaintAnyFrame picks the painter for tests that run through style numbers. The gallery
 * asserts nothing and saves pictures to be looked at.
 */
#include "controls/frames/ArrowGlyph.h"
#include "controls/frames/ClassicFrames.h"
#include "controls/frames/FrameLook.h"
#include "graphics/text/QuickFont.h"
#include "support/Ink.h"
#include "support/Pictures.h"
#include "support/Test.h"

namespace kestrin {
namespace {

constexpr TColor Panel{0x565049}, Face{0x7A7266}, Accent{0x3796FF};

// Styles up to FS_VectorTransparent go to the classic painter, which gets shades made from the
// colour, a whole-pixel rectangle and a plain pressed flag in place of the level. The shape is
// taken by value because PaintBtnFrame alters the one it is given, and callers use theirs again.
void PaintAnyFrame(TBtnFrameShape shape, TDIB& bitmap) {
    TShadeColors shades;
    shades.Init(shape.Color, 86);
    if (shape.Style > FS_VectorTransparent)
        PaintBtnFrame(shape, bitmap);
    else
        PaintClassicFrame(shape.Style, bitmap, Rounded(shape.Rect), shades, shape.Level > 0);
}

TEST(BorderStyles, NamesAndFlagsMapBothWays) {
    for (int style = bsRaised; style <= bsOpaqueDoubleAlt; ++style)
        EXPECT_EQ(BorderExToStyle(BorderStyleToEx(static_cast<TQuickBorderStyle>(style))), style);
    EXPECT_EQ(BorderExToStyle({}), bsNone);
    // A set that matches no named style gives bsUnknown, which differs from the empty set's
    // bsNone.
    EXPECT_EQ(BorderExToStyle({bsxGradient}), bsUnknown);
    EXPECT_EQ(BorderExWidth({bsxSingle, bsxDouble}), 1);
}

TEST(Frames, ShadesFollowTheFace) {
    const TFrameLook grey({.Color = clGray, .BackColor = clGray, .BorderStyleEx = {bsxSingle, bsxOpaque}});
    EXPECT_NEAR(grey.RimTop, 35.42, 0.01);
    EXPECT_NEAR(grey.RimBottom, -11.55, 0.01);
    EXPECT_EQ(grey.Border->Color, TABGR{0xFF595959}); // 116, less 60 / 256 of it.
    // Darkening stops at zero, so the border of a black face stays black and does not wrap round.
    EXPECT_EQ(TFrameLook({.Color = clBlack, .BackColor = clGray}).Border->Color, TABGR{0xFF000000});
}

TEST(Frames, ASingleBorderIsOneCrispLine) {
    TDIB bitmap(40, 20);
    TBtnFrameShape shape{.Color = clGray,
                         .BackColor = clGray,
                         .Rect = {0, 0, 40, 20},
                         .Style = FS_SoberFlat,
                         .BorderStyleEx = BorderStyleToEx(bsOpaqueMiterSingle)};
    PaintBtnFrame(shape, bitmap);
    // Painting leaves in Rect what remains inside the border, here one pixel less on each side.
    EXPECT_EQ(Rounded(shape.Rect), (TRect{1, 1, 39, 19}));
    EXPECT_EQ(InkArea(bitmap), 800);
    // Reading down from the top edge: a dark border on row 0, a light line on row 1, and from row
    // 2 the plain face, 0x80 grey. None of them is a blend with its neighbour.
    EXPECT_EQ(bitmap.GetPixel(0, 0), TARGB{0xFF626262});
    EXPECT_EQ(bitmap.GetPixel(20, 1), TARGB{0xFF9C9C9C});
    EXPECT_EQ(bitmap.GetPixel(20, 2), TARGB{0xFF808080});
}

TEST(Frames, SomeStylesAreInvisibleAtRest) {
    TDIB bitmap(40, 20);
    for (const TBtnFrameStyle style : {FS_SoberOutlineTransparent, FS_SoberOutlineSwitch, FS_SoberPlainFadeIn}) {
        TBtnFrameShape shape{
            .Color = Face, .Rect = {0, 0, 40, 20}, .Corners = SameCorners(BC_Rounded_Full_H), .Style = style};
        // The three styles share one bitmap, so the single check after the loop covers them
        // together. Rect is still narrowed, to 2.25, though nothing is drawn, so content can be
        // laid out the same way at rest.
        PaintBtnFrame(shape, bitmap);
        EXPECT_NEAR(shape.Rect.Left, 2.25, 0.001);
    }
    EXPECT_TRUE(InkBounds(bitmap).IsEmpty());
}

TEST(Frames, TheOutlineServesForHitsAndSpansAndMayBeTheCallers) {
    TDIB bitmap(60, 20);
    TBtnFrameShape shape{.Color = Face, .Rect = {0, 0, 60, 20}, .Corners = SameCorners(BC_Rounded_Full)};
    // Full rounding on a height of 20 gives corners of radius 10. Point (1, 1) falls outside the
    // curve, while (1, 10) lies at its widest row. The inner span ends where the right-hand curve
    // begins, at 60 - 10 = 50.
    EXPECT_FALSE(shape.ContainsPoint(bitmap, 1, 1));
    EXPECT_TRUE(shape.ContainsPoint(bitmap, 1, 10));
    EXPECT_EQ(shape.GetInnerSpan(false).End, 50);

    BuildRoundRectPath(bitmap, {10, 5, 20, 15});
    // The outline now comes from the path built above, not from Rect, which was never set to it.
    // The ink proves this: it covers 10..20 by 5..15 and one pixel more on each side.
    shape.Corners = PrebuiltOutline;
    shape.BorderStyleEx = {};
    PaintBtnFrame(shape, bitmap);
    EXPECT_EQ(InkBounds(bitmap), (TRect{9, 4, 21, 16}));
}

TEST(Frames, EveryStyleStaysInsideAndKeepsRedRed) {
    int variety = 0;
    for (int style = FS_Zorv3D; style <= FS_Pad2Color; ++style) {
        for (const int ppi : {96, 144, 192}) {
            const TDispMetrics metrics(ppi);
            for (const TSize size : {TSize{0, 0}, {1, 1}, {2, 9}, {9, 1}, {5, 5}, {7, 26}, {36, 8}, {36, 26}}) {
                // The largest frame is 36 by 26 and starts at (10, 10), so 10 pixels stay free on
                // each side to catch paint that spills over.
                TDIB bitmap(56, 46);
                const TRect rect = TRect::Bounds(10, 10, size.Width, size.Height);
                // One counter drives level, corner and border together, so the combinations change
                // without a loop for each. A given size comes round every 8 steps, and 0, 8 and 16
                // differ modulo 3, so within one style each size is painted at levels 0, 0.5 and
                // 1.
                ++variety;
                PaintAnyFrame({.Color = clRed,
                               .BackColor = clRed,
                               .Color2 = clRed,
                               .Level = variety % 3 * 0.5f,
                               .Value = 0.5f,
                               .Rect = ToRectF(rect),
                               .Corners = SameCorners(static_cast<TBtnCornerStyle>(variety % 38)),
                               .Style = static_cast<TBtnFrameStyle>(style),
                               .BorderStyleEx = BorderStyleToEx(static_cast<TQuickBorderStyle>(variety % 19 + 1)),
                               .Metrics = &metrics},
                              bitmap);
                const TRect ink = InkBounds(bitmap);
                EXPECT_TRUE(ink.IsEmpty() || rect.Encloses(ink)) << "style " << style;
                // For an empty rectangle this is (10, 10), still inside the bitmap, where an
                // untouched pixel passes because its red and blue are equal.
                const TARGB middle = bitmap.GetPixel(rect.Center().X, rect.Top + size.Height / 3);
                EXPECT_TRUE(style == FS_Pad2Color || middle.R() >= middle.B()) << "style " << style;
            }
        }
    }
}

TEST(ArrowGlyph, PointsAlongItsAngle) {
    for (const auto& [angle, way] :
         {std::pair(ArrowRight, TPoint{1, 0}), {ArrowUp, {0, -1}}, {ArrowLeft, {-1, 0}}, {ArrowDown, {0, 1}}}) {
        TDIB bitmap(41, 41);
        DrawArrowGlyph(bitmap, 20, 20, 20, 1, 0, angle, ToARGB(clRed), afFractional);
        // Six pixels to the side of the axis. For the right arrow the probes are (16, 26), behind
        // the centre, where the triangle is still broad, and (24, 26), ahead of it, where it has
        // already narrowed. An arrow pointing the other way would swap the two results.
        const TPoint beside{way.Y * 6, way.X * 6};
        EXPECT_EQ(bitmap.GetPixel(20 - 4 * way.X + beside.X, 20 - 4 * way.Y + beside.Y), ToARGB(clRed));
        EXPECT_EQ(bitmap.GetPixel(20 + 4 * way.X + beside.X, 20 + 4 * way.Y + beside.Y), TARGB{});
    }
}

/// Frames by the number of their style, corner and border: at rest, then pressed.
TEST(Frames, Gallery) {
    for (const int scale : {1, 2}) {
        const TDispMetrics metrics(96 * scale);
        TQuickFont font;
        font.SetName(u"P_Normal");
        font.SetHeight(metrics.ScaleF(11));
        // Places are numbered along rows of 8: styles from 0, corners from 40, borders from 80.
        // Each group thus starts a new row, and 13 rows give 104 places.
        TDIB sheet(8 * 112 * scale, 13 * 32 * scale);
        sheet.FillRect(sheet.GetBoundsRect(), ToARGB(Panel));
        const auto show = [&](int place, int number, TBtnFrameShape shape, bool tall = false) {
            shape.Metrics = &metrics;
            shape.BackColor = Panel;
            for (const int down : {0, 1}) {
                // Place 41 is column 1 of row 5, so its frame at rest starts at (116, 164) and the
                // pressed one 52 further right. Scaling comes last, which keeps this arithmetic in
                // unscaled units.
                TRect rect = TRect::Bounds(place % 8 * 112 + 4 + down * 52, place / 8 * 32 + 4, 48, 24);
                // Turns 48 by 24 into 20 by 30, for corners that work along the vertical.
                if (tall) rect = rect.Inflated(-14, 3);
                ScaleRect(rect, scale, 1);
                shape.Rect = ToRectF(rect);
                shape.Level = static_cast<float>(down);
                PaintAnyFrame(shape, sheet);
                sheet.DrawText(font, IntToStr(number), rect, tfCenter | tfVCenter, ToARGB(clWhite));
            }
        };
        for (int i = 0; i < 38; ++i) {
            const auto style = static_cast<TBtnFrameStyle>(i);
            const bool lit = style == FS_Pad || style == FS_Pad2Color || IsOutlineStyle(style);
            show(i, i,
                 {.Color = lit ? Accent : Face,
                  .Color2 = Face,
                  .Value = 0.8f,
                  .Corners = SameCorners(BC_Rounded_Light),
                  .Style = style});
            const auto corner = static_cast<TBtnCornerStyle>(i);
            const bool tall =
                corner == BC_Rounded_Full_V || corner == BC_Arrow_In_V || (corner >= BC_Arrow_Out_V && i % 2);
            // Slanting corners are set on two of the four places, with square ones between them,
            // since the shape comes from the contrast.
            const TBtnCorners slanted = {corner, BC_Square, corner, BC_Square};
            show(40 + i, i, {.Color = Face, .Corners = corner >= BC_Skew_H ? slanted : SameCorners(corner)}, tall);
            if (i <= bsOpaqueDoubleAlt)
                show(80 + i, i, {.Color = Face, .BorderStyleEx = BorderStyleToEx(static_cast<TQuickBorderStyle>(i))});
        }
        SavePicture(sheet, u"frames-" + IntToStr(scale) + u"x");
    }
}

} // namespace
} // namespace kestrin
