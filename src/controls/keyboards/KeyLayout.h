// Where the keys of a piano strip lie, one octave cell repeated along it. Portable.
#pragma once

#include "base/Geometry.h"
#include "controls/core/Orientation.h"

#include <array>

namespace kestrin {

/// The geometry of one octave and the strip made of it. A horizontal strip runs left to right from x 0; a vertical one
/// runs up from its origin at y 0, so that its keys lie at negative y.
struct TKeyLayout {
    TTrackBarOrientation Orientation = trHorizontal;
    /// The octave cell: along a horizontal strip `CellWidth`, along a vertical one `CellHeight`; the other is the key
    /// length.
    int CellWidth = 0;
    int CellHeight = 0;
    /// Each pitch class inside the cell, in cell pixels.
    std::array<TRect, 12> KeyRects{};

    /// A bottom below 0 stands for the full key length. A vertical strip turns the rectangle, so that its vertical
    /// extent runs along the key and its keys go up from the cell's bottom.
    void SetKeyRect(int pitchClass, TRect rect);
    /// Twelve columns of one width.
    void SetUniformKeys(int width);
    /// White keys side by side, and the black ones (C#, D#, F#, G#, A#) at the lefts given.
    void SetKeyLayout(int whiteWidth, int blackWidth, int blackLength, const std::array<int, 5>& blackLefts);
    /// Black keys over the joints of the white ones, the outer pairs pushed apart by `spread`.
    void SetStandardKeys(int whiteWidth, int blackWidth, int blackLength, int inset, int spread);

    /// In the control's pixels, where the strip is scrolled by `offset` and the keys start at `origin` across it.
    TRect KeyRect(int key, int offset, int origin) const;
    /// The key under a point of the strip, -1 outside it, and a velocity 0..128 that grows along the key from its
    /// inner end. A point of the cell that no key covers is its C, at velocity 0.
    int KeyAtPoint(int x, int y, int& velocity) const;
    /// The cells k that meet the pixels `from` to `to` (exclusive) of a strip scrolled by `offset`, cell k lying at
    /// `k * OctaveSize() - offset` across a horizontal control and at `offset + k * OctaveSize()` down a vertical one;
    /// `first` above `last` when there is none.
    void VisibleOctaves(int from, int to, int offset, int& first, int& last) const;

    /// Along the strip.
    int OctaveSize() const { return Orientation == trHorizontal ? CellWidth : CellHeight; }
    int KeyLength() const { return Orientation == trHorizontal ? CellHeight : CellWidth; }
};

} // namespace kestrin
