#include "controls/keyboards/KbBmpList.h"

#include "controls/keyboards/MIDIKeyboard.h"

namespace kestrin {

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
    const TRect& source = layout.KeyRects[pitchClass];
    const TRect place = layout.KeyRect(key, offset, origin);
    const TPoint shift = target.Origin();
    HDC dc = target.GetDC();
    if (!dc) return;
    const int saved = SaveDC(dc);
    const TRect clip = target.GetClipRect().Moved(shift);
    IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
    if (!IsBlackKey(pitchClass)) {
        for (const int neighbour : {pitchClass - 1, pitchClass + 1}) {
            if (neighbour < 0 || neighbour > 10 || !IsBlackKey(neighbour)) continue;
            const TRect black = layout.KeyRect(key - pitchClass + neighbour, offset, origin).Moved(shift);
            ExcludeClipRect(dc, black.Left, black.Top, black.Right, black.Bottom);
        }
    }
    const TRect glyphPart = source.Moved(state * layout.CellWidth, 0);
    static_cast<const TDIB&>(Glyph()).DrawToDC(dc, place.Left + shift.X, place.Top + shift.Y, glyphPart);
    RestoreDC(dc, saved);
}

} // namespace kestrin
