#pragma once

#include "base/Stream.h"

#include <variant>

namespace kestrin {

struct TChannelEvent {
    static constexpr uint8_t NoteOff = 0x80, NoteOn = 0x90;

    uint8_t Status = 0; ///< The high nibble of the status byte, but all of a real-time byte inside another message.
    uint8_t Channel = 0;
    uint8_t Data1 = 0, Data2 = 0;
    uint8_t DataLength = 1;
};

/// A meta event that has no type of its own here.
struct TMidiFileEvent {
    uint8_t MetaType = 0;
    TBytes Data;
};

struct TSysExEvent {
    TBytes Data; ///< What follows the length.
};

struct TMarkerEvent {
    std::string Text;
};

struct TMidiEvent {
    int Time = 0; ///< Ticks from the start of the track.
    std::variant<TChannelEvent, TMidiFileEvent, TSysExEvent, TMarkerEvent> Message;

    /// Null for an event of another kind: `if (const auto* note = event.As<TChannelEvent>())`.
    template <class T>
    const T* As() const {
        return std::get_if<T>(&Message);
    }
};

struct TMidiTrack {
    int ChunkLength = 0;
    std::string Name, Instrument;
    std::vector<TMidiEvent> Events;

    int EventCount() const { return int(Events.size()); }
    const TMidiEvent& GetEvent(int index) const { return Events[index]; }
    void Clear() { Events.clear(); }
};

} // namespace kestrin
