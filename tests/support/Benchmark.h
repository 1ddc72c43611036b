#pragma once

#include "support/Test.h"

#include <functional>
#include <string_view>

namespace kestrin {

/// True when the benchmarks run as tests: each piece of work then runs once, and may use less data.
bool IsUntimed();

/// The best of several timings of one call.
double SecondsPerCall(const std::function<void()>& work);

/// Seconds a call of each, the best of several rounds, measured in turn. Both 0 when untimed.
struct TTimings {
    double Ours = 0, Yardstick = 0;
};
TTimings TimeBoth(const std::function<void()>& ours, const std::function<void()>& yardstick);

/// Prints the ratio of the timings next to the one aimed for (0: none), with `note` after it. Speed never fails a run.
void PrintRatio(std::string_view title, double aim, TTimings timings, std::string_view note = {});

/// Times both in turn and prints their ratio.
void PrintRatio(std::string_view title, double aim, const std::function<void()>& ours,
                const std::function<void()>& yardstick);

/// Keeps the optimiser from dropping the work that made a value.
template <class T>
void KeepAlive(const T& value) {
    asm volatile("" : : "r"(&value) : "memory");
}

} // namespace kestrin
