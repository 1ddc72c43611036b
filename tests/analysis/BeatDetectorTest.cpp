/*
 * Checks slicing and drum naming on synthetic hits whose frames are known. SliceFrames runs the
 * detector alone, while the first test goes through DetectBeats and RenameRegionsByDrum, which
 * leave their results in the sample's regions.
 */
#include "analysis/BeatDetector.h"
#include "Drums.h"
#include "analysis/SpectralPrint.h"

namespace kestrin {

namespace {

// Analyze comes before FindSlices, which fills the list read here. The frames count in the
// sample's own rate.
std::vector<int> SliceFrames(const TWAVSample& sample) {
    TBeatDetector detector;
    detector.Analyze(sample);
    detector.FindSlices();
    std::vector<int> frames;
    for (const TBDSlice& slice : detector.Slices()) frames.push_back(slice.Frame);
    return frames;
}

} // namespace

TEST(BeatDetector, SlicesSixteenHitsAndNamesTheirDrums) {
    std::vector<THit> hits;
    TTestSample sample(DrumLoop(120, 4, &hits));
    hits.resize(16);
    // At 120 BPM a hit falls every 11025 frames, so four seconds hold 16, the last at 165375, and
    // the cut ends at 176400.
    TSignal cut = ValuesOf(sample);
    cut.resize(size_t(hits.back().Frame + 11025));
    TTestSample loop(cut);

    DetectBeats(loop, 0, loop.Length() - 1);
    ASSERT_EQ(loop.RegionCount(), 16);
    // 441 frames are 10 ms at 44100 Hz.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(loop.Regions()[size_t(i)].Start, hits[size_t(i)].Frame, 441) << i;

    RenameRegionsByDrum(loop);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(loop.Regions()[size_t(i)].Name, DrumClass(hits[size_t(i)].Drum)) << i;
}

TEST(BeatDetector, KeepsAttacksApartAndAwayFromTheEnd) {
    EXPECT_TRUE(SliceFrames(TWAVSample()).empty());

    TSignal signal(44100);
    AddHit(signal, TDrum::Snare, 4410);
    AddHit(signal, TDrum::Snare, 4410 + 1323); // 30 ms later: the same slice
    AddHit(signal, TDrum::Snare, 22050);
    AddHit(signal, TDrum::Snare, 44100 - 1000); // inside the last 60 ms
    const std::vector<int> frames = SliceFrames(TTestSample(signal));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NEAR(frames[0], 4410, 100);
    EXPECT_NEAR(frames[1], 22050, 100);
}

TEST(BeatDetector, MapsOtherRatesBack) {
    TSignal signal(48000);
    AddHit(signal, TDrum::Kick, 12000, 48000);
    AddHit(signal, TDrum::Snare, 36000, 48000);
    TTestSample sample(signal);
    sample.SetSampleRate(48000);
    // Frames left at 44100 Hz would read 11025 and 33075, far outside the tolerance of 100.
    const std::vector<int> frames = SliceFrames(sample);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NEAR(frames[0], 12000, 100);
    EXPECT_NEAR(frames[1], 36000, 100);
}

TEST(SpectralPrint, NamesTheBandWithTheMostEnergy) {
    TSpectralPrint print;
    // One print serves all three signals, so each Analyze must replace the earlier result. Silence
    // has no strongest band and still gets a name.
    const TTestSample silence(TSignal(8820));
    print.Analyze(silence, 0, MaxInt);
    EXPECT_EQ(print.GetClassName(), "Kick");

    const TTestSample tone(Sine(8820, 1400));
    print.Analyze(tone, 0, MaxInt);
    EXPECT_EQ(print.GetClassName(), "Perc");

    // A thump too soft to count loses to what little of it the next band hears.
    const TTestSample thump(Sine(8820, 60, 44100, 0.01));
    print.Analyze(thump, 0, MaxInt);
    EXPECT_LT(print.BandValue(0), 0.05f);
    EXPECT_GT(print.BandValue(1), 0);
    EXPECT_EQ(print.GetClassName(), "Snare");
}

} // namespace kestrin
