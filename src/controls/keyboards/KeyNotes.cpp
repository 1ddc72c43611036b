#include "controls/keyboards/KeyNotes.h"

#include <algorithm>

namespace kestrin {

bool TKeyNotes::InRange(int key) const {
    return key >= std::min(MinKey, MaxKey) && key <= std::max(MinKey, MaxKey);
}

int TKeyNotes::ClampKey(int key) const {
    return std::min(MaxKey, std::max(MinKey, key));
}

bool TKeyNotes::IsPressed(int key) const {
    return std::ranges::any_of(FPressed, [key](const TPressedKey& pressed) { return pressed.Key == key; });
}

void TKeyNotes::AddPressed(int key) {
    if (!InRange(key)) return;
    const auto found = std::ranges::find(FPressed, key, &TPressedKey::Key);
    if (found != FPressed.end()) {
        ++found->Extra;
        return;
    }
    FPressed.push_back({key, 0});
    OnKeyChanged(key);
}

void TKeyNotes::RemovePressed(int key) {
    if (!InRange(key)) return;
    const auto found = std::ranges::find(FPressed, key, &TPressedKey::Key);
    if (found == FPressed.end()) return;
    if (found->Extra > 0) {
        --found->Extra;
        return;
    }
    FPressed.erase(found);
    OnKeyChanged(key);
}

void TKeyNotes::ReleaseAllKeys() {
    const std::vector<TPressedKey> pressed = std::move(FPressed);
    FPressed.clear();
    for (const TPressedKey& key : pressed) OnKeyChanged(key.Key);
}

void TKeyNotes::ReleaseAllNotes() {
    const std::vector<TPressedKey> pressed = std::move(FPressed);
    FPressed.clear();
    for (const TPressedKey& key : pressed) {
        OnKeyChanged(key.Key);
        for (int press = 0; press <= key.Extra; ++press) OnNoteOff(key.Key, NoteOffVelocity);
    }
}

void TKeyNotes::Release(int key) {
    if (key < 0) return;
    RemovePressed(key);
    OnNoteOff(key, NoteOffVelocity);
}

void TKeyNotes::NoteSwitch(int newNote, int velocity, TNotePair& pair) {
    const bool mono = Options.Has(kbMono);
    if (newNote >= 0 && !InRange(newNote)) newNote = -1;
    if (newNote == pair.Current) return;

    int old = pair.Current;
    if ((mono || !Options.Has(kbOffAfterOn)) && old >= 0) {
        if (newNote < 0 && mono && pair.Held >= 0) {
            Release(pair.Held);
            pair.Held = -1;
        }
        if (!mono || pair.Held >= 0)
            Release(old);
        else
            pair.Held = old; // The first note of a mono gesture keeps sounding.
        old = -1;
    }

    pair.Current = newNote;
    if (newNote < 0) {
        Release(pair.Held);
        pair.Held = -1;
    } else if (!mono || newNote != pair.Held) {
        AddPressed(newNote);
        OnNoteOn(newNote, velocity);
    } else {
        pair.Current = -2;
    }
    // With `kbOffAfterOn` the previous note ends only now.
    Release(old);
}

} // namespace kestrin
