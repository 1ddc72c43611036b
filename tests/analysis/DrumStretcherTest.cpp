/*
 * Stretches drum loops and single tones and checks length, regions, tempo and the sound that fills
 * the gaps. Each test sets the stretcher's options, gives it a sample by pointer and calls
 * Stretch, which rewrites that sample in place. `last` goes in as the range's last frame and comes
 * back as the new one, so lengths and values needed for comparison are taken beforehand.
 */
#include "analysis/DrumStretcher.h"
#include "Drums.h"
#include "analysis/BeatDetector.h"

namespace kestrin {

namespace {

// A base rather than a member of TSlicedLoop: bases are built in the order listed, so `Hits`
// exists by the time Loop fills it for the TTestSample constructor. A member would only be built
// after both bases.
struct THits {
    std::vector<THit> Hits;
};

/// Two bars at 120 BPM, sliced at every hit.
struct TSlicedLoop : THits, TTestSample {
    explicit TSlicedLoop(int channels = 1) : TTestSample(Loop(channels, Hits), channels) {
        for (const THit& hit : Hits) AddRegion("", hit.Frame);
        SetTempo(120);
        SetRegionsFixed(true);
    }

    // Copies each mono frame to every channel, interleaved: with two channels, values 0 and 1 come
    // from frame 0, values 2 and 3 from frame 1.
    static TSignal Loop(int channels, std::vector<THit>& hits) {
        const TSignal mono = DrumLoop(120, 4, &hits);
        TSignal values(mono.size() * channels);
        for (size_t i = 0; i < values.size(); ++i) values[i] = mono[i / channels];
        return values;
    }
};

} // namespace

TEST(DrumStretcher, LengthensEachSliceAndKeepsItsAttackInPlace) {
    for (const TDrumFill fill : {TDrumFill::None, TDrumFill::EchoGrains, TDrumFill::Stretch, TDrumFill::Pogo})
        for (const int channels : {1, 2}) {
            TSlicedLoop loop(channels);
            const int length = loop.Length();
            TDrumStretcher stretcher;
            stretcher.FillMode = fill;
            stretcher.TimeFactor = 1.5;
            stretcher.PitchFactor = 1;
            stretcher.SetSample(&loop);
            int last = loop.Length() - 1;
            stretcher.Stretch(0, last);

            EXPECT_NEAR(loop.Length(), length * 1.5, 2) << int(fill);
            EXPECT_EQ(last, loop.Length() - 1);
            // The loop lasts 1.5 times as long with the same beats, so 120 BPM becomes 120 / 1.5 =
            // 80.
            EXPECT_DOUBLE_EQ(loop.Tempo(), 80);
            ASSERT_EQ(loop.RegionCount(), int(loop.Hits.size()));
            for (size_t i = 0; i < loop.Hits.size(); ++i)
                EXPECT_NEAR(loop.Regions()[i].Start, loop.Hits[i].Frame * 1.5, 2) << int(fill) << " " << i;

            // The attacks are the slice's own, untouched.
            for (size_t i = 0; i < loop.Hits.size(); ++i) {
                const int at = loop.Regions()[i].Start;
                // In stereo both channels began as copies of one signal, so they must still agree
                // 20 frames into each slice.
                EXPECT_NEAR(loop.GetValue(at + 20, 0), loop.GetValue(at + 20, channels - 1), 1e-6);
            }
            // Reversed grains have attacks of their own.
            if (fill == TDrumFill::EchoGrains) continue;
            // Finding as many slices as there were hits shows that the filling adds no attack of
            // its own.
            TBeatDetector detector;
            detector.Analyze(loop);
            detector.FindSlices();
            EXPECT_EQ(detector.Slices().size(), loop.Hits.size()) << int(fill);
        }
}

TEST(DrumStretcher, FillsTheGapWithTheSlicesOwnDecay) {
    // A tone that decays by 40 dB over its 300 ms.
    TSignal tone(13230);
    // The envelope ends at exp(-13230 / 2873), about 0.01, which is the 40 dB.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.8 * std::sin(2 * Pi * 220 * i / 44100) * std::exp(-double(i) / 2873));
    for (const TDrumFill fill : {TDrumFill::EchoGrains, TDrumFill::Stretch, TDrumFill::Pogo}) {
        TTestSample sample(tone);
        TDrumStretcher stretcher;
        stretcher.FillMode = fill;
        stretcher.TimeFactor = 2;
        stretcher.SetSample(&sample);
        int last = sample.Length() - 1;
        stretcher.Stretch(0, last);
        ASSERT_EQ(sample.Length(), 2 * 13230);
        // The level in 20 ms windows goes on falling through the filling, and never stops at silence.
        std::vector<double> levels;
        // 882 frames are 20 ms, so the 26460 frames give exactly 30 windows. The 1e-9 keeps the
        // logarithm finite: pure silence reads -180 dB.
        for (int at = 0; at + 882 <= sample.Length(); at += 882)
            levels.push_back(20 * std::log10(sample.GetRMS(at, at + 881) + 1e-9));
        // The tone itself falls by about 2.7 dB a window; a rise below 1.5 dB is let through as
        // ripple.
        for (size_t i = 1; i < levels.size(); ++i) EXPECT_LT(levels[i], levels[i - 1] + 1.5) << int(fill) << " " << i;
        EXPECT_LT(levels.back(), levels.front() - 30) << int(fill);
        // Silence at -180 dB would fail here. The third window from the end is taken, leaving the
        // last two free to fade out.
        EXPECT_GT(levels[levels.size() - 3], levels.front() - 90) << int(fill);
    }
}

TEST(DrumStretcher, KeepLengthMovesNothing) {
    TSlicedLoop loop;
    const TExtents regions = ExtentsOf(loop);
    TDrumStretcher stretcher;
    stretcher.KeepLength = true;
    stretcher.TimeFactor = 2;
    stretcher.SetSample(&loop);
    int last = loop.Length() - 1;
    const int length = loop.Length();
    stretcher.Stretch(0, last);
    // The factor of 2 must show neither in the regions nor in `last` or the tempo.
    EXPECT_EQ(ExtentsOf(loop), regions);
    EXPECT_EQ(last, length - 1);
    // Only the last slice may run past the end.
    EXPECT_GE(loop.Length(), length);
    EXPECT_DOUBLE_EQ(loop.Tempo(), 120);
}

TEST(DrumStretcher, ShortensAndShiftsPitch) {
    TSlicedLoop loop;
    const int length = loop.Length();
    TDrumStretcher stretcher;
    stretcher.TimeFactor = 0.5;
    stretcher.PitchFactor = 2;
    stretcher.SetSample(&loop);
    int last = loop.Length() - 1;
    stretcher.Stretch(0, last);
    EXPECT_NEAR(loop.Length(), length / 2, 2);
    // Odd frames are cut by the integer division, 11025 to 5512, which the tolerance of 2 covers.
    for (size_t i = 0; i < loop.Hits.size(); ++i) EXPECT_NEAR(loop.Regions()[i].Start, loop.Hits[i].Frame / 2, 2);
}

TEST(DrumStretcher, ASliceWithinTheLookaheadOnlyGetsSilence) {
    TTestSample sample(Sine(4410, 440));
    sample.AddRegion("", 0);
    sample.AddRegion("", 4000); // 300 frames: under 10 ms
    TDrumStretcher stretcher;
    stretcher.TimeFactor = 2;
    stretcher.AdjustTempo = false;
    stretcher.SetSample(&sample);
    const TSignal before = ValuesOf(sample);
    int last = 4299;
    stretcher.Stretch(4000, last);
    // Doubling the 300 frames from 4000 to 4299 adds 300 more, so the range now ends at 4299 + 300
    // = 4599.
    EXPECT_EQ(last, 4599);
    EXPECT_EQ(sample.Length(), 4410 + 300);
    for (int i = 4300; i < 4600; ++i) ASSERT_EQ(sample.GetValue(i, 0), 0) << i;
    // Frame 3990 lies just before the range and must keep its value.
    EXPECT_FLOAT_EQ(sample.GetValue(3990, 0), before[3990]);
}

} // namespace kestrin
