/*
 * Maps scan codes to notes by their place in PianoKeys and sends them to the host. FHeld remembers
 * the key each pressed scan code started, so shifting the octave cannot leave a note hanging.
 */
#include "TypingKeyboard.h"

#include "base/Numbers.h"

namespace kestrin {

namespace {

constexpr int KeysPerOctave = 12;
constexpr int VelocityStep = 10;

/// Scan codes, a semitone apart.
constexpr uint8_t PianoKeys[] = {
    0x2C, 0x1F, 0x2D, 0x20, 0x2E, 0x2F, 0x22, 0x30, 0x23, 0x31, 0x24, 0x32, // Z S X D C V G B H N J M
    0x10, 0x03, 0x11, 0x04, 0x12, 0x13, 0x06, 0x14, 0x07, 0x15, 0x08, 0x16, // Q 2 W 3 E R 5 T 6 Y 7 U
    0x17, 0x0A, 0x18, 0x0B, 0x19,                                           // I 9 O 0 P
};

TString KeyCap(int scanCode) {
    wchar_t name[32] = {};
    GetKeyNameTextW(scanCode << 16, name, int(std::size(name)));
    return UpperCase(FromWide(name));
}

} // namespace

bool TTypingKeyboard::KeyDown(int scanCode) {
    const auto place = std::ranges::find(PianoKeys, scanCode);
    if (place == std::end(PianoKeys)) return false;
    const int key = FLowestKey + int(place - PianoKeys);
    // Auto-repeat sends further downs for a held key; emplace then inserts nothing and no second
    // note starts. Places above the highest key stay silent, but still count as piano keys.
    if (key <= HighestKey && FHeld.emplace(scanCode, key).second) FHost.NoteOn({key, FVelocity});
    return true;
}

bool TTypingKeyboard::KeyUp(int scanCode) {
    const auto held = FHeld.extract(scanCode);
    if (held) FHost.NoteOff(held.mapped());
    return bool(held);
}

void TTypingKeyboard::ReleaseAll() {
    while (!FHeld.empty()) KeyUp(FHeld.begin()->first);
}

void TTypingKeyboard::ShiftOctave(int octaves) {
    // The upper limit is 131 + 1 - 24 = 108, which leaves room for two full octaves. The five
    // places beyond them would then start at 132 and are silent.
    FLowestKey = Clamp(FLowestKey + octaves * KeysPerOctave, 0, HighestKey + 1 - 2 * KeysPerOctave);
}

void TTypingKeyboard::ShiftVelocity(int steps) {
    // Rounds to a multiple of ten before stepping, so the clamped ends lead back to round values:
    // 127 goes down to 120, and 1 goes up to 10.
    FVelocity = Clamp((Round(double(FVelocity) / VelocityStep) + steps) * VelocityStep, 1, HighestVelocity);
}

TString TTypingKeyboard::Description() const {
    return KeyCap(PianoKeys[0]) + u" = " + KeyName(FLowestKey) + u", " + KeyCap(PianoKeys[KeysPerOctave]) + u" = " +
           KeyName(FLowestKey + KeysPerOctave) + u", velocity " + IntToStr(FVelocity);
}

} // namespace kestrin
