/*
 * Loads one song from a fixture and one from hand-written bytes, then compares the events and the
 * tempo and time signature lists. ChannelMessagesOf reduces a track to plain arrays, so that a
 * whole track can be compared at once.
 */
#include "Fixtures.h"
#include "audio/formats/midi/MidiStream.h"

namespace kestrin {

using namespace std::string_literals;
using TMessages = std::vector<std::array<int, 5>>;

// Leaves out events of other kinds. Times are ticks from the track's start, not the deltas that
// the file stores.
static TMessages ChannelMessagesOf(const TMidiTrack& track) {
    TMessages messages;
    for (const TMidiEvent& event : track.Events)
        if (const auto* m = event.As<TChannelEvent>())
            messages.push_back({event.Time, m->Status, m->Channel, m->Data1, m->Data2});
    return messages;
}

TEST(Midi, ReadsWhatCsvmidiWrote) {
    TMidiStream song;
    song.LoadFromFile(FixtureName(u"Midi/song.mid"));
    ASSERT_EQ(std::tuple(song.Format(), song.Division(), song.TrackCount()), std::tuple(1, 480, 2));
    EXPECT_EQ(std::pair(song.TempoList().at(0).BPM, song.TempoList().at(960).BPM), std::pair(120, 150));
    // The file stores the denominator as a power of two, so 8 comes from a 3.
    EXPECT_EQ(song.TimeSigList().at(0).Denominator, 8);
    EXPECT_EQ(song.GetTrack(0).GetEvent(0).As<TMarkerEvent>()->Text, "Verse");

    // The escape at tick 200 holds the bytes of a note, which is none.
    const TMidiTrack& bass = song.GetTrack(1);
    EXPECT_EQ(std::pair(bass.Name, bass.EventCount()), std::pair("Bass"s, 8));
    EXPECT_EQ(ChannelMessagesOf(bass), (TMessages{{0, 0xC0, 2, 33, 0},
                                                  {10, 0x90, 2, 40, 100},
                                                  {200, 0x90, 2, 40, 0},
                                                  {20000, 0x90, 2, 45, 90},
                                                  {20100, 0x80, 2, 45, 64}}));
}

TEST(Midi, GetsThroughClocksEmptyTemposAndEndlessLengths) {
    TMidiStream song;
    // The clock 0xF8 splits the first note's data bytes, and the last note has no status byte, so
    // 0x90 must outlive both the clock and the tempo event.
    song.LoadFromMemory(AsBytes("MThd\0\0\0\6\0\0\0\7\0\x60"
                                "what\0\0\0\1!"
                                "MTrk\xFF\xFF\xFF\xFF"s +
                                "\5\x90\x3C\xF8\x64"s + "\0\xFF\x51\3\0\0\0"s + "\1\x3E\x50"s +
                                "\xFF\xFF\xFF\xFF\xFF\x7F\xF0\xFF\xFF\xFF\x7Fxyz"s));
    // The header promises seven tracks, but only the one that is there counts.
    ASSERT_EQ(song.TrackCount(), 1);
    EXPECT_EQ(ChannelMessagesOf(song.GetTrack(0)),
              (TMessages{{0, 0xF8, 0, 0, 0}, {5, 0x90, 0, 60, 100}, {6, 0x90, 0, 62, 80}}));
    EXPECT_TRUE(song.TempoList().empty());
    // The length claims 0x0FFFFFFF bytes; the data ends after three.
    EXPECT_EQ(song.GetTrack(0).Events.back().As<TSysExEvent>()->Data.size(), 3u);
}

} // namespace kestrin
