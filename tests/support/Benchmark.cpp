/*
 * Times work by running it in rounds of many calls and dividing, since one call may be too short
 * for the clock. CallsPerRound settles the length of a round first; the rounds then go to
 * SecondsPerCall, which keeps the fastest, or to TimeInTurns, whose rows FromRounds reduces to
 * medians and a spread for PrintRatio. When untimed, the work still runs once, but no figures come
 * back and nothing is printed.
 */
#include "support/Benchmark.h"

#include "base/Processor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kestrin {
namespace {

constexpr double ShortestRound = 0.03;

/// How many calls make a round long enough for the clock.
int CallsPerRound(const std::function<void()>& work) {
    // Work of 1 ms takes 1, 4, 16 and then 64 ms, so 64 calls make a round. The cap of 4 to the
    // power of 14 calls ends the loop for work that takes next to no time.
    for (int calls = 1;; calls *= 4) {
        const double start = GetSecondsNow();
        for (int i = 0; i < calls; ++i) work();
        if (GetSecondsNow() - start >= ShortestRound || IsUntimed() || calls >= (1 << 28)) return calls;
    }
}

double SecondsPerCallOfRound(const std::function<void()>& work, int calls) {
    const double start = GetSecondsNow();
    for (int i = 0; i < calls; ++i) work();
    return (GetSecondsNow() - start) / calls;
}

// Takes a copy because it sorts. The values must not be empty; FromRounds checks that.
double Median(std::vector<double> values) {
    std::ranges::sort(values);
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

bool IsUntimed() {
    // Read once, so a later change of the environment has no effect.
    static const bool untimed = std::getenv("KESTRIN_UNTIMED") != nullptr;
    return untimed;
}

double SecondsPerCall(const std::function<void()>& work, int rounds) {
    const int calls = CallsPerRound(work);
    if (IsUntimed()) return 0;
    double best = SecondsPerCallOfRound(work, calls);
    // Other load on the machine makes a round slower, so the fastest one is nearest to the real
    // cost.
    for (int i = 1; i < rounds; ++i) best = std::min(best, SecondsPerCallOfRound(work, calls));
    return best;
}

std::vector<std::vector<double>> TimeInTurns(const std::vector<std::function<void()>>& work, int rounds) {
    // Measuring the calls of a round also warms each piece up.
    std::vector<int> calls;
    for (const auto& piece : work) calls.push_back(CallsPerRound(piece));
    if (IsUntimed()) return {};
    std::vector<std::vector<double>> seconds(work.size());
    const size_t count = work.size();
    for (int round = 0; round < std::max(rounds, 1); ++round) {
        // Each piece goes first in turn, so that none always finds the caches as another left them.
        for (size_t k = 0; k < count; ++k) {
            // With three pieces, round 1 runs them in the order 1, 2, 0.
            const size_t piece = (k + size_t(round)) % count;
            seconds[piece].push_back(SecondsPerCallOfRound(work[piece], calls[piece]));
        }
    }
    return seconds;
}

TTimings FromRounds(std::span<const double> ours, std::span<const double> yardstick) {
    if (ours.empty() || ours.size() != yardstick.size()) return {};
    std::vector<double> ratios;
    // Pairs the two timings of one round, which met much the same load. The lists must therefore
    // keep the order of the rounds.
    for (size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / yardstick[i]);
    return {Median({ours.begin(), ours.end()}), Median({yardstick.begin(), yardstick.end()}),
            *std::ranges::min_element(ratios), *std::ranges::max_element(ratios)};
}

TTimings TimeBoth(const std::function<void()>& ours, const std::function<void()>& yardstick, int rounds) {
    const auto seconds = TimeInTurns({ours, yardstick}, rounds);
    return seconds.empty() ? TTimings{} : FromRounds(seconds[0], seconds[1]);
}

void PrintRatio(std::string_view title, double aim, TTimings timings, std::string_view note) {
    if (IsUntimed()) return;
    const double ratio = timings.Ours / timings.Yardstick;
    std::printf("%-72s %7.2fx", std::string(title).c_str(), ratio);
    if (timings.HighestRatio > 0) std::printf("  (spread %.2f-%.2fx)", timings.LowestRatio, timings.HighestRatio);
    if (aim > 0) std::printf("  (aim %gx%s)", aim, ratio > aim ? ", missed" : "");
    if (!note.empty()) std::printf("  %s", std::string(note).c_str());
    std::printf("\n");
}

void PrintRatio(std::string_view title, double aim, const std::function<void()>& ours,
                const std::function<void()>& yardstick, int rounds) {
    PrintRatio(title, aim, TimeBoth(ours, yardstick, rounds));
}

void PrintNotMeasured(std::string_view title, std::string_view why) {
    if (IsUntimed()) return;
    std::printf("%-72s not measured: %s\n", std::string(title).c_str(), std::string(why).c_str());
}

} // namespace kestrin
