// The notes that a piano strip plays: its pressed keys, and how a gesture switches from one note to the next.
// Portable.
#pragma once

#include "base/Delegate.h"
#include "base/Flags.h"

#include <cstdint>
#include <vector>

namespace kestrin {

enum TMIDIKbOption {
    kbUseLayer,       ///< Alt-click, Ctrl-click or a click in the gutter edits the layer.
    kbUseMiddleNote,  ///< The right or the middle button sets the middle note, which is drawn marked.
    kbStayDown,       ///< Clicks latch keys on and off.
    kbMono,           ///< The first key of a gesture keeps sounding under the one now played.
    kbOffAfterOn,     ///< Without `kbMono`: a slide's previous note ends only once the next one has begun.
    kbSlideVel,       ///< Each key that a slide reaches takes the velocity of its position.
    kbNoSlideNote,    ///< A slide plays only its first key.
    kbNoVel,          ///< Slides and touches play at velocity 100.
    kbWhiteNoteLabel, ///< Note names on the white keys.
    kbSeparators,     ///< Lines between the white keys of the layer.
};
using TMIDIKbOptions = TFlags<TMIDIKbOption, uint16_t>;

/// The velocity that a released note carries.
inline constexpr int NoteOffVelocity = 64;

/// A pressed key, and how many more times it is pressed.
struct TPressedKey {
    int Key = 0;
    int Extra = 0;
};

/// One pointer's notes: the one it plays and the one a mono gesture holds; -1 for none, and -2 while it is back on
/// the held note.
struct TNotePair {
    int Current = -1;
    int Held = -1;
};

using TKeyNoteEvent = TDelegate<void(int key, int velocity)>;
using TKeyChangeEvent = TDelegate<void(int key)>;

/// Main thread only, as the control that holds it.
class TKeyNotes {
public:
    TKeyNoteEvent OnNoteOn;
    TKeyNoteEvent OnNoteOff;
    /// A key is to be drawn anew.
    TKeyChangeEvent OnKeyChanged;

    int MinKey = 0;
    int MaxKey = 127;
    TMIDIKbOptions Options;

    /// Between the two limits, in whichever order they are.
    bool InRange(int key) const;
    /// Clamps into `MinKey`..`MaxKey`, `MaxKey` winning when the two are crossed.
    int ClampKey(int key) const;

    const std::vector<TPressedKey>& Pressed() const { return FPressed; }
    bool IsPressed(int key) const;
    /// A key pressed again only counts one more press.
    void AddPressed(int key);
    void RemovePressed(int key);
    /// Empties the list without a note event.
    void ReleaseAllKeys();
    /// Ends every pressed key's note, so that each note that began also ends.
    void ReleaseAllNotes();

    /// Moves a pointer from its note to `newNote` (-1 for none), with the note events that this takes.
    void NoteSwitch(int newNote, int velocity, TNotePair& pair);

private:
    void Release(int key);

    std::vector<TPressedKey> FPressed;
};

} // namespace kestrin
