/*
 * Checks how event records are built and how the host turns those a loader left in a block into
 * MIDI messages and parameter changes. BlockWith lays the records out in a block, ReadOutputEvents
 * walks them, and TOutput collects what comes out.
 */
#include "hosting/bridge/BridgedEvents.h"
#include "support/Test.h"

#include <cstring>
#include <vector>

namespace kestrin::bridge {
namespace {

struct TOutput {
    std::vector<uint32_t> Midi;
    std::vector<std::pair<int32_t, float>> Params;
    // The callbacks capture this, so the TOutput must stay alive and in place while the sink is
    // used.
    TOutputEventSink Sink() {
        return {[this](uint32_t message, bool) { Midi.push_back(message); },
                [this](int32_t index, float value) { Params.emplace_back(index, value); }};
    }
};

/// A block that holds the events, checked as the host end checks what the loader left.
std::vector<std::byte> BlockWith(std::span<const TEventRecord> events, TBlockView& view) {
    // The layout and the result of CheckBlock are used without a test, so the events must be ones
    // that both accept.
    const auto layout = BlockLayout(16, 2, int64_t(events.size()));
    std::vector<std::byte> block(static_cast<size_t>(layout->Size));
    const auto put = [&](int64_t at, int32_t value) { std::memcpy(block.data() + at, &value, sizeof value); };
    put(BlockFramesAt, 16);
    put(BlockEventsOffsetAt, int32_t(layout->EventsAt));
    put(BlockEventCountAt, int32_t(events.size()));
    std::memcpy(block.data() + layout->EventsAt, events.data(), events.size_bytes());
    view = *CheckBlock(block, 2);
    return block;
}

} // namespace

TEST(BridgedEvents, ALoaderNoteBecomesAMIDIMessage) {
    TBlockView view;
    const TEventRecord alone[] = {NoteEvent(ekNoteOn, 0, 5, 1, 60.4f, 100, 2, 0, 0)};
    const auto block = BlockWith(alone, view);
    TOutput output;
    EXPECT_EQ(ReadOutputEvents(block, view, output.Sink()), 1);
    // From the top: velocity 100 is 0x64, pitch 60.4 becomes note 60 or 0x3C, and 0x92 is a
    // note-on for channel 2.
    EXPECT_EQ(output.Midi, std::vector<uint32_t>{0x00643C92});

    // After a MIDI event, a note's top byte carries on from it; a parameter change reports itself.
    TEventRecord change{.Kind = ekParamChange, .Value = 4};
    const float value = 0.75f;
    // The index goes in Value, and the new value as the raw bytes of a float starting at Word16.
    std::memcpy(&change.Word16, &value, sizeof value);
    const TEventRecord mixed[] = {MidiEvent(0, 0, 0x7F4010B0), NoteEvent(ekNoteOff, 0, 9, 1, 61.5f, 0, 0, 0, 1),
                                  change};
    const auto second = BlockWith(mixed, view);
    TOutput more;
    EXPECT_EQ(ReadOutputEvents(second, view, more.Sink()), 3);
    // 0x7F is carried over from the MIDI event, velocity is 0, pitch 61.5 rounds up to 62 or 0x3E,
    // and 0x80 is a note-off for channel 0.
    EXPECT_EQ(more.Midi, (std::vector<uint32_t>{0x7F4010B0, 0x7F003E80}));
    EXPECT_EQ(more.Params, (std::vector<std::pair<int32_t, float>>{{4, 0.75f}}));
}

TEST(BridgedEvents, APitchBendAndABendRangeAreToldApart) {
    // All four arguments of the bend differ, so a swapped pair of fields would show; the range
    // keeps its only argument in Value.
    const TEventRecord bend = PitchBendEvent(3, 7, 8192, 12), range = BendRangeEvent(12);
    EXPECT_EQ(bend.Kind, ekPitchBend);
    EXPECT_EQ(range.Kind, ekBendRange);
    EXPECT_EQ(bend.Bus, 3);
    EXPECT_EQ(bend.SampleOffset, 12);
    EXPECT_EQ(bend.Value, 8192);
    EXPECT_EQ(bend.Word16, 7);
    EXPECT_EQ(range.Value, 12);
    const TEventRecord note = NoteEvent(ekNoteOff, 1, 2, 3, 64, 90, 4, 500, 3);
    EXPECT_EQ(int32_t(note.Length), 0); // Only a note on carries its length; the packed fields are copied.
    EXPECT_EQ(int32_t(note.Flags), 1);
}

} // namespace kestrin::bridge
