// The keyboard that the program shows: shaded vector keys, sized from a few lengths, and a gutter with the layer,
// the middle note and the octave names.
#pragma once

#include "controls/keyboards/MIDIKeyboard.h"

namespace kestrin {

enum TQuickVectorMIDIKbStyle : uint8_t {
    Mkb_Classic, ///< Shaded piano keys with glossy black ones.
    Mkb_Modern,  ///< Flatter keys with light gradients.
    Mkb_Flat,    ///< Twelve equal columns an octave, drawn as `Mkb_Modern`.
};

/// Draws the keys as vectors; only horizontally.
class TKbDIBmpList_Vector : public TKbDIBmpList {
public:
    TKbDIBmpList_Vector(TComponent* owner, TQuickVectorMIDIKbStyle style);

    TQuickVectorMIDIKbStyle Style() const { return FStyle; }
    void SetStyle(TQuickVectorMIDIKbStyle style) { FStyle = style; }

    void DrawOctaves(TQuickMIDIKb_Visual& keyboard, int offset, int origin,
                     const std::vector<TPressedKey>& pressed) override;

private:
    TQuickVectorMIDIKbStyle FStyle;
};

/// Released, pressed and middle-note colours of one kind of key.
using TKeyColorRow = std::array<TColor, 3>;

///     keyboard->SetMaxKey(131);
///     keyboard->SetGutterSize(11);
///     keyboard->OnLayerChange = Method<&TSampleForm::LayerChanged>(this);
class TQuickVectorMIDIKb : public TQuickMIDIKbEx {
public:
    // These show after the next `UpdateLayout` or `UpdateColors`, which `Loaded` and a resize run.

    TQuickVectorMIDIKbStyle Style = Mkb_Classic;
    int WhiteWidth = 13;
    int BlackWidth = 8;
    int BlackSpread = 125; ///< Per mille of `BlackWidth`: how far the outer black keys move apart.
    int BlackAspect = 690; ///< Per mille of the key length.
    TColor PressedColor{0x2580FE};
    TColor MiddleColor{0xAAF07F};
    TColor BlackColor{0x31302F};

    explicit TQuickVectorMIDIKb(TComponent* owner);

    /// Its own list.
    TKbDIBmpList_Vector* VectorList() const { return FList; }
    void SetKbBmpList(TCustomKbDIBmpList* list) override;

    TColor WhiteColor() const { return FWhiteRow[0]; }
    void SetWhiteColor(TColor color);
    const TKeyColorRow& WhiteRow() const { return FWhiteRow; }
    const TKeyColorRow& BlackRow() const { return FBlackRow; }

    void UpdateColors();
    void UpdateLayout();
    /// Spans `MinKey`..`MaxKey`, and fills the height of a panel that holds it when anchored at top and bottom.
    void UpdateBounds();

    void Paint() override;
    void Loaded() override;
    void Resize() override;
    void ChangeScale(int m, int d) override;

private:
    void PaintVectorGutter(TDIB& bitmap) const;

    TKbDIBmpList_Vector* FList = nullptr; ///< Owned as a component.
    TKeyColorRow FWhiteRow{TColor{0xDAD3CF}, TColor{0xDAD3CF}, TColor{0xDAD3CF}};
    TKeyColorRow FBlackRow{TColor{0x31302F}, TColor{0x31302F}, TColor{0x31302F}};
    bool FUpdating = false;
};

} // namespace kestrin
