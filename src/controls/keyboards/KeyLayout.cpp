#include "controls/keyboards/KeyLayout.h"

#include "base/Numbers.h"
#include "base/Text.h"

namespace kestrin {
namespace {

/// Black keys are tried first, since they lie over the white ones.
constexpr std::array<int, 12> HitOrder = {1, 3, 6, 8, 10, 0, 2, 4, 5, 7, 9, 11};

/// Floor division, for octaves left of or below the origin.
int FloorDiv(int a, int b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

} // namespace

void TKeyLayout::SetKeyRect(int pitchClass, TRect rect) {
    if (pitchClass < 0 || pitchClass >= 12) return;
    if (rect.Bottom < 0) rect.Bottom = KeyLength();
    if (Orientation == trVertical) rect = {rect.Top, CellHeight - rect.Right, rect.Bottom, CellHeight - rect.Left};
    KeyRects[pitchClass] = rect;
}

void TKeyLayout::SetUniformKeys(int width) {
    for (int i = 0; i < 12; ++i) SetKeyRect(i, {width * i, 0, width * (i + 1), -1});
}

void TKeyLayout::SetKeyLayout(int whiteWidth, int blackWidth, int blackLength, const std::array<int, 5>& blackLefts) {
    int x = 0;
    size_t black = 0;
    for (int i = 0; i < 12; ++i) {
        if (IsBlackKey(i)) {
            const int left = blackLefts[black++];
            SetKeyRect(i, {left, 0, left + blackWidth, blackLength});
        } else {
            SetKeyRect(i, {x, 0, x + whiteWidth, -1});
            x += whiteWidth;
        }
    }
}

void TKeyLayout::SetStandardKeys(int whiteWidth, int blackWidth, int blackLength, int inset, int spread) {
    const int shift = ((blackWidth + 3) >> 1) - inset;
    SetKeyLayout(whiteWidth, blackWidth, blackLength,
                 {whiteWidth - shift - spread, 2 * whiteWidth - shift + spread, 4 * whiteWidth - shift - spread,
                  5 * whiteWidth - shift, 6 * whiteWidth - shift + spread});
}

TRect TKeyLayout::KeyRect(int key, int offset, int origin) const {
    const int octave = FloorDiv(key, 12);
    const TRect& rect = KeyRects[PitchClass(key)];
    if (Orientation == trHorizontal) return rect.Moved(octave * CellWidth - offset, origin);
    return rect.Moved(origin, offset - (octave + 1) * CellHeight);
}

int TKeyLayout::KeyAtPoint(int x, int y, int& velocity) const {
    velocity = 0;
    if (CellWidth <= 0 || CellHeight <= 0) return -1;
    int octave = 0;
    TPoint point;
    if (Orientation == trHorizontal) {
        if (x < 0) return -1;
        octave = x / CellWidth;
        point = {x % CellWidth, Clamp(y, 0, CellHeight - 1)};
    } else {
        if (y >= 1) return -1;
        octave = -y / CellHeight;
        point = {Clamp(x, 0, CellWidth - 1), CellHeight - (-y % CellHeight) - 1};
    }
    for (const int pitchClass : HitOrder) {
        if (!KeyRects[pitchClass].Contains(point)) continue;
        const TRect& reference = KeyRects[IsBlackKey(pitchClass) ? 1 : 0];
        const int length = (Orientation == trHorizontal ? reference.Bottom : reference.Right) - 1;
        const int along = std::min(Orientation == trHorizontal ? point.Y : point.X, length);
        // A key one pixel long has no room for a range of velocities.
        velocity = length > 0 ? Clamp(along * 128 / length, 0, 128) : 0;
        return octave * 12 + pitchClass;
    }
    return octave * 12;
}

void TKeyLayout::VisibleOctaves(int from, int to, int offset, int& first, int& last) const {
    const int size = OctaveSize();
    first = 0;
    last = -1;
    if (size <= 0 || to <= from) return;
    const int start = Orientation == trHorizontal ? from + offset : from - offset;
    const int end = Orientation == trHorizontal ? to + offset : to - offset;
    first = FloorDiv(start, size);
    last = FloorDiv(end - 1, size);
}

} // namespace kestrin
