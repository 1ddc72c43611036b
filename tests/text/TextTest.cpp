/*
 * Checks measuring, layout and drawing of text by the ink it leaves. The fixture holds a font of
 * height 11 and a transparent bitmap; InkOf wipes the bitmap, draws into a box and returns the
 * bounds of what was drawn, and WidthOf measures without drawing. Its default flag is tfLiteral,
 * so tests of the ampersand pass tfLeft instead. Tests that draw several times on one bitmap call
 * the drawing methods directly.
 */
#include "graphics/text/QuickFont.h"
#include "support/Ink.h"
#include "support/Test.h"

namespace kestrin {
namespace {

constexpr TARGB White{0xFFFFFFFF};

struct Text : testing::Test {
    TQuickFont Font;
    TDIB Bitmap{200, 100};

    Text() {
        Font.SetName(u"OpenSans-Regular");
        Font.SetHeight(11);
    }

    TRect InkOf(const TString& text, TTextFlags flags = tfLiteral, const TRect& box = {20, 20, 120, 61}) {
        // Ink of an earlier call would widen the bounds, so the bitmap is emptied first.
        Bitmap.FillRect(Bitmap.StoreRect(), TARGB{});
        Bitmap.DrawText(Font, text, box, flags, White);
        return InkBounds(Bitmap);
    }
    double WidthOf(const TString& text, TTextFlags flags = tfLiteral) { return Font.MeasureTextF(text, flags).Width; }
};

TEST_F(Text, MetricsAreThoseOfTheFace) {
    EXPECT_NEAR(Font.GetTextHeight(), 7.85, 0.01);
    EXPECT_NEAR(Font.GetLineHeight(), 14.98, 0.01);
    EXPECT_EQ(Font.GetRowHeight(1), 21);
    // Four letters of 1511 units, with 2048 to the em, make 32.46 at height 11.
    EXPECT_NEAR(WidthOf(u"HHHH"), 4 * 11 * 1511 / 2048.0, 0.01);
}

TEST_F(Text, AlignmentPutsTheInkInItsPlace) {
    const TRect topLeft = InkOf(u"HEH");
    EXPECT_NEAR(topLeft.Left, 21, 1);
    // The baseline lies 12 under the top of the box. With tfBaseLine it lies on the top itself, so
    // the same letters end at 20.
    EXPECT_EQ(topLeft.Bottom, 20 + 12);
    EXPECT_EQ(InkOf(u"HEH", tfBaseLine).Bottom, 20);
    EXPECT_NEAR(InkOf(u"HEH", tfRight).Right, 119, 1);
    for (const TTextFlags middle : {tfVCenterCapitals, tfVCenterGlyph}) {
        const TRect ink = InkOf(u"HEH", tfCenter | middle);
        // Both edges are summed to avoid halves: the box runs from 20 to 120 and from 20 to 61,
        // which gives 140 and 81.
        EXPECT_NEAR(ink.Left + ink.Right, 140, 1);
        EXPECT_NEAR(ink.Top + ink.Bottom, 81, 1);
    }
}

TEST_F(Text, LongTextIsElidedWrappedOrClipped) {
    const TString text = u"The quick brown fox jumps over the lazy dog";
    // Without a fitting flag the text runs past the box, which ends at 120, nearly to the edge of
    // the bitmap.
    EXPECT_GT(InkOf(text).Right, 190);
    for (const TTextFlags fit : {tfEndEllipsis, tfStartEllipsis, tfMiddleEllipsis, tfClip, tfWordWrap, tfCharWrap}) {
        const TRect ink = InkOf(text, fit);
        EXPECT_NEAR(ink.Right, 113, 8) << fit;
        // A line is about 15 high, so ink taller than 30 means more than two lines, and only the
        // wrapping flags may give that.
        EXPECT_EQ(ink.Height() > 30, (fit & tfWrapMask) != 0) << fit;
    }
}

TEST_F(Text, CodesAndAcceleratorsHaveNoWidth) {
    EXPECT_EQ(WidthOf(u"12\uE5A0ms"), WidthOf(u"12ms"));
    // A single ampersand marks the next letter and a double one stands for itself. The mark is a
    // line under the letter, so the ink reaches lower.
    EXPECT_EQ(WidthOf(u"&Open &&", tfLeft), WidthOf(u"Open &"));
    EXPECT_GT(InkOf(u"&H", tfLeft).Bottom, InkOf(u"H").Bottom);
    EXPECT_GT(WidthOf(u"a ", tfKeepBlanks), WidthOf(u"a "));
    // U+2000 is half an em wide, and half of 11 is 5.5.
    EXPECT_NEAR(WidthOf(u"H\u2000H") - WidthOf(u"HH"), 5.5, 0.01);

    InkOf(u"ms");
    const double full = InkArea(Bitmap);
    InkOf(u"\uE5A0ms");
    // The code scales the opacity of the letters after it to 0xA0 of 255, about 0.63 of the full
    // ink.
    EXPECT_NEAR(InkArea(Bitmap) / full, 0xA0 / 255.0, 0.02);
}

TEST_F(Text, PositionsCoverEveryUnit) {
    std::vector<TQFCharPos> positions;
    TRectD box{10, 0, 500, 100};
    Font.LayoutText(u"a\U0001F3B9\r\nb", positions, box, tfLayoutBox);
    // The note takes two UTF-16 units, so there are 6 units, and a last entry stands for the end
    // of the text.
    ASSERT_EQ(positions.size(), 7u);
    EXPECT_EQ(positions[0].Left, 10);
    EXPECT_EQ(positions[1].Left, positions[0].Right);
    // The second half of the surrogate pair has no width of its own.
    EXPECT_EQ(positions[2].Left, positions[2].Right);
    EXPECT_EQ(positions[5].Left, 10);
    EXPECT_EQ(positions[5].Top, 15);
    // The text after the line break starts again at the left of the box, one line of 15 lower. The
    // end entry lies below that line.
    EXPECT_EQ(positions[6].Top, 30);
}

TEST_F(Text, TheClipAndTheOriginMoveNothing) {
    const TRect box{20, 20, 120, 60};
    const TRect bounds = Bitmap.DrawText(Font, u"Velocity", box, tfCenter | tfInkBox, TARGB{0xFFFF0000});
    EXPECT_TRUE(bounds.Inflated(1).Encloses(InkBounds(Bitmap)));

    TDIB pieces(200, 100);
    pieces.MoveOrigin(7, 3);
    // The two clips meet at x = 60, so each pass draws a part of the word. Together they must give
    // the same pixels as one draw, with no seam.
    for (const TRect piece : {TRect{-50, -50, 60, 500}, TRect{60, -50, 500, 500}}) {
        pieces.SetClipRect(piece);
        const TRect moved =
            pieces.DrawText(Font, u"Velocity", box.Moved(-7, -3), tfCenter | tfInkBox, TARGB{0xFFFF0000});
        // The returned box is that of the whole word, even when the clip hides a part of it.
        EXPECT_EQ(moved.Moved(7, 3), bounds);
    }
    pieces.MoveOrigin(-7, -3);
    EXPECT_EQ(CountDifferences(Bitmap, pieces), 0);
    for (int x = bounds.Left; x < bounds.Right; ++x) {
        const TARGB pixel = Bitmap.GetPixel(x, bounds.Center().Y);
        // Colours are premultiplied: pure red at the edge of a letter has as much red as alpha.
        EXPECT_EQ(pixel, TARGB::FromRGB(pixel.A(), 0, 0, pixel.A()));
    }
    // This box starts at 300, beyond the bitmap's width of 200.
    EXPECT_EQ(Bitmap.DrawText(Font, u"x", {300, 0, 400, 20}, tfClip | tfLayoutBox, White), TRect{});
}

TEST_F(Text, MissingFilesAndCharactersFallBack) {
    const double width = WidthOf(u"Zone");
    Font.SetName(u"No such f\u00F6nt");
    // An unknown font measures like the one set before, so it falls back to the same face.
    EXPECT_EQ(WidthOf(u"Zone"), width);
    Font.SetName(u"P_OVGlyphs");
    EXPECT_FALSE(InkOf(u"\u0416").IsEmpty());
}

TEST_F(Text, WildSettingsStayInsideTheClip) {
    const TRect clip{30, 20, 90, 40};
    Bitmap.SetClipRect(clip);
    // The last value is an ordinary one, so text is also drawn after the wild ones.
    for (const float value : {0.0f, -1e9f, 1e9f, NAN, INFINITY, 3.0f}) {
        Font.SetWeight(value);
        Font.SetItalic(value);
        Font.SetAspect(value);
        Font.XSpacing = Font.YSpacing = value;
        for (const TQFFilter filter : {QFF_Default, QFF_Blur, QFF_StrongShadow, QFF_OutGlow}) {
            Font.SetFilter(filter);
            // The text holds a lone surrogate on purpose. The letter g isn't a hex digit, so it
            // ends the escape.
            Bitmap.DrawTextF(Font, u"&A \xD800g\nW", {25, 15, value, value}, tfWordWrap | tfJustify | tfMiddleEllipsis,
                             White);
        }
    }
    EXPECT_TRUE(clip.Encloses(InkBounds(Bitmap)));
}

} // namespace
} // namespace kestrin
