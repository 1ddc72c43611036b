/*
 * Reads a MIDI file in one forward pass and hands each find to the handler at once. A state
 * decides how the next bytes are taken: as a chunk's start, the header's fields or a track event.
 * A track ends at its end-of-track event and not by its chunk's length. The walk ends with the
 * last track that the header announced, or when the data runs out.
 */
#include "audio/formats/midi/MidiParser.h"

#include "base/Numbers.h"

namespace kestrin {

namespace {

using enum TMidiRecord::TKind;

constexpr uint8_t StatusBit = 0x80, SysExStart = 0xF0, SongPosition = 0xF2, SongSelect = 0xF3, SysExEscape = 0xF7,
                  FirstRealTime = 0xF8, MetaEvent = 0xFF, EndOfTrackType = 0x2F;

size_t DataByteCount(uint8_t status) {
    // Indexed by the high nibble less 8: 0xC5 gives 12 - 8 = 4, so one data byte.
    constexpr std::array<uint8_t, 7> ByHighNibble{2, 2, 2, 2, 1, 1, 2};
    if (status >= SysExStart) return status == SongPosition ? 2 : status == SongSelect ? 1 : 0;
    return status & StatusBit ? ByHighNibble[(status >> 4) - 8] : 0;
}

} // namespace

// Starts over from the first byte with fresh state, so a parser can run more than once.
void TMidiParser::Parse() {
    *this = TMidiParser(FFile, std::move(FHandler));
    while (FReader.Remaining() > 1 && FState != TState::Done) {
        switch (FState) {
        case TState::ExpectingChunk: ParseChunkStart(); break;
        case TState::InHeader: ParseHeader(); break;
        default: ParseTrackEvent(); break;
        }
    }
}

void TMidiParser::ParseChunkStart() {
    const std::string_view id = FReader.Text(4);
    const TByteView length = FReader.Take(4);
    if (id == "MThd" || id == "MTrk") {
        FHandler({id == "MThd" ? HeaderChunk : TrackChunk, length});
        FState = id == "MThd" ? TState::InHeader : TState::InTrack;
    } else {
        FReader.Skip(TByteReader(length).Big<uint32_t>());
    }
}

void TMidiParser::ParseHeader() {
    const TByteView fields = FReader.Take(6);
    FTrackCount = TByteReader(fields).Skip(2).Big<uint16_t>();
    FHandler({Header, fields});
    FState = TState::ExpectingChunk;
}

void TMidiParser::ParseTrackEvent() {
    const int delta = ReadVarLen();
    const uint8_t first = FReader.Byte();
    if (first == MetaEvent) return ParseMeta(delta);
    if (first != SysExStart && first != SysExEscape) return ParseChannel(delta, first);
    FHandler({SystemExclusive, FReader.Take(ReadVarLen()), delta, first});
    FRunningStatus = 0;
}

void TMidiParser::ParseMeta(int delta) {
    const uint8_t type = FReader.Byte();
    FHandler({type == EndOfTrackType ? EndOfTrack : Meta, FReader.Take(ReadVarLen()), delta, type});
    // With two tracks announced, the first end leads back to a chunk and the second finishes.
    // Without a header the count stays at -1, which is never reached.
    if (type == EndOfTrackType) FState = ++FFinishedTracks == FTrackCount ? TState::Done : TState::ExpectingChunk;
}

void TMidiParser::ParseChannel(int delta, uint8_t first) {
    std::array<uint8_t, 2> data{};
    size_t count = 0;
    if (first & StatusBit)
        FRunningStatus = first;
    else
        data[count++] = first;

    while (count < DataByteCount(FRunningStatus)) {
        const uint8_t byte = FReader.Byte();
        // Reported ahead of the message that it interrupts, and not counted among its data.
        if (byte >= FirstRealTime)
            FHandler({RealTime, {}, 0, byte});
        else
            data[count++] = byte;
    }
    FHandler({Channel, {data.data(), count}, delta, FRunningStatus});
}

int TMidiParser::ReadVarLen() {
    int value = 0;
    uint8_t byte = 0;
    do {
        byte = FReader.Byte();
        // Each byte adds 7 bits: 0x81 0x48 gives 1 * 128 + 72 = 200. Oversized values stop at the
        // largest int.
        value = SaturateToInt(int64_t{value} << 7 | (byte & ~StatusBit));
    } while (byte & StatusBit);
    return value;
}

} // namespace kestrin
