#pragma once

#include "audio/formats/midi/MidiEvents.h"

#include <map>

namespace kestrin {

struct TMidiRecord;

struct TMidTempo {
    int BPM = 0;
};

struct TMidTimeSig {
    uint8_t Numerator = 4;
    uint8_t Denominator = 4; ///< The note value: 8 for eighths.
    uint8_t ClocksPerClick = 24;
    uint8_t ThirtySecondsPerQuarter = 8;
};

/// Both by their time in ticks.
using TMidTempoList = std::map<int, TMidTempo>;
using TMidTimeSigList = std::map<int, TMidTimeSig>;

/// The contents of a Standard MIDI File. Of a damaged file it holds what could be read.
class TMidiStream {
public:
    /// Throws EStreamError when the file cannot be read.
    void LoadFromFile(TStringView fileName);
    void LoadFromStream(const TMemoryStream& stream) { LoadFromMemory(stream.Bytes()); }
    void LoadFromMemory(TByteView file);
    /// Removes the tracks. The tempos and time signatures stay.
    void Clear() { FTracks.clear(); }

    int Format() const { return FFormat; }
    /// Ticks a quarter note, as the file states it: it may be 0.
    int Division() const { return FDivision; }

    int TrackCount() const { return int(FTracks.size()); }
    const TMidiTrack& GetTrack(int index) const { return FTracks[index]; }
    TMidiTrack& NewTrack() { return FTracks.emplace_back(); }

    const TMidTempoList& TempoList() const { return FTempoList; }
    const TMidTimeSigList& TimeSigList() const { return FTimeSigList; }
    /// The entry at exactly that time, which is made when there is none.
    TMidTempo& TempoAt(int time) { return FTempoList[time]; }
    TMidTimeSig& TimeSigAt(int time) { return FTimeSigList[time]; }

private:
    void Take(const TMidiRecord& record);
    void TakeMeta(uint8_t type, TByteView data);
    void Append(auto message);

    int FTime = 0;
    int FFormat = 0, FDivision = 0;
    std::vector<TMidiTrack> FTracks;
    TMidTempoList FTempoList;
    TMidTimeSigList FTimeSigList{{0, {}}};
};

/// The clipboard format under which programs exchange these files.
unsigned MidiClipboardFormat();

} // namespace kestrin
