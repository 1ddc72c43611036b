#pragma once

#include "audio/formats/ByteReader.h"

#include <functional>

namespace kestrin {

/// One thing that the parser found.
struct TMidiRecord {
    enum class TKind {
        HeaderChunk = 1, ///< `Data` is the chunk's length, as it is in the file.
        Header,          ///< `Data` is the format, the track count and the division, as they are in the file.
        TrackChunk,      ///< `Data` is the chunk's length.
        EndOfTrack,
        SystemExclusive,
        Meta,
        Channel,
        RealTime, ///< A byte that interrupted a channel message, which follows.
    };

    TKind Kind;
    TByteView Data;     ///< Good during the call.
    int Delta = 0;      ///< Ticks since the event before.
    uint8_t Status = 0; ///< The status byte, or the type of a meta event.
};

/// Walks a Standard MIDI File and reports each chunk and event. It never fails: data that ends early ends the walk.
class TMidiParser {
public:
    using THandler = std::function<void(const TMidiRecord&)>;

    TMidiParser(TByteView file, THandler handler) : FFile(file), FReader(file), FHandler(std::move(handler)) {}

    void Parse();

private:
    enum class TState { ExpectingChunk, InHeader, InTrack, Done };

    void ParseChunkStart();
    void ParseHeader();
    void ParseTrackEvent();
    void ParseMeta(int delta);
    void ParseChannel(int delta, uint8_t first);
    int ReadVarLen();

    TByteView FFile;
    TByteReader FReader;
    THandler FHandler;
    TState FState = TState::ExpectingChunk;
    int FTrackCount = -1, FFinishedTracks = 0;
    uint8_t FRunningStatus = 0;
};

} // namespace kestrin
