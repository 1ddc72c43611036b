#include "controls/keyboards/KbBmpList.h"

#include "controls/keyboards/MIDIKeyboard.h"

namespace kestrin {
namespace {

/// Adds the parts of `rect` outside `hole`.
void SubtractRect(const TRect& rect, const TRect& hole, std::vector<TRect>& pieces) {
    if (!rect.Intersects(hole)) {
        pieces.push_back(rect);
        return;
    }
    const TRect middle{rect.Left, std::max(rect.Top, hole.Top), rect.Right, std::min(rect.Bottom, hole.Bottom)};
    const TRect parts[] = {
        {rect.Left, rect.Top, rect.Right, middle.Top},
        {rect.Left, middle.Bottom, rect.Right, rect.Bottom},
        {rect.Left, middle.Top, std::max(rect.Left, hole.Left), middle.Bottom},
        {std::min(rect.Right, hole.Right), middle.Top, rect.Right, middle.Bottom},
    };
    for (const TRect& part : parts)
        if (!part.IsEmpty()) pieces.push_back(part);
}

} // namespace

const TKeyLayout& TKbDIBmpList::Layout() const {
    FLayout.Orientation = Orientation();
    FLayout.CellWidth = DefaultWidth();
    FLayout.CellHeight = DefaultHeight();
    return FLayout;
}

void TKbDIBmpList::SetKeyRect(int pitchClass, const TRect& rect) {
    Layout();
    FLayout.SetKeyRect(pitchClass, rect);
}

void TKbDIBmpList::SetUniformKeys(int width) {
    Layout();
    FLayout.SetUniformKeys(width);
}

void TKbDIBmpList::SetStandardKeys(int whiteWidth, int blackWidth, int blackLength, int inset, int spread) {
    Layout();
    FLayout.SetStandardKeys(whiteWidth, blackWidth, blackLength, inset, spread);
}

void TKbDIBmpList::SetKeyLayout(int whiteWidth, int blackWidth, int blackLength, const std::array<int, 5>& blackLefts) {
    Layout();
    FLayout.SetKeyLayout(whiteWidth, blackWidth, blackLength, blackLefts);
}

void TKbDIBmpList::ScaleKeyRects(int m, int d) {
    if (d == 0) return;
    const auto scale = [m, d](int value) { return static_cast<int>(int64_t{value} * m / d); };
    for (TRect& rect : FLayout.KeyRects)
        rect = {scale(rect.Left), scale(rect.Top), scale(rect.Right), scale(rect.Bottom)};
}

TRect TKbDIBmpList::GetKeyRect(int key, int offset, int origin) const {
    return Layout().KeyRect(key, offset, origin);
}

int TKbDIBmpList::KeyAtPoint(int x, int y, int& velocity) const {
    return Layout().KeyAtPoint(x, y, velocity);
}

void TKbDIBmpList::DrawOctaves(TQuickMIDIKb_Visual& keyboard, int offset, int origin,
                               const std::vector<TPressedKey>& pressed) {
    TDIB* target = keyboard.DIB();
    const TKeyLayout& layout = Layout();
    if (!target || Glyph().Empty() || layout.OctaveSize() <= 0) return;
    const TRect clip = target->GetClipRect();
    const bool horizontal = layout.Orientation == trHorizontal;
    int first = 0, last = -1;
    if (horizontal)
        layout.VisibleOctaves(clip.Left, clip.Right, offset, first, last);
    else
        layout.VisibleOctaves(clip.Top, clip.Bottom, offset, first, last);
    const TRect cell{0, 0, layout.CellWidth, layout.CellHeight};
    for (int k = first; k <= last; ++k) {
        if (horizontal)
            Glyph().CopyRectTo(*target, k * layout.CellWidth - offset, origin, cell);
        else
            Glyph().CopyRectTo(*target, origin, offset + k * layout.CellHeight, cell);
    }
    for (const TPressedKey& key : pressed) DrawKey(*target, key.Key, offset, origin, 1);
}

void TKbDIBmpList::DrawKey(TDIB& target, int key, int offset, int origin, int state) const {
    const TKeyLayout& layout = Layout();
    const int pitchClass = PitchClass(key);
    const TRect place = layout.KeyRect(key, offset, origin);
    const TPoint toGlyph{layout.KeyRects[pitchClass].Left + state * layout.CellWidth - place.Left,
                         layout.KeyRects[pitchClass].Top - place.Top};
    std::vector<TRect> pieces{place};
    if (!IsBlackKey(pitchClass)) {
        // A white key is drawn around the black keys beside it, which lie over it.
        for (const int neighbour : {pitchClass - 1, pitchClass + 1}) {
            if (neighbour < 0 || neighbour > 10 || !IsBlackKey(neighbour)) continue;
            const TRect black = layout.KeyRect(key - pitchClass + neighbour, offset, origin);
            std::vector<TRect> rest;
            for (const TRect& piece : pieces) SubtractRect(piece, black, rest);
            pieces = std::move(rest);
        }
    }
    for (const TRect& piece : pieces) Glyph().CopyRectTo(target, piece.Left, piece.Top, piece.Moved(toGlyph));
}

} // namespace kestrin
