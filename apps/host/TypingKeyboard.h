#pragma once

#include "Host.h"

#include <map>

namespace kestrin {

/// Plays notes from the computer keyboard: the two lower rows of letters are one octave of a piano, and the two rows
/// above them the next. It goes by the keys' places, so it works in every layout.
class TTypingKeyboard {
public:
    explicit TTypingKeyboard(THost& host) : FHost(host) {}

    /// False for a key that plays no note.
    bool KeyDown(int scanCode);
    /// False for a key that was not playing.
    bool KeyUp(int scanCode);
    void ReleaseAll();

    void ShiftOctave(int octaves);
    void ShiftVelocity(int steps);
    /// Such as "Z = C4, Q = C5, velocity 100".
    TString Description() const;

private:
    THost& FHost;
    int FLowestKey = 48;
    int FVelocity = DefaultVelocity;
    std::map<int, int> FHeld; ///< The key that each scan code plays, since the octave may change before it comes up.
};

} // namespace kestrin
