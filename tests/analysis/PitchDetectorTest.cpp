/*
 * Plays synthesised tones, melodies, silence and noise to the pitch detector and checks its
 * returned note, its segments and the regions written to the sample. Segments and region names
 * count 440 Hz as note 69, while the returned note lies 12 lower.
 */
#include "analysis/PitchDetector.h"
#include "support/Samples.h"

namespace kestrin {

namespace {

/// A sawtooth of `seconds` at `hz`, added to `signal` from `at` on.
void AddSaw(TSignal& signal, double hz, int at, double seconds, double amplitude = 0.4) {
    double phase = 0;
    for (int i = 0; i < int(seconds * 44100) && at + i < int(signal.size()); ++i) {
        signal[size_t(at + i)] += float(amplitude * (2 * phase - 1));
        phase += hz / 44100;
        // Keeps the phase in [0, 1), so the wave stays within the amplitude, and drops whole
        // cycles even when a step passes more than one.
        phase -= std::floor(phase);
    }
}

double Hz(double note) {
    return 440 * std::exp2((note - 69) / 12);
}

} // namespace

TEST(PitchDetector, TakesTheMiddleNoteOfASaw) {
    TSignal signal(44100 * 2);
    AddSaw(signal, 440, 0, 2);
    TTestSample sample(signal);
    TPitchDetector detector(sample);
    // 440 Hz is note 69, returned as 69 - 12 = 57.
    EXPECT_NEAR(detector.Detect(pdWriteRegions), 57.0, 0.01);
    ASSERT_EQ(sample.RegionCount(), 1);
    EXPECT_EQ(sample.Regions()[0].Name, "A5");
}

TEST(PitchDetector, GivesEachNoteOfAMelodyItsSegment) {
    // 55.5 lies halfway between two semitones, so a pitch rounded to whole notes would fail.
    const double notes[] = {60, 64, 67, 55.5};
    TSignal signal(44100 * 3);
    // Notes start 0.7 s apart and last 0.6 s, which leaves 4410 silent frames between them, more
    // than the 1500 allowed at each edge.
    for (int i = 0; i < 4; ++i) AddSaw(signal, Hz(notes[i]), i * 30870, 0.6);
    TTestSample sample(signal, 1);
    sample.ConvertFormat(2, TSampleFormat::Int16);
    sample.AddRegion("old", 10);
    TPitchDetector detector(sample);
    detector.Detect(pdWriteRegions);
    ASSERT_EQ(detector.Segments().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& segment = detector.Segments()[size_t(i)];
        EXPECT_NEAR(segment.Pitch, notes[i], 0.02) << i;
        EXPECT_NEAR(segment.Start, i * 30870, 1500) << i;
        EXPECT_NEAR(segment.End, i * 30870 + 26460, 1500) << i;
    }
    // Four regions, not five: "old" must be gone.
    ASSERT_EQ(sample.RegionCount(), 4);
    EXPECT_EQ(sample.Regions()[0].Name, "C5");
}

TEST(PitchDetector, HearsFromThirtyToFourThousandHertz) {
    for (const double hz : {32.0, 3800.0}) {
        TTestSample sample(Sine(44100, hz));
        TPitchDetector detector(sample);
        EXPECT_NEAR(detector.Detect() + 12, 69 + 12 * std::log2(hz / 440), 0.05) << hz;
    }
}

TEST(PitchDetector, FindsNoNoteInSilenceOrNoise) {
    const TSignal noise = Noise(44100);
    for (const TSignal& signal : {TSignal(20000), noise, TSignal(100)}) {
        TTestSample sample(signal);
        TPitchDetector detector(sample);
        EXPECT_EQ(detector.Detect(), pdNoNote);
        EXPECT_TRUE(detector.Segments().empty());
    }
}

TEST(NoteRegionName, CountsOctavesFromMinusOne) {
    EXPECT_EQ(NoteRegionName(60), "C5");
    EXPECT_EQ(NoteRegionName(69), "A5");
    EXPECT_EQ(NoteRegionName(0), "C0");
    // Octaves round down: -1 is the B below note 0, where division towards zero would give octave
    // 0.
    EXPECT_EQ(NoteRegionName(-1), "B-1");
}

} // namespace kestrin
