/*
 * Has the font place the characters of a text, then answers questions about carets, hits,
 * selections and visible lines from those stored places. Update comes first: it fixes the
 * rectangle, fills FCharPos through Place, derives the content size and ends with the block cache.
 * The lookups search FCharPos by bisection, so they rely on tops that do not decrease from one
 * character to the next. GetVisibleText works from the blocks instead, which hold a character
 * index and the style codes needed to start drawing there.
 */
#include "controls/text/MemoLayout.h"

#include "base/Numbers.h"

#include <algorithm>

namespace kestrin {

namespace {

/// An edge that no text reaches.
constexpr int Unbounded = 536870911;

} // namespace

void TMemoLayout::Update(const TQuickFont& font, TString text, const TMemoFrame& frame) {
    FFrame = frame;
    FText = std::move(text);
    // A text that already ends with a CR gets no second one, so a caller that wants an empty last
    // line must pass the closing CR itself.
    if (FText.empty() || FText.back() != u'\r') FText += u'\r';

    const TRect& client = frame.Client;
    const bool wraps = !frame.IsSingleLine() && frame.Wraps();
    const int left = client.Left + frame.Margin.X;
    // The least width counts the scroller in, so 32 pixels are left for text after the second pass
    // takes the scroller's width away. With a left edge of 4 and a scroller of 16 the right edge
    // is at least 52, and then 36.
    FRect = {left, client.Top + frame.Margin.Y,
             std::max(client.Right - frame.Margin.X, left + frame.ScrollerWidth + 32), Unbounded};
    if (!wraps) FRect = {FRect.Left, FRect.Top, Unbounded, client.Bottom - frame.Margin.Y};

    TRectD box = Place(font);
    int bottom = ContentBottom(box);
    if (wraps && bottom > client.Height() && frame.ScrollerWidth > 0) {
        // Too long to fit: make room for the scroller and wrap once more.
        FRect.Right = std::max(FRect.Right - frame.ScrollerWidth, FRect.Left + 32);
        box = Place(font);
        bottom = ContentBottom(box);
    }
    // Adding just under a half before rounding keeps a fraction of a pixel from being cut off:
    // 100.2 gives 101.
    FContentSize = {wraps ? -1 : Round(box.Right + 0.49999999999999994) + frame.Margin.X,
                    frame.IsSingleLine() ? -1 : bottom};
    BuildBlocks();
}

TRectD TMemoLayout::Place(const TQuickFont& font) {
    const TTextFlags flags = FFrame.Flags | tfLayoutBox;
    TRectD box{static_cast<double>(FRect.Left), static_cast<double>(FRect.Top), static_cast<double>(FRect.Right),
               static_cast<double>(FRect.Bottom)};
    const bool aligned = (FFrame.Flags & (tfRight | tfCenter)) != 0;
    if (aligned && !FFrame.Wraps()) {
        // Unwrapped lines are aligned in the client, or in the widest line when that is wider, so that they never
        // stand far outside it.
        TRectD natural = box;
        // This pass only measures. The alignment flags are off so that the right edge is that of
        // the text itself, and the places it writes are overwritten by the second pass.
        font.LayoutText(FText, FCharPos, natural, (flags & ~(tfRight | tfCenter)));
        const int right = std::max(FFrame.Client.Right - FFrame.Margin.X, CeilToInt(natural.Right));
        box.Right = right;
        // Painting draws into Rect with the same alignment, so it must share the edge that the
        // places were worked out with.
        FRect.Right = right;
    }
    font.LayoutText(FText, FCharPos, box, flags);
    return box;
}

int TMemoLayout::ContentBottom(const TRectD& box) const {
    // The last entry's top is the bottom of the text including the closing CR, which keeps a row
    // for a caret after a final line break.
    int bottom = Round(FCharPos.back().Top);
    if (!FFrame.RoomForCaret) bottom = std::min(bottom, Round(box.Bottom));
    return bottom + FFrame.Margin.Y;
}

void TMemoLayout::BuildBlocks() {
    FBlockCache.clear();
    if (FFrame.IsSingleLine()) return;
    // A block is four rows high; the minimum also keeps the divisions by it away from zero.
    const int blockHeight = std::max(4, 4 * FFrame.RowHeight);
    char16_t colorCode = 0;
    char16_t opacityCode = 0;
    for (size_t i = 0; i + 1 < FCharPos.size(); ++i) {
        // Only codes before the character count. One at the character itself is still in the slice
        // that starts there, so the prefix need not repeat it.
        if (i > 0) {
            const char16_t before = FText[i - 1];
            if (GetGlyphRangeKind(before) == grColorCode) colorCode = before;
            if (GetGlyphRangeKind(before) == grOpacityCode) opacityCode = before;
        }
        const int top = Round(FCharPos[i].Top) - FRect.Top;
        const int block = std::max(top, 0) / blockHeight;
        // Just the first character that reaches a new block gets past this. With rows of 20 a
        // block is 80 high, so a top of 165 belongs to block 2 and also fills block 1 if that is
        // still absent.
        if (block < static_cast<int>(FBlockCache.size())) continue;
        // A block starts at the first character of the first line that lies in it; a block without a line of
        // its own takes the next one's start.
        TString prefix;
        if (colorCode) prefix += colorCode;
        if (opacityCode) prefix += opacityCode;
        while (static_cast<int>(FBlockCache.size()) <= block)
            FBlockCache.push_back({.Top = top, .CharIndex = static_cast<int>(i), .Prefix = prefix});
    }
}

// Gives -1 for heights above the rectangle and for an empty cache, and the last block for heights
// below the text.
int TMemoLayout::BlockAt(double y) const {
    const int blockHeight = std::max(4, 4 * FFrame.RowHeight);
    const double block = std::floor((y - FRect.Top) / blockHeight);
    return static_cast<int>(std::clamp(block, -1.0, static_cast<double>(FBlockCache.size()) - 1));
}

// The closing entry is left out of the search but is the result when no line qualifies. FCharPos
// must not be empty.
int TMemoLayout::FirstBelow(float y) const {
    const auto last = FCharPos.end() - 1;
    return static_cast<int>(
        std::partition_point(FCharPos.begin(), last, [y](const TMemoCharPos& p) { return p.Top < y; }) -
        FCharPos.begin());
}

TMemoCharPos TMemoLayout::GetCharPos(int index) const {
    const float left = static_cast<float>(FFrame.Client.Left + FFrame.Margin.X);
    const float top = static_cast<float>(FFrame.Client.Top + FFrame.Margin.Y);
    TMemoCharPos result{left, left, top};
    const int count = static_cast<int>(FCharPos.size());
    index = std::max(index, 0);
    if (index < count - 1) {
        result = FCharPos[static_cast<size_t>(index)];
    } else if (count > 1) {
        // Past the end the caret stands at the right edge of the closing CR. For "ab" there are
        // four entries, so index 3 or more uses entry 2.
        result = FCharPos[static_cast<size_t>(count - 2)];
        result.Left = result.Right;
    }
    // The centred text has a top of its own, while the caret of a single line starts at the
    // margin.
    if (FFrame.IsSingleLine()) result.Top = top;
    return result;
}

int TMemoLayout::CharIndexAt(float x, float y) const {
    const int length = static_cast<int>(FText.size()) - 1; // Without the closing CR.
    if (FCharPos.empty() || length < 0) return 0;
    if (FFrame.IsSingleLine()) y = FCharPos.front().Top;
    // The last entry on the line at `y`: the line's break, or the end below the text.
    const int found = static_cast<int>(std::partition_point(FCharPos.begin(), FCharPos.end(),
                                                            [y](const TMemoCharPos& p) { return p.Top <= y; }) -
                                       FCharPos.begin()) -
                      1;
    if (found < 0) return 0;
    const float lineTop = FCharPos[static_cast<size_t>(found)].Top;
    int place = found;
    // Walks back from the line's end until the point lies right of a character's middle. For one
    // from 10 to 20, x = 16 stays behind it and x = 14 goes before it.
    while (place > 0) {
        const TMemoCharPos& before = FCharPos[static_cast<size_t>(place - 1)];
        if (before.Top < lineTop || x > (before.Left + before.Right) * 0.5f) break;
        --place;
    }
    // Below the text the search ends on the closing entry, one past the last valid place, and is
    // brought back here.
    return std::clamp(place, 0, length);
}

std::vector<TRectF> TMemoLayout::RangeBoxes(TTextRange range, int top, int bottom) const {
    std::vector<TRectF> boxes;
    const int count = static_cast<int>(FCharPos.size()) - 1;
    range.Start = std::clamp(range.Start, 0, count);
    range.End = std::clamp(range.End, 0, count);
    const float row = static_cast<float>(FFrame.RowHeight);
    // Skips lines that end well above the heights; the step back by one also takes in the last
    // character of the line before.
    int start = std::max(range.Start, FirstBelow(static_cast<float>(top) - row) - 1);
    while (start < range.End) {
        const TMemoCharPos first = GetCharPos(start);
        if (first.Top > static_cast<float>(bottom)) break;
        TRectF box{first.Left, first.Top, first.Right, first.Top + row};
        int next = start + 1;
        while (next < range.End) {
            const TMemoCharPos p = GetCharPos(next);
            if (p.Top > first.Top) break;
            box.Right = p.Right;
            ++next;
        }
        // Reaching down to the next line's top leaves no gap between boxes when lines are further
        // apart than a row.
        if (next < count && GetCharPos(next).Top > first.Top) box.Bottom = GetCharPos(next).Top;
        if (box.Right > box.Left) boxes.push_back(box);
        start = next;
    }
    return boxes;
}

TTextSlice TMemoLayout::GetVisibleText(const TString& painted, int top, int bottom) const {
    if (FBlockCache.empty() || painted.size() != FText.size()) return {painted, 0};
    const int row = FFrame.RowHeight;
    const int first = BlockAt(top - row);
    // One row more on either side covers glyphs that reach over their line. The end is the start
    // of the following block: with blocks of 80, a rectangle top of 1 and heights 200 to 300, it
    // runs from block 2 up to block 4.
    const int last = BlockAt(bottom + row) + 1;
    const size_t start = first < 0 ? 0 : static_cast<size_t>(FBlockCache[static_cast<size_t>(first)].CharIndex);
    const size_t end = last < static_cast<int>(FBlockCache.size())
                           ? static_cast<size_t>(FBlockCache[static_cast<size_t>(last)].CharIndex)
                           : painted.size();
    if (first < 0) return {painted.substr(0, end), 0};
    const TBlockCache& block = FBlockCache[static_cast<size_t>(first)];
    return {block.Prefix + painted.substr(start, std::max(end, start) - start), block.Top};
}

} // namespace kestrin
