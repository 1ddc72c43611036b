/*
 * Checks slicing, beat detection, region stepping and sample processes by running the editor's
 * commands on a synthetic drum loop and reading back the sample, the selection and the undo list.
 * The loop is built from fixed beat positions, so expected slice starts, names and tempo follow
 * from arithmetic. The drum name test stands apart and reads a staged text file instead.
 */
#include "editor/commands/SampleSlicing.h"
#include "SampleEditorFixture.h"
#include "editor/commands/SampleProcessCommands.h"
#include "editor/core/UndoRing.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

constexpr double Rate = 44100;
constexpr int Beat = 22050; // At 120 BPM.

/// Four bars at 120 BPM: a kick on each beat's start, a snare on beats 2 and 4, a hi-hat on the off-beats.
TSignal DrumLoop() {
    TSignal values(size_t(16 * Beat));
    const TSignal noise = Noise(Beat, 5);
    for (int beat = 0; beat < 16; ++beat) {
        const size_t at = size_t(beat) * Beat;
        // Beats count from 0 here, so the odd ones are beats 2 and 4 of each bar.
        const bool snare = beat % 2 == 1;
        // A hit stops after half a beat, just where the hi-hat starts, so the two never overlap.
        for (int i = 0; i < Beat / 2; ++i) {
            const double t = i / Rate;
            values[at + i] +=
                snare ? float(1.6 * noise[i] * std::exp(-t * 30))
                      : float(0.9 * std::sin(2 * Pi * (50 + 90 * std::exp(-t * 40)) * t) * std::exp(-t * 12));
        }
        for (int i = 0; i < 2000; ++i)
            values[at + Beat / 2 + i] += float(0.5 * noise[size_t(i) * 3 % Beat] * std::exp(-i / 300.0));
    }
    return values;
}

// GoogleTest builds a new fixture for each test, so regions or crops made in one don't reach the
// next.
class SampleSlicing : public TSampleEditorFixture {
protected:
    SampleSlicing() : TSampleEditorFixture(DrumLoop()) {}
};

TEST_F(SampleSlicing, SlicesADrumLoopAtItsHitsAndNamesThem) {
    const int steps = Core.Undo.UndoCount();
    const int found = AutoSliceCommand(Core, ssMedium);
    EXPECT_EQ(Core.Undo.UndoCount(), steps + 1);
    EXPECT_EQ(Hint, u"Found " + IntToStr(found) + u" slices");
    // Every beat and off-beat is a hit.
    ASSERT_EQ(found, 32);
    // Hits lie half a beat apart, so slice 3 is expected at 3 * 22050 / 2 = 33075, give or take
    // 300 frames (about 7 ms).
    for (int i = 0; i < found; ++i) EXPECT_NEAR(Sample.Regions()[size_t(i)].Start, i * Beat / 2, 300) << i;

    // Renaming works on the regions that the slicing above has just made.
    AutoRenameRegionsCommand(Core);
    EXPECT_EQ(Core.Undo.GetUndoItem(0)->Name, u"Auto rename");
    EXPECT_EQ(Sample.GetRegionName(0), u"Kick");
    EXPECT_EQ(Sample.GetRegionName(1), u"HiHat");
}

TEST_F(SampleSlicing, DetectsTheTempoWithBarsAndBeats) {
    ASSERT_TRUE(DetectBeatsCommand(Core));
    EXPECT_NEAR(Sample.Tempo(), 120, 0.2);
    EXPECT_TRUE(Sample.Looped());
    ASSERT_GT(Sample.RegionCount(), 8);
    EXPECT_EQ(Sample.GetRegionName(0), u"001:01");
    // With four beats to a bar, region 4 is the fifth beat, the first of bar 2.
    EXPECT_EQ(Sample.GetRegionName(4), u"002:01");
}

TEST_F(SampleSlicing, StepsThroughRegionsRoundBothEnds) {
    Sample.AddRegion("a", 0, 999);
    Sample.AddRegion("b", 0, 999); // The same frames: both come in turn.
    Sample.AddRegion("c", 5000, 9999);
    TRegionStepper stepper;
    const auto selected = [&] { return stepper.RegionOfSelection(Core); };
    stepper.SelectAdjacentRegion(Core, 1); // Nothing selected: region 0.
    EXPECT_EQ(selected(), 0);
    stepper.SelectAdjacentRegion(Core, 1);
    EXPECT_EQ(selected(), 1);
    stepper.SelectAdjacentRegion(Core, 1);
    EXPECT_EQ(selected(), 2);
    stepper.SelectAdjacentRegion(Core, 1);
    EXPECT_EQ(selected(), 0);
    stepper.SelectAdjacentRegion(Core, -1);
    EXPECT_EQ(selected(), 2);

    // Region c is still selected from the last step; its last frame is 9999, so what comes after
    // it starts at 10000.
    SelectBeforeOrAfter(Core, true);
    EXPECT_EQ(Core.Document.Selection().End, Core.Document.Length());
    EXPECT_NEAR(Core.Document.Selection().Start, Core.SampleEditor()->FramesToTime(10000), 1e-9);
    SetLoopTypeCommand(Core, TLoopMode::PingPong);
    EXPECT_EQ(Sample.LoopMode(), TLoopMode::PingPong);
}

TEST_F(SampleSlicing, EachProcessIsOneUndoStep) {
    Sample.Crop(0, Beat - 1);
    Core.SampleEditor()->RecalcState();
    // Nothing is undone in the loop, so the undo limit must leave room for one more step per
    // process.
    Core.Undo.SetUndoLevels(64);
    for (const TSampleProcessItem& item : SampleProcessItems) {
        const int steps = Core.Undo.UndoCount();
        RunSampleProcessCommand(Core, item.Tag);
        EXPECT_EQ(Core.Undo.UndoCount(), steps + 1) << ToUTF8(item.Caption);
        EXPECT_EQ(Core.Undo.GetUndoItem(0)->Name, item.UndoName);
    }
    const TSampleEditor& mode = *Core.SampleEditor();
    Core.View.SetSelection(0, mode.FramesToTime(100));
    AcquireNoiseThreshold(Core);
    EXPECT_TRUE(mode.FViewNoise);
    // The selection ends before frame 100, hence the peak of frames 0 to 99; a peak of 0.5 would
    // give a threshold of 0.55.
    EXPECT_NEAR(mode.FNoiseThreshold, 1.1f * Sample.GetPeak(0, 99), 1e-6f);
}

TEST(DrumNames, TheStagedFileStartsAtKey27) {
    const std::vector<TString> drums = ReadDrumNames(StageFolder() + u"Data\\MIDI\\GM Drums.txt");
    ASSERT_EQ(drums.size(), 61u);
    EXPECT_EQ(drums.front(), u"High Q");
    EXPECT_EQ(DrumNoteCaption(38, drums), u"D3 (Acoustic Snare)");
    EXPECT_EQ(DrumNoteCaption(36, drums), u"C3 (Bass Drum 1)");
    // The 61 names cover keys 27 to 87, so 26 and 88, just outside, get the note name alone.
    EXPECT_EQ(DrumNoteCaption(26, drums), u"D2");
    EXPECT_EQ(DrumNoteCaption(88, drums), u"E7");
    EXPECT_TRUE(ReadDrumNames(StageFolder() + u"Data\\MIDI\\missing.txt").empty());
}

} // namespace
} // namespace kestrin
