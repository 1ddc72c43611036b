#include "analysis/TempoDetector.h"
#include "Drums.h"
#include "analysis/StretchLibrary.h"

namespace kestrin {

namespace {

/// The beats' frames: the hits on whole beats.
std::vector<int> BeatFrames(const std::vector<THit>& hits) {
    std::vector<int> beats;
    for (size_t i = 0; i < hits.size(); i += 2) beats.push_back(hits[i].Frame);
    return beats;
}

/// A loop of whole beats that lasts about two seconds.
TSignal ShortLoop(double bpm) {
    const int beats = int(std::lround(2 * bpm / 60));
    TSignal loop = DrumLoop(bpm, 60 * beats / bpm + 1);
    loop.resize(size_t(std::lround(60 * beats / bpm * 44100)));
    return loop;
}

/// Whole bars with a kick on beats 1 and 3, a snare of plain noise on 2 and 4, and a short burst of noise on each of
/// the beat's last `hatSteps` - 1 steps: off-beats with as much bass as the beats, a triplet feel or sixteenths. A
/// swung beat has one burst, a third of a half beat late.
TSignal OffBeatLoop(double bpm, int bars, int hatSteps, bool swing = false) {
    const double beat = 60 / bpm * 44100;
    TSignal loop(size_t(std::lround(4 * bars * beat)) + 44100);
    const TSignal noise = Noise(int(beat), 5);
    for (int k = 0; k < 4 * bars; ++k) {
        const int at = int(std::lround(k * beat));
        if (k % 2 == 0)
            AddHit(loop, TDrum::Kick, at);
        else
            for (int i = 0; i < int(beat / 2); ++i)
                loop[size_t(at + i)] += float(1.6 * noise[size_t(i)] * std::exp(-i / 44100.0 * 30));
        for (int step = 1; step < (swing ? 2 : hatSteps); ++step) {
            const double place = swing ? (1 + 1.0 / 3) / 2 : double(step) / hatSteps;
            const int hat = int(std::lround((k + place) * beat));
            for (int i = 0; i < 2000; ++i)
                loop[size_t(hat + i)] += float(0.5 * noise[size_t(i) * 3 % noise.size()] * std::exp(-i / 300.0));
        }
    }
    loop.resize(size_t(std::lround(4 * bars * beat)));
    return loop;
}

/// The loop with a steady chord under it, each partial in whole cycles of the loop.
TSignal WithChord(TSignal loop) {
    const double length = double(loop.size());
    for (const double hz : {220.0, 277.2, 329.6}) {
        const double cycles = std::round(hz * length / 44100);
        for (size_t i = 0; i < loop.size(); ++i)
            loop[i] += float(0.15 * std::sin(2 * Pi * cycles * double(i) / length));
    }
    return loop;
}

} // namespace

TEST(TempoDetector, FindsTheTempoAndTheBeatsOfDrumLoops) {
    for (const double bpm : {90.0, 120.0, 140.0}) {
        std::vector<THit> hits;
        TTestSample sample(DrumLoop(bpm, 16, &hits));
        TTempoDetector detector(sample);
        ASSERT_TRUE(detector.Detect(TTempoMarkers::BarsBeats));
        EXPECT_NEAR(sample.Tempo(), bpm, 0.2);
        EXPECT_TRUE(sample.Looped());

        // Every beat has its marker, named by bar and beat from the first kick on.
        const std::vector<int> beats = BeatFrames(hits);
        ASSERT_GE(sample.RegionCount(), int(beats.size()) - 2) << bpm;
        EXPECT_EQ(sample.Regions()[0].Name, "001:01");
        EXPECT_EQ(sample.Regions()[0].Kind, TRegionKind::Downbeat);
        EXPECT_EQ(sample.Regions()[1].Name, "001:02");
        for (const TWAVRegion& region : sample.Regions()) {
            const int nearest = *std::min_element(beats.begin(), beats.end(), [&](int a, int b) {
                return std::abs(a - region.Start) < std::abs(b - region.Start);
            });
            EXPECT_NEAR(region.Start, nearest, 441) << bpm << " " << region.Name;
        }
        EXPECT_EQ(sample.Regions()[0].Start, 0) << "the beat at frame 0";
    }
}

TEST(TempoDetector, HearsThroughNonFiniteSamples) {
    TSignal loop = DrumLoop(120, 16);
    loop[100000] = NAN;
    loop[200000] = -INFINITY;
    TTestSample sample(loop);
    TTempoDetector detector(sample);
    ASSERT_TRUE(detector.Detect(TTempoMarkers::BarsBeats));
    EXPECT_NEAR(sample.Tempo(), 120, 0.2);
}

TEST(TempoDetector, RepeatsAShortLoopUntilItHasAnEstimate) {
    for (const double bpm : {90.0, 120.0, 140.0}) {
        TTestSample sample(ShortLoop(bpm));
        TTempoDetector detector(sample);
        ASSERT_TRUE(detector.Detect(TTempoMarkers::Downbeat));
        EXPECT_NEAR(sample.Tempo(), bpm, 0.2);
        EXPECT_EQ(sample.GetDownbeatPos(), 0);
    }
}

TEST(TempoDetector, FindsTheTempoOfWholeBarLoopsFromSlowToFast) {
    // Kick and snare on the beats and hats between them: at a slow tempo the hats must not count as beats, at a
    // fast one the kicks alone must not, at any rate. Each loop is repeated until the tracker is sure.
    struct TCase {
        double Bpm, Rate = 44100;
    };
    for (const TCase c : {TCase{60}, {75}, {165}, {175}, {200}, {200, 48000}, {200, 96000}})
        for (const int bars : {1, 2, 8}) {
            const double beatFrames = 60 / c.Bpm * c.Rate;
            std::vector<THit> hits;
            TSignal loop = DrumLoop(c.Bpm, 4 * bars * 60 / c.Bpm + 1, &hits, c.Rate);
            loop.resize(size_t(std::lround(4 * bars * beatFrames)));
            TTestSample sample(loop);
            sample.SetSampleRate(c.Rate);
            TTempoDetector detector(sample);
            ASSERT_TRUE(detector.Detect(TTempoMarkers::BarsBeats));
            EXPECT_NEAR(sample.Tempo(), c.Bpm, 0.2) << c.Bpm << " " << c.Rate << " " << bars;
            const std::vector<int> beats = BeatFrames(hits);
            for (const TWAVRegion& region : sample.Regions()) {
                int distance = MaxInt;
                for (const int beat : beats) distance = std::min(distance, std::abs(beat - region.Start));
                EXPECT_LE(distance, int(c.Rate / 100)) << c.Bpm << " " << c.Rate << " " << bars << " " << region.Name;
            }
        }
}

TEST(TempoDetector, KeepsTheTempoOfLoopsWithNoiseBetweenTheBeats) {
    // Off-beats of plain noise rise in the bass as far as the beats do, and make an even pulse of half beats, on
    // which three halves fit as well as two, and a half or a double tempo nearly so; a triplet feel, a swing and
    // sixteenths put a burst just before each beat, where the grid must not go. A steady chord swells and fades
    // where its partials beat, and must not be heard as attacks.
    struct TShape {
        int HatSteps;
        bool Swing, Chord;
        std::vector<double> Bpms;
    };
    const TShape shapes[] = {{2, false, false, {60, 90, 120, 128, 140, 165, 175, 200}},
                             {3, false, false, {75, 90, 128, 165, 200}},
                             {4, false, false, {60, 120, 200}},
                             {2, true, false, {60, 140}},
                             {2, false, true, {60, 75, 120, 128, 165, 200}}};
    for (const TShape& shape : shapes)
        for (const double bpm : shape.Bpms)
            for (const int bars : {1, 4}) {
                const TSignal loop = OffBeatLoop(bpm, bars, shape.HatSteps, shape.Swing);
                TTestSample sample(shape.Chord ? WithChord(loop) : loop);
                TTempoDetector detector(sample);
                ASSERT_TRUE(detector.Detect(TTempoMarkers::BarsBeats));
                const std::string name = std::to_string(int(bpm)) + " BPM, " + std::to_string(shape.HatSteps) +
                                         (shape.Swing ? " swung" : "") + " steps, " + std::to_string(bars) + " bars" +
                                         (shape.Chord ? " over a chord" : "");
                EXPECT_NEAR(sample.Tempo(), bpm, 0.2) << name;
                const double beat = 60 / bpm * 44100;
                for (const TWAVRegion& region : sample.Regions())
                    EXPECT_LE(std::abs(region.Start - std::lround(region.Start / beat) * beat), 441) << name;
            }
}

TEST(TempoDetector, FollowsADriftingTempo) {
    // From 100 to 120 BPM over 20 s, with hats between the beats.
    TSignal signal(20 * 44100 + 22050);
    std::vector<int> beats;
    for (double t = 0; t < 20;) {
        const double step = 60 / (100 + t);
        beats.push_back(int(std::lround(t * 44100)));
        AddHit(signal, beats.size() % 2 ? TDrum::Kick : TDrum::Snare, beats.back());
        AddHit(signal, TDrum::HiHat, int(std::lround((t + step / 2) * 44100)));
        t += step;
    }

    // Beat by beat, the tracker gives the tempo of the moment.
    TLibraryObject<halvern::IBeatTracker> tracker(CreateBeatTracker(44100, 1));
    ASSERT_TRUE(tracker);
    TSignal block(signal);
    float* channels[] = {block.data()};
    tracker->Process(channels, int(block.size()));
    tracker->EndOfInput(0);
    tracker->ComputeGrid(40, 0, 0, 0);
    ASSERT_EQ(tracker->BeatCount(), int(beats.size()));
    for (int i = 0; i < tracker->BeatCount(); ++i) {
        halvern::THalvernBeat beat;
        tracker->GetBeat(i, &beat);
        EXPECT_NEAR(beat.Frame, beats[size_t(i)], 441) << i;
        const double seconds = beats[size_t(i)] / 44100.0;
        EXPECT_NEAR(beat.Tempo, 100 + seconds, 3) << i;
    }
    TTestSample sample(signal);
    TTempoDetector detector(sample);
    ASSERT_TRUE(detector.Detect(TTempoMarkers::BarsBeats));
    ASSERT_GE(sample.RegionCount(), int(beats.size()) - 4);
    int far = 0;
    for (const TWAVRegion& region : sample.Regions()) {
        int distance = MaxInt;
        for (const int beat : beats) distance = std::min(distance, std::abs(beat - region.Start));
        far += distance > 441;
    }
    EXPECT_EQ(far, 0);
}

TEST(TempoDetector, MarksOnsetsAndLeavesSilenceAlone) {
    std::vector<THit> hits;
    TTestSample drums(DrumLoop(100, 12, &hits));
    TTempoDetector onsets(drums);
    ASSERT_TRUE(onsets.Detect(TTempoMarkers::Onsets));
    EXPECT_EQ(drums.RegionCount(), int(hits.size()));

    // A short loop is heard several times over: its onsets fold back onto it, each once.
    std::vector<THit> loopHits;
    TSignal two = DrumLoop(120, 3, &loopHits);
    two.resize(2 * 44100);
    std::erase_if(loopHits, [](const THit& hit) { return hit.Frame >= 2 * 44100; });
    TTestSample loop(two);
    TTempoDetector folding(loop);
    ASSERT_TRUE(folding.Detect(TTempoMarkers::Onsets));
    EXPECT_EQ(loop.RegionCount(), int(loopHits.size()));
    for (const TWAVRegion& region : loop.Regions()) EXPECT_LT(region.Start, loop.Length());

    for (const int frames : {0, 5 * 44100}) {
        TTestSample silence{TSignal(size_t(frames))};
        silence.AddRegion("keep", 100);
        TTempoDetector detector(silence);
        ASSERT_TRUE(detector.Detect(TTempoMarkers::BarsBeats));
        EXPECT_EQ(silence.Tempo(), 0);
        EXPECT_FALSE(silence.Looped());
    }
}

TEST(TempoDetectorEx, SearchesTempoAndDownbeat) {
    TTestSample sample(DrumLoop(120, 12));
    TTempoDetectorEx detector;
    detector.Detect(sample);
    EXPECT_NEAR(detector.Tempo, 120, 0.05);
    EXPECT_DOUBLE_EQ(sample.Tempo(), detector.Tempo);
    // The search hears only the highs, where the hats stand on every half beat.
    EXPECT_NEAR(std::fmod(detector.Phase + 0.02, 0.5), 0.0, 0.05);

    sample.AddRegion("", 1000);
    sample.GetRegion(0)->Kind = TRegionKind::Downbeat;
    detector.ApplyResult(2);
    EXPECT_EQ(sample.FindDownbeat() == NoRegion, detector.Phase <= 0);

    TTestSample brief(Sine(40000, 440));
    detector.Detect(brief);
    EXPECT_EQ(detector.Tempo, 0);
    EXPECT_EQ(detector.Phase, 0);
}

} // namespace kestrin
