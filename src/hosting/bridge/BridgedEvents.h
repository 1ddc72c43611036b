#pragma once

// The event records of a processing block: those the host end writes for the loader's plug-in, and the loader's
// answers read back into MIDI output and parameter reports.

#include "base/Delegate.h"
#include "hosting/bridge/BridgeProtocol.h"

#include <span>

namespace kestrin::bridge {

TEventRecord MidiEvent(int32_t bus, int32_t offset, uint32_t message);
/// `flags`: only its bit 0 travels.
TEventRecord NoteEvent(TEventKind kind, int32_t bus, int32_t offset, int32_t noteId, float pitch, uint8_t velocity,
                       uint8_t channel, int32_t length, int32_t flags);
/// The pitch bend's five arguments as its record holds them: the first, the third (a byte), the fourth and the fifth.
TEventRecord PitchBendEvent(int32_t first, uint8_t third, int32_t fourth, int32_t fifth);
TEventRecord BendRangeEvent(int32_t semitones);

struct TOutputEventSink {
    TDelegate<void(uint32_t message, bool flag)> SendMidiOut;
    TDelegate<void(int32_t index, float value)> ParamChanged;
};

/// Reads the loader's events of a checked block (`CheckBlock`) in order. A note comes out as a MIDI message whose top
/// byte continues what the MIDI event before it said. Answers how many were read.
int32_t ReadOutputEvents(std::span<const std::byte> block, const TBlockView& view, const TOutputEventSink& sink);

} // namespace kestrin::bridge
