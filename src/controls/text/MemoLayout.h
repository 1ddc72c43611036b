// Where the characters of a text field stand. Portable.
#pragma once

#include "controls/text/MemoModel.h"
#include "graphics/text/QuickFont.h"

namespace kestrin {

using TMemoCharPos = TQFCharPos;

/// The room that a text is laid out in.
struct TMemoFrame {
    TRect Client;
    TPoint Margin{4, 1};
    int RowHeight = 1;
    int ScrollerWidth = 0; ///< Wrapped text that is too long leaves this free at its right.
    TTextFlags Flags = tfLiteral;
    bool RoomForCaret = true; ///< Otherwise the content ends with the text's own box.

    bool IsSingleLine() const { return (Flags & tfVerticalMask) != 0; }
    bool Wraps() const { return (Flags & tfWrapMask) != 0; }
};

/// A stretch of the text that can be drawn by itself.
struct TTextSlice {
    TString Text;
    int Top = 0; ///< Of its first line, from the top of the layout rectangle.
};

/// The places of all characters, worked out once for each change. What painting asks costs as much as the rows on
/// show, however long the text is. Coordinates are those of the content, which scrolling does not change.
class TMemoLayout {
public:
    /// Lays out `text`, which ends with a CR: the place of the caret after the last character.
    void Update(const TQuickFont& font, TString text, const TMemoFrame& frame);

    const TString& Text() const { return FText; }
    const TRect& Rect() const { return FRect; }
    /// With the margins; -1 for a direction that does not scroll.
    TSize ContentSize() const { return FContentSize; }

    TMemoCharPos GetCharPos(int index) const;
    /// The place between characters that is nearest to a point.
    int CharIndexAt(float x, float y) const;
    /// One box for each line of the range that lies between two heights.
    std::vector<TRectF> RangeBoxes(TTextRange range, int top, int bottom) const;
    /// The lines of `painted` that cover the heights. That is `Text`, or the same with its characters replaced one for
    /// one; a text of another length is given back whole.
    TTextSlice GetVisibleText(const TString& painted, int top, int bottom) const;

private:
    /// Where drawing can start, every few rows.
    struct TBlockCache {
        int Top = 0;
        int CharIndex = 0;
        TString Prefix; ///< The style codes in force there.
    };

    TRectD Place(const TQuickFont& font);
    int ContentBottom(const TRectD& box) const;
    void BuildBlocks();
    int BlockAt(double y) const;
    /// The first character of the first line whose top lies below `y`.
    int FirstBelow(float y) const;

    TMemoFrame FFrame;
    TString FText;
    TRect FRect;
    TSize FContentSize{-1, -1};
    std::vector<TMemoCharPos> FCharPos; ///< One more than there are characters; the last has the text's bottom.
    std::vector<TBlockCache> FBlockCache;
};

} // namespace kestrin
