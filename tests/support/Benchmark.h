#pragma once

#include "support/Test.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace kestrin {

/// True when the benchmarks run as tests: each piece of work then runs once, and may use less data.
bool IsUntimed();

/// The rounds that a timing takes; noisy work takes more.
inline constexpr int UsualRounds = 5, NoisyRounds = 11;

/// The best of several timings of one call.
double SecondsPerCall(const std::function<void()>& work, int rounds = UsualRounds);

/// Seconds a call of each, the medians of rounds in which the two take turns, and the lowest and highest ratio of one
/// round's two timings: the spread that the machine's noise gives the figure. All 0 when untimed.
struct TTimings {
    double Ours = 0, Yardstick = 0;
    double LowestRatio = 0, HighestRatio = 0;
};
TTimings TimeBoth(const std::function<void()>& ours, const std::function<void()>& yardstick, int rounds = UsualRounds);

/// Seconds a call of each piece of work in each round, `[piece][round]`, the pieces taking turns within a round and
/// a different one going first in each. Empty when untimed, after each piece ran once.
std::vector<std::vector<double>> TimeInTurns(const std::vector<std::function<void()>>& work, int rounds = UsualRounds);

/// The timings of rounds in which the two sides took turns.
TTimings FromRounds(std::span<const double> ours, std::span<const double> yardstick);

/// Prints the ratio of the timings next to the one aimed for (0: none) and its spread, with `note` after it. Speed
/// never fails a run.
void PrintRatio(std::string_view title, double aim, TTimings timings, std::string_view note = {});

/// Times both in turn and prints their ratio.
void PrintRatio(std::string_view title, double aim, const std::function<void()>& ours,
                const std::function<void()>& yardstick, int rounds = UsualRounds);

/// Says that a figure could not be measured on this machine, and why. It is no failure.
void PrintNotMeasured(std::string_view title, std::string_view why);

/// Keeps the optimiser from dropping the work that made a value.
template <class T>
void KeepAlive(const T& value) {
    asm volatile("" : : "r"(&value) : "memory");
}

} // namespace kestrin
