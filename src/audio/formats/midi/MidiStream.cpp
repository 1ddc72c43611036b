/*
 * Turns the parser's records into tracks of timed events. Each record first advances a running
 * clock and is then handled by its kind; a new track sets the clock back to 0. Names go to the
 * current track, while tempo and time signatures are set at the current time and not kept as
 * events.
 */
#include "audio/formats/midi/MidiStream.h"

#include "audio/Platform.h"
#include "audio/formats/midi/MidiParser.h"
#include "base/Files.h"
#include "base/Numbers.h"

namespace kestrin {

namespace {

enum TMetaType : uint8_t { TrackName = 3, InstrumentName = 4, Marker = 6, SetTempo = 0x51, TimeSignature = 0x58 };

TBytes CopyOf(TByteView data) {
    return {data.begin(), data.end()};
}

} // namespace

unsigned MidiClipboardFormat() {
    return RegisteredClipboardFormat(u"Standard MIDI File");
}

void TMidiStream::LoadFromFile(TStringView fileName) {
    LoadFromMemory(TFileStream(fileName, fmOpenRead).ReadToEnd());
}

void TMidiStream::LoadFromMemory(TByteView file) {
    Clear();
    TMidiParser(file, [this](const TMidiRecord& record) { Take(record); }).Parse();
}

// Needs a track to exist. The parser reports events only after a track chunk, and that record has
// already made one.
void TMidiStream::Append(auto message) {
    FTracks.back().Events.push_back({FTime, std::move(message)});
}

void TMidiStream::Take(const TMidiRecord& record) {
    using enum TMidiRecord::TKind;
    FTime = SaturateToInt(int64_t{FTime} + record.Delta);
    TByteReader data(record.Data);
    switch (record.Kind) {
    case HeaderChunk:
    case EndOfTrack: break;
    case Header:
        FFormat = data.Big<uint16_t>();
        FDivision = data.Skip(2).Big<uint16_t>();
        break;
    case TrackChunk:
        NewTrack().ChunkLength = data.Big<int32_t>();
        FTime = 0;
        break;
    case SystemExclusive: Append(TSysExEvent{CopyOf(record.Data)}); break;
    case Meta: TakeMeta(record.Status, record.Data); break;
    case Channel:
        // Braces evaluate from left to right, so the first data byte is read before the second.
        Append(TChannelEvent{uint8_t(record.Status & 0xF0), uint8_t(record.Status & 0x0F), data.Byte(), data.Byte(),
                             uint8_t(record.Data.size())});
        break;
    case RealTime: Append(TChannelEvent{.Status = record.Status, .DataLength = 0}); break;
    }
}

void TMidiStream::TakeMeta(uint8_t type, TByteView data) {
    switch (type) {
    case TrackName: FTracks.back().Name = AsText(data); break;
    case InstrumentName: FTracks.back().Instrument = AsText(data); break;
    case Marker: Append(TMarkerEvent{std::string(AsText(data))}); break;
    case SetTempo: {
        double microseconds = 0;
        for (const uint8_t byte : data) microseconds = microseconds * 256 + byte;
        // 500000 microseconds give 60e6 / 500000 = 120. Zero or missing data leaves the tempo
        // alone and avoids the division.
        if (microseconds > 0) TempoAt(FTime).BPM = Round(60e6 / microseconds);
        break;
    }
    case TimeSignature: {
        TMidTimeSig& signature = TimeSigAt(FTime);
        // The second byte is an exponent of two: 3 gives 8. It is capped at 7, since 128 is the
        // largest power of two that fits the field.
        if (data.size() >= 4) signature = {data[0], uint8_t(1 << std::min<int>(data[1], 7)), data[2], data[3]};
        break;
    }
    default: Append(TMidiFileEvent{type, CopyOf(data)}); break;
    }
}

} // namespace kestrin
