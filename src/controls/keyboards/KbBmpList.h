// The lists that draw and hit-test the keys of piano strips, one octave repeated along the strip.
#pragma once

#include "controls/keyboards/KeyLayout.h"
#include "controls/keyboards/KeyNotes.h"
#include "graphics/bitmap/DIBmp.h"

namespace kestrin {

class TQuickMIDIKb_Visual;

/// A keyboard's geometry and look, which several keyboards may share. `DefaultWidth` and `DefaultHeight` are the
/// octave cell; in a horizontal list it is `DefaultWidth` wide, in a vertical one `DefaultHeight` high.
class TCustomKbDIBmpList : public TDIBmpList {
public:
    using TDIBmpList::TDIBmpList;

    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation orientation) { FOrientation = orientation; }

    /// Draws the keys of the keyboard's visible area into its bitmap; `origin` is where the keys begin across the
    /// strip, after the gutter.
    virtual void DrawOctaves(TQuickMIDIKb_Visual& keyboard, int offset, int origin,
                             const std::vector<TPressedKey>& pressed) = 0;
    /// In the keyboard's coordinates.
    virtual TRect GetKeyRect(int key, int offset, int origin) const = 0;
    /// The key under a point of the strip, -1 outside it, with a velocity 0..128 along the key.
    virtual int KeyAtPoint(int x, int y, int& velocity) const = 0;

private:
    TTrackBarOrientation FOrientation = trHorizontal;
};

/// Keys that are copied from a glyph: released octaves at x 0 and pressed ones at x `DefaultWidth`.
class TKbDIBmpList : public TCustomKbDIBmpList {
public:
    using TCustomKbDIBmpList::TCustomKbDIBmpList;

    /// In cell pixels; see `TKeyLayout`.
    const std::array<TRect, 12>& KeyRects() const { return FLayout.KeyRects; }
    void SetKeyRect(int pitchClass, const TRect& rect);
    void SetUniformKeys(int width);
    void SetStandardKeys(int whiteWidth, int blackWidth, int blackLength, int inset, int spread);
    void SetKeyLayout(int whiteWidth, int blackWidth, int blackLength, const std::array<int, 5>& blackLefts);
    /// Each coordinate of each key times `m` / `d`, for a new resolution.
    void ScaleKeyRects(int m, int d);

    void DrawOctaves(TQuickMIDIKb_Visual& keyboard, int offset, int origin,
                     const std::vector<TPressedKey>& pressed) override;
    TRect GetKeyRect(int key, int offset, int origin) const override;
    int KeyAtPoint(int x, int y, int& velocity) const override;

    /// One key in state 0 (released) or 1 (pressed) into the bitmap, never over the black keys beside a white one.
    void DrawKey(TDIB& target, int key, int offset, int origin, int state) const;

protected:
    /// The layout with this list's cell and orientation.
    const TKeyLayout& Layout() const;

private:
    mutable TKeyLayout FLayout;
};

} // namespace kestrin
