/*
 * Lays out text for a memo field and checks where characters, rows, selection boxes and visible
 * blocks end up. Each test hands font, text and a frame to Update and then asks the layout in both
 * directions, from index to place and from point to index. Only the last test draws, comparing a
 * slice of the text with the whole of it.
 */
#include "controls/text/MemoLayout.h"
#include "graphics/bitmap/DIB.h"
#include "support/Ink.h"
#include "support/Test.h"

namespace kestrin {
namespace {

constexpr TARGB White{0xFFFFFFFF};

struct MemoLayout : testing::Test {
    TQuickFont Font;
    TMemoLayout Layout;

    MemoLayout() {
        Font.SetName(u"OpenSans-Regular");
        Font.SetHeight(14);
    }

    // Takes the row height from the font, so the font has to be set up first. The scroller's 17
    // pixels are only a reserve, taken from the text's width when the rows do not fit the height.
    TMemoFrame Frame(TTextFlags flags, int width = 200, int height = 100) const {
        return {.Client = {0, 0, width, height},
                .RowHeight = Font.GetLineSpacing(),
                .ScrollerWidth = 17,
                .Flags = tfLiteral | flags | tfKeepBlanks};
    }
};

// No Update has run here, so any index, even a negative one, must give the left margin of 4 and
// the top margin of 1.
TEST_F(MemoLayout, PlacesBeforeTheFirstLayoutLieAtTheMargins) {
    for (int index : {-1, 0, 5}) {
        const TMemoCharPos p = Layout.GetCharPos(index);
        EXPECT_EQ(p.Left, 4);
        EXPECT_EQ(p.Top, 1);
    }
    EXPECT_EQ(Layout.CharIndexAt(50, 50), 0);
}

TEST_F(MemoLayout, PointsFindThePlaceBetweenCharacters) {
    Layout.Update(Font, u"hello world\rsecond", Frame(tfWordWrap));
    const TMemoCharPos w = Layout.GetCharPos(6);
    // A few pixels below the row's top, so that the point lies clearly inside the row.
    const float firstRow = w.Top + 3;
    const float secondRow = Layout.GetCharPos(12).Top + 3;
    EXPECT_GT(secondRow, firstRow);
    // Left of a character's middle is before it, right of it after it.
    EXPECT_EQ(Layout.CharIndexAt(w.Left + 1, firstRow), 6);
    EXPECT_EQ(Layout.CharIndexAt(w.Right - 1, firstRow), 7);
    // Right of a line's end is before its break, and below the text is its end.
    EXPECT_EQ(Layout.CharIndexAt(190, firstRow), 11);
    EXPECT_EQ(Layout.CharIndexAt(190, 95), 18);
    EXPECT_EQ(Layout.CharIndexAt(0, secondRow), 12);
    EXPECT_EQ(Layout.CharIndexAt(0, -20), 0);
    // The caret after the last character stands at its right.
    EXPECT_EQ(Layout.GetCharPos(18).Left, Layout.GetCharPos(17).Right);
    // A width of -1 stands for no scrolling across, since wrapped text always keeps to the field.
    EXPECT_EQ(Layout.ContentSize().Width, -1);
}

TEST_F(MemoLayout, ASingleLineIgnoresHeightsAndScrollsOnlyAcross) {
    Layout.Update(Font, u"one two three four five six seven", Frame(tfVCenter, 80, 24));
    EXPECT_EQ(Layout.ContentSize().Height, -1);
    EXPECT_GT(Layout.ContentSize().Width, 80);
    const TMemoCharPos p = Layout.GetCharPos(4);
    EXPECT_EQ(p.Top, 1);
    // The height of 500 is far below the field, yet a single line has just one row to find.
    EXPECT_EQ(Layout.CharIndexAt(p.Left + 1, 500), 4);
    // Nothing is cut into blocks.
    EXPECT_EQ(Layout.GetVisibleText(Layout.Text(), 10, 11).Text, Layout.Text());
}

TEST_F(MemoLayout, WrappedTextThatDoesNotFitMakesRoomForTheScroller) {
    TString text;
    for (int i = 0; i < 30; ++i) text += u"word ";
    TMemoFrame frame = Frame(tfWordWrap, 200, 40);
    Layout.Update(Font, text, frame);
    EXPECT_EQ(Layout.Rect().Right, 200 - 4 - 17);
    EXPECT_GT(Layout.ContentSize().Height, 40);
    // Only the frame differs from the first call, with font and text unchanged. The second Update
    // must still lay the text out again and give the 17 pixels back.
    frame.Client.Bottom = 1000;
    Layout.Update(Font, text, frame);
    EXPECT_EQ(Layout.Rect().Right, 200 - 4);
}

TEST_F(MemoLayout, RightAlignedLinesStayInTheClient) {
    Layout.Update(Font, u"abc", Frame(tfRight | tfVCenter, 200, 24));
    EXPECT_NEAR(Layout.GetCharPos(3).Left, 196, 1);
    // Flush right, this line would begin left of the field and hide its start. It begins at the
    // left margin instead.
    Layout.Update(Font, u"a long line that is wider than the field", Frame(tfRight | tfVCenter, 60, 24));
    EXPECT_NEAR(Layout.GetCharPos(0).Left, 4, 1);
}

TEST_F(MemoLayout, SelectionBoxesRunAlongEachLine) {
    Layout.Update(Font, u"first line\rsecond line\rthird", Frame(tfWordWrap));
    // The range stops before index 17, so the second box ends at the right of character 16. The
    // first box reaches down to the next row's top, which leaves no gap between them.
    const auto boxes = Layout.RangeBoxes({6, 17}, 0, 100);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Left, Layout.GetCharPos(6).Left);
    EXPECT_EQ(boxes[0].Bottom, Layout.GetCharPos(11).Top);
    EXPECT_EQ(boxes[1].Left, Layout.GetCharPos(11).Left);
    EXPECT_EQ(boxes[1].Right, Layout.GetCharPos(16).Right);
    // Lines outside the heights are left out.
    EXPECT_EQ(Layout.RangeBoxes({0, 28}, 200, 300).size(), 0u);
}

// Drawing only the blocks on show, with the style codes in force there, gives the pixels of the whole text.
TEST_F(MemoLayout, VisibleBlocksDrawLikeTheWholeText) {
    TString text;
    for (int i = 0; i < 200; ++i) {
        text += u"line " + IntToStr(i) + u' ';
        if (i == 50) text += DimTextCode;
        text += u'\r';
    }
    const TMemoFrame frame = Frame(tfWordWrap, 200, 100);
    Layout.Update(Font, text, frame);
    const int scroll = 1500;
    const TRect view{0, scroll, 200, scroll + 100};
    const TTextSlice slice = Layout.GetVisibleText(Layout.Text(), view.Top, view.Bottom);
    EXPECT_LT(slice.Text.size(), 200u);
    EXPECT_EQ(slice.Text.front(), DimTextCode);

    TDIB whole(200, 100);
    TDIB part(200, 100);
    const TRect rect = Layout.Rect().Moved(0, -scroll);
    whole.DrawText(Font, Layout.Text(), rect, frame.Flags, White);
    // The slice starts at its own first block, so slice.Top moves it down to where that block lies
    // in the whole text.
    part.DrawText(Font, slice.Text, {rect.Left, rect.Top + slice.Top, rect.Right, rect.Bottom}, frame.Flags, White);
    // Two empty pictures would be equal too, so ink is required before they are compared.
    EXPECT_GT(InkArea(whole), 100);
    EXPECT_EQ(CountDifferences(whole, part), 0);
}

} // namespace
} // namespace kestrin
