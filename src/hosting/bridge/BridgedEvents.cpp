/*
 * Fills event records for the loader's plug-in and turns the records that come back into calls on
 * a sink. Reading goes through the block once, in order, and carries the upper three bytes of the
 * last message along, because a note record has no fourth byte of its own and borrows it.
 */
#include "hosting/bridge/BridgedEvents.h"

#include "base/Numbers.h"

#include <bit>
#include <cstring>

namespace kestrin::bridge {

TEventRecord MidiEvent(int32_t bus, int32_t offset, uint32_t message) {
    return {.Kind = ekMidi, .Bus = bus, .SampleOffset = offset, .Value = static_cast<int32_t>(message)};
}

TEventRecord NoteEvent(TEventKind kind, int32_t bus, int32_t offset, int32_t noteId, float pitch, uint8_t velocity,
                       uint8_t channel, int32_t length, int32_t flags) {
    // The pitch travels as the bits of its float, so 60.0 is stored as 0x42700000 and fractions
    // survive. Only a note-on carries a length.
    return {.Kind = kind,
            .Bus = bus,
            .SampleOffset = offset,
            .Value = noteId,
            .Word16 = std::bit_cast<int32_t>(pitch),
            .Velocity = velocity,
            .Channel = channel,
            .Length = kind == ekNoteOn ? length : 0,
            .Flags = flags & 1};
}

TEventRecord PitchBendEvent(int32_t first, uint8_t third, int32_t fourth, int32_t fifth) {
    return {.Kind = ekPitchBend, .Bus = first, .SampleOffset = fifth, .Value = fourth, .Word16 = third};
}

TEventRecord BendRangeEvent(int32_t semitones) {
    return {.Kind = ekBendRange, .Value = semitones};
}

int32_t ReadOutputEvents(std::span<const std::byte> block, const TBlockView& view, const TOutputEventSink& sink) {
    uint32_t running = 0;
    int32_t read = 0;
    for (; read < view.EventCount; ++read) {
        const int64_t at = view.EventsAt + EventRecordSize * read;
        // A record that would reach past the block ends the reading, and the answer counts only
        // those before it.
        if (at < 0 || at + EventRecordSize > static_cast<int64_t>(block.size())) break;
        TEventRecord event;
        std::memcpy(&event, block.data() + at, sizeof event);
        switch (event.Kind) {
        case ekMidi: {
            const auto message = static_cast<uint32_t>(event.Value);
            sink.SendMidiOut(message, (event.Word16 & 1) != 0);
            // Bytes 1 to 3 of the message move down to bits 0 to 23, so the top byte sits in bits
            // 16 to 23, where the next note looks for it.
            running = message >> 8;
            break;
        }
        case ekNoteOn:
        case ekNoteOff: {
            // Note-on, channel 2, pitch 60.0 and velocity 100 give 0x00643C92 at the start of a
            // block, or 0x7F643C92 after a MIDI message whose top byte was 0x7F.
            const uint32_t status = (event.Kind == ekNoteOn ? 0x90u : 0x80u) + event.Channel;
            const float pitch = std::bit_cast<float>(event.Word16);
            const auto key = static_cast<uint32_t>(Round(pitch)) & 0xFF;
            const uint32_t message =
                (status & 0xFF) | (key << 8) | (uint32_t(event.Velocity) << 16) | (((running >> 16) & 0xFF) << 24);
            sink.SendMidiOut(message, false);
            // Only the key and velocity are replaced; the borrowed top byte stays for the notes
            // that follow.
            running = (running & ~0xFFFFu) | ((message >> 8) & 0xFFFF);
            break;
        }
        case ekParamChange: sink.ParamChanged(event.Value, std::bit_cast<float>(event.Word16)); break;
        // Other kinds are passed over but still count as read.
        default: break;
        }
    }
    return read;
}

} // namespace kestrin::bridge
