#include "Grooves.h"
#include "analysis/StretchLibrary.h"
#include "analysis/TempoDetector.h"

#include <cstdio>

namespace kestrin {

namespace {

/// What the detector made of one groove: how far its tempo and its markers lie from the counted beats, and how many
/// of those beats have no marker.
struct TVerdict {
    double Tempo = 0, TempoError = INFINITY, WorstMs = INFINITY;
    int Missed = 0, Markers = 0;

    bool Holds() const { return TempoError <= 0.2 && WorstMs <= 10 && Missed == 0; }
};

/// The tempi that the tracker considers.
constexpr double SlowestTempo = 40, FastestTempo = 240;

/// The beats that a listener counts: the written ones, every other one for a feel of one half, or each with the one
/// halfway after it for a feel of two. A feel whose pulse lies outside the tracker's tempi is counted as written.
double CountedFeel(const TGroove& groove, double bpm) {
    const double counted = bpm * groove.Feel;
    return counted >= SlowestTempo && counted <= FastestTempo ? groove.Feel : 1;
}

std::vector<double> CountedBeats(const std::vector<double>& beats, double feel) {
    std::vector<double> counted;
    for (size_t i = 0; i + 1 < beats.size(); ++i) {
        if (feel >= 1 || i % 2 == 0) counted.push_back(beats[i]);
        if (feel > 1) counted.push_back((beats[i] + beats[i + 1]) / 2);
    }
    counted.push_back(beats.back());
    return counted;
}

TVerdict Judge(const TGroove& groove, double bpm, int bars, double rate) {
    const TRendered rendered = RenderGroove(groove, {bpm}, bars, rate);
    TTestSample sample(rendered.Signal);
    sample.SetSampleRate(rate);
    TTempoDetector detector(sample);
    TVerdict verdict;
    if (!detector.Detect(TTempoMarkers::BarsBeats)) return verdict;
    const double feel = CountedFeel(groove, bpm);
    verdict.Tempo = sample.Tempo();
    verdict.TempoError = std::abs(sample.Tempo() - bpm * feel);
    const std::vector<double> counted = CountedBeats(rendered.Beats, feel);
    verdict.Markers = sample.RegionCount();
    verdict.WorstMs = 0;
    std::vector<bool> found(counted.size());
    for (const TWAVRegion& region : sample.Regions()) {
        size_t nearest = 0;
        for (size_t i = 0; i < counted.size(); ++i)
            if (std::abs(counted[i] - region.Start) < std::abs(counted[nearest] - region.Start)) nearest = i;
        const double ms = std::abs(counted[nearest] - region.Start) / rate * 1000;
        verdict.WorstMs = std::max(verdict.WorstMs, ms);
        if (ms <= 10) found[nearest] = true;
    }
    // Markers begin at the first bar; the last counted beat is where the loop starts again.
    const double first = sample.RegionCount() > 0 ? sample.Regions()[0].Start - rate / 100 : INFINITY;
    for (size_t i = 0; i + 1 < counted.size(); ++i) verdict.Missed += counted[i] >= first && !found[i];
    return verdict;
}

} // namespace

/// The tempo table is slow under the sanitizers: there each groove plays at every tempo, but at one length and rate
/// that change from tempo to tempo; the optimised build plays the whole table.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool WholeTable = false;
#else
constexpr bool WholeTable = true;
#endif

/// Each groove at every tempo, length and rate, counted at the level that its feel gives: within 0.2 BPM, every
/// marker within 10 ms of a counted beat and every counted beat from the first bar on marked.
class TGrooveTable : public testing::TestWithParam<size_t> {};

TEST_P(TGrooveTable, CountsTheBeat) {
    const TGroove& groove = Grooves()[GetParam()];
    const double tempi[] = {60, 75, 90, 100, 110, 128, 140, 165, 175, 200};
    const int lengths[] = {1, 2, 8};
    const double rates[] = {44100, 48000, 96000};
    int cells = 0, held = 0;
    for (size_t t = 0; t < std::size(tempi); ++t)
        for (size_t l = 0; l < std::size(lengths); ++l)
            for (size_t r = 0; r < std::size(rates); ++r) {
                if (!WholeTable && (l != t % 3 || r != (t / 3) % 3)) continue;
                const TVerdict verdict = Judge(groove, tempi[t], lengths[l], rates[r]);
                ++cells;
                held += verdict.Holds();
                EXPECT_TRUE(verdict.Holds())
                    << groove.Name << " at " << tempi[t] << " BPM, " << lengths[l] << " bars, " << rates[r]
                    << " Hz: heard " << verdict.Tempo << " BPM, worst marker " << verdict.WorstMs << " ms off, "
                    << verdict.Missed << " beats missed of " << verdict.Markers << " markers";
            }
    std::printf("%s: %d of %d counted right\n", groove.Name, held, cells);
}

INSTANTIATE_TEST_SUITE_P(TempoDetector, TGrooveTable, testing::Range<size_t>(0, Grooves().size()));

struct TDrift {
    size_t Groove;
    TTempoCurve Tempo;
};

/// Plays a drift to the tracker in one pass, as a whole song is heard: every beat is heard, each within 10 ms, with
/// the tempo of its moment.
void ExpectFollowed(const TDrift& drift) {
    const TGroove& groove = Grooves()[drift.Groove];
    const TRendered rendered = RenderGroove(groove, drift.Tempo, drift.Tempo.DriftBeats / 4 + 2, 44100);
    const std::string name = std::string(groove.Name) + " from " + std::to_string(int(drift.Tempo.Bpm)) + " to " +
                             std::to_string(int(drift.Tempo.EndBpm)) + " BPM";
    TLibraryObject<halvern::IBeatTracker> tracker(CreateBeatTracker(44100, 1));
    ASSERT_TRUE(tracker);
    TSignal block(rendered.Signal);
    float* channels[] = {block.data()};
    tracker->Process(channels, int(block.size()));
    tracker->EndOfInput(0);
    tracker->ComputeGrid(40, 0, 0, 0);
    const int count = tracker->BeatCount();
    EXPECT_EQ(count, int(rendered.Beats.size()) - 1) << name;
    for (int i = 0; i < count; ++i) {
        halvern::THalvernBeat beat;
        tracker->GetBeat(i, &beat);
        size_t k = 0;
        for (size_t j = 0; j + 1 < rendered.Beats.size(); ++j)
            if (std::abs(rendered.Beats[j] - beat.Frame) < std::abs(rendered.Beats[k] - beat.Frame)) k = j;
        EXPECT_LE(std::abs(rendered.Beats[k] - beat.Frame), 441) << name << ", beat " << i;
        EXPECT_NEAR(beat.Tempo, drift.Tempo.BpmAt(int(k)), 0.03 * drift.Tempo.Bpm) << name << ", beat " << i;
    }
}

TEST(TempoDetector, FollowsTheBeatOfDriftingGrooves) {
    // Rock and a shuffle speeding up and slowing down by a fifth over 16 to 64 beats, then steady for two bars.
    for (const TDrift& drift : {TDrift{0, {100, 120, 16}},
                                {0, {100, 120, 64}},
                                {0, {140, 168, 64}},
                                {0, {120, 96, 32}},
                                {0, {90, 72, 64}},
                                {8, {110, 132, 32}},
                                {8, {150, 120, 16}}})
        ExpectFollowed(drift);
}

} // namespace kestrin
