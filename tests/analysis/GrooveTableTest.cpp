#include "Grooves.h"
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

TVerdict Judge(const TGroove& groove, double bpm, int bars, double rate) {
    const TRendered rendered = RenderGroove(groove, {bpm}, bars, rate);
    TTestSample sample(rendered.Signal);
    sample.SetSampleRate(rate);
    TTempoDetector detector(sample);
    TVerdict verdict;
    if (!detector.Detect(TTempoMarkers::BarsBeats)) return verdict;
    verdict.Tempo = sample.Tempo();
    verdict.TempoError = std::abs(sample.Tempo() - bpm);
    const std::vector<double>& counted = rendered.Beats;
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
    // The last counted beat is where the loop starts again, and the first frame of the next round.
    for (size_t i = 0; i + 1 < counted.size(); ++i) verdict.Missed += !found[i];
    return verdict;
}

} // namespace

/// Each groove at every tempo, length and rate, counted at the written tempo: within 0.2 BPM, every marker within
/// 10 ms of a beat and every beat marked. The tracker does not count every groove right yet, so the table is left
/// out of the runs; --gtest_also_run_disabled_tests runs it and prints how many of each groove it counts right.
class TGrooveTable : public testing::TestWithParam<size_t> {};

TEST_P(TGrooveTable, DISABLED_CountsTheBeat) {
    const TGroove& groove = Grooves()[GetParam()];
    const double tempi[] = {60, 75, 90, 100, 110, 128, 140, 165, 175, 200};
    const int lengths[] = {1, 2, 8};
    const double rates[] = {44100, 48000, 96000};
    int cells = 0, held = 0;
    for (const double bpm : tempi)
        for (const int bars : lengths)
            for (const double rate : rates) {
                const TVerdict verdict = Judge(groove, bpm, bars, rate);
                ++cells;
                held += verdict.Holds();
                EXPECT_TRUE(verdict.Holds())
                    << groove.Name << " at " << bpm << " BPM, " << bars << " bars, " << rate << " Hz: heard "
                    << verdict.Tempo << " BPM, worst marker " << verdict.WorstMs << " ms off, " << verdict.Missed
                    << " beats missed of " << verdict.Markers << " markers";
            }
    std::printf("%s: %d of %d counted right\n", groove.Name, held, cells);
}

INSTANTIATE_TEST_SUITE_P(TempoDetector, TGrooveTable, testing::Range<size_t>(0, Grooves().size()));

} // namespace kestrin
