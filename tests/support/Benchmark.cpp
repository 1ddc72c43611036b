#include "support/Benchmark.h"

#include "base/Processor.h"

#include <cstdio>
#include <cstdlib>

namespace kestrin {
namespace {

constexpr int Rounds = 5;

double TimeOneRound(const std::function<void()>& work) {
    constexpr double ShortestRound = 0.03;
    for (int calls = 1;; calls *= 4) {
        const double start = GetSecondsNow();
        for (int i = 0; i < calls; ++i) work();
        const double elapsed = GetSecondsNow() - start;
        if (elapsed >= ShortestRound || IsUntimed()) return elapsed / calls;
    }
}

} // namespace

bool IsUntimed() {
    static const bool untimed = std::getenv("KESTRIN_UNTIMED") != nullptr;
    return untimed;
}

double SecondsPerCall(const std::function<void()>& work) {
    double best = TimeOneRound(work);
    for (int i = 1; i < Rounds && !IsUntimed(); ++i) best = std::min(best, TimeOneRound(work));
    return best;
}

TTimings TimeBoth(const std::function<void()>& ours, const std::function<void()>& yardstick) {
    TTimings best{TimeOneRound(ours), TimeOneRound(yardstick)};
    if (IsUntimed()) return {};
    for (int i = 1; i < Rounds; ++i) {
        best.Ours = std::min(best.Ours, TimeOneRound(ours));
        best.Yardstick = std::min(best.Yardstick, TimeOneRound(yardstick));
    }
    return best;
}

void PrintRatio(std::string_view title, double aim, TTimings timings, std::string_view note) {
    if (IsUntimed()) return;
    const double ratio = timings.Ours / timings.Yardstick;
    std::printf("%-72s %7.2fx", std::string(title).c_str(), ratio);
    if (aim > 0) std::printf("  (aim %gx%s)", aim, ratio > aim ? ", missed" : "");
    if (!note.empty()) std::printf("  %s", std::string(note).c_str());
    std::printf("\n");
}

void PrintRatio(std::string_view title, double aim, const std::function<void()>& ours,
                const std::function<void()>& yardstick) {
    PrintRatio(title, aim, TimeBoth(ours, yardstick));
}

} // namespace kestrin
