// Piano strips that show keys, play notes with the mouse and fingers, and mark a key range and a middle note.
#pragma once

#include "controls/core/QuickGraphicControl.h"
#include "controls/keyboards/KbBmpList.h"

namespace kestrin {

enum TQuickMIDIKbFlag { MKb_OffAfterOn };
using TQuickMIDIKbFlags = TFlags<TQuickMIDIKbFlag, uint8_t>;

using TKbNoteEvent = TDelegate<void(TObject* sender, int note, int velocity)>;
using TKbLayerEvent = TNotifyEvent;

/// The keys of a list and the ones pressed. Key 0 is the first C; `MinKey` starts at the control's left edge, or ends
/// at its bottom edge when the list is vertical.
class TQuickMIDIKb_Visual : public TQuickGraphicControl {
public:
    /// Without effect.
    TQuickMIDIKbFlags Flags;

    explicit TQuickMIDIKb_Visual(TComponent* owner);

    /// Not owned; a freed list leaves the keyboard without one.
    TCustomKbDIBmpList* KbBmpList() const { return FKbBmpList.Get(); }
    virtual void SetKbBmpList(TCustomKbDIBmpList* list);

    int MinKey() const { return FNotes.MinKey; }
    /// Scrolls the strip so that the key starts at the edge.
    void SetMinKey(int key);
    /// The highest key that plays.
    int MaxKey() const { return FNotes.MaxKey; }
    void SetMaxKey(int key) { FNotes.MaxKey = key; }
    /// The strip's position: along a horizontal strip its x at the control's left edge, along a vertical one the
    /// control's y of the strip's origin.
    int Offset() const { return FOffset; }
    void SetOffset(int offset);
    /// The band before the keys: above a horizontal strip, left of a vertical one.
    int GutterSize() const { return FGutterSize; }
    void SetGutterSize(int size);

    /// In the control's coordinates.
    TRect GetKeyRect(int key) const;
    /// The key under a point of the control, clamped into `MinKey`..`MaxKey`.
    int KeyAtPoint(int x, int y, int& velocity) const;
    int ClampKey(int key) const { return FNotes.ClampKey(key); }
    void InvalidateKey(int key);

    const std::vector<TPressedKey>& PressedKeys() const { return FNotes.Pressed(); }
    void AddPressed(int key) { FNotes.AddPressed(key); }
    void RemovePressed(int key) { FNotes.RemovePressed(key); }
    bool IsPressed(int key) const { return FNotes.IsPressed(key); }
    /// Draws every key released, without a note event.
    void ReleaseAllKeys() { FNotes.ReleaseAllKeys(); }

    void Paint() override;
    void ChangeScale(int m, int d) override;

protected:
    /// Whether the list says the strip runs across.
    bool IsHorizontal() const { return !KbBmpList() || KbBmpList()->Orientation() == trHorizontal; }

    TKeyNotes FNotes;
    int FOffset = 0;
    int FGutterSize = 0;
    int FLastVelocity = -1; ///< Kept for a slide; -1 for none.

private:
    TWeak<TCustomKbDIBmpList> FKbBmpList;
};

/// Plays: slides of the mouse, latched keys, fingers, and the mono hand-over. Each note that begins also ends.
class TQuickMIDIKb : public TQuickMIDIKb_Visual {
public:
    TKbNoteEvent OnNoteOn;
    /// Velocity 64.
    TKbNoteEvent OnNoteOff;

    explicit TQuickMIDIKb(TComponent* owner);

    TMIDIKbOptions Options() const { return FNotes.Options; }
    void SetOptions(TMIDIKbOptions options) { FNotes.Options = options; }

    /// Moves a pointer's notes to `note`, -1 for none.
    void NoteSwitch(int note, int velocity, TNotePair& pair) { FNotes.NoteSwitch(note, velocity, pair); }
    /// Ends every sounding note with its note-off.
    void ReleaseAllNotes();
    /// Asks a panel that holds the keyboard to show the key.
    void ScrollKeyIntoView(int key);

    /// 0 idle, 30 sliding, 31 a slide that plays no more, 20 a layer drag.
    int SlideState() const { return FSlideState; }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoTouch() override;
    void Dispatch(TMessage& message) override;

protected:
    static constexpr int SlideIdle = 0;
    static constexpr int SlideLayer = 20;
    static constexpr int Sliding = 30;
    static constexpr int SlideFrozen = 31;

    void BeforeDestruction() override;

    TNotePair FMouse;
    int FSlideState = SlideIdle;
};

/// Adds the gutter, where the layer (a key range) and the middle note are marked and edited. The layer 0..256 is none.
class TQuickMIDIKbEx : public TQuickMIDIKb {
public:
    TKbLayerEvent OnLayerChange;

    explicit TQuickMIDIKbEx(TComponent* owner);

    int LayerMinKey() const { return FLayerMinKey; }
    int LayerMaxKey() const { return FLayerMaxKey; }
    int MiddleNote() const { return FMiddleNote; }
    void SetMiddleNote(int key);
    /// 0 the low end, 1 the high one. A layer that covers `MinKey`..`MaxKey` becomes none.
    void SetLayerKey(int end, int key);
    void ResetLayer();
    bool IsLayerRestricted() const { return MinKey() < FLayerMinKey || FLayerMaxKey < MaxKey(); }
    bool IsInLayer(int key) const { return key >= FLayerMinKey && key <= FLayerMaxKey; }
    bool IsMiddleNote(int key) const { return key == FMiddleNote && Options().Has(kbUseMiddleNote); }
    /// Fires `OnLayerChange`; the setters do not.
    void DoLayerChange();

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint() override;

protected:
    /// The key at the top of the keys under a point, so that black keys win.
    int LayerKeyAt(int x) const;
    void PaintGutter(TDIB& bitmap) const;

    int FLayerAnchor = 0;
    int FLastLayerKey = -1;
    int FLayerMinKey = 0;
    int FLayerMaxKey = 256;
    int FMiddleNote = 60;
};

} // namespace kestrin
