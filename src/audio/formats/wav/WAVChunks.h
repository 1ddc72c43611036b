#pragma once

// What the WAV reader and writer agree on.

#include <array>
#include <cstdint>
#include <string_view>

namespace kestrin::wav {

/// The purpose codes of "ltxt", by `TRegionKind`.
inline constexpr std::array<std::string_view, 8> RegionKindCodes{"loop", "rgn ", "beat", "dwnb",
                                                                 "trak", "indx", "wtsc", "none"};

// "smpl"
inline constexpr uint32_t AlternatingLoop = 1;
inline constexpr double PitchFractionPerCent = 0x1p32 / 100;

// "acid"
inline constexpr uint32_t OneShotFlag = 0x01, StretchFlag = 0x04, HighOctaveFlag = 0x10;

// "tlst"
inline constexpr int32_t MIDITrigger = 1;
inline constexpr uint8_t NoteOn = 0x90;

// "strc"
inline constexpr int32_t UserSlice = 0, DetectedSlice = 2;
inline constexpr int SliceEntrySize = 24;

} // namespace kestrin::wav
