#pragma once

#include "support/Test.h"

#include <functional>
#include <string_view>

namespace kestrin {

/// True when the benchmarks run as tests: each piece of work then runs once, and may use less data.
bool IsUntimed();

/// The best of several timings of one call.
double SecondsPerCall(const std::function<void()>& work);

/// Times both in turn and prints their ratio next to the one aimed for (0: none). Speed never fails a run.
void PrintRatio(std::string_view title, double aim, const std::function<void()>& ours,
                const std::function<void()>& yardstick);

/// Keeps the optimiser from dropping the work that made a value.
template <class T>
void KeepAlive(const T& value) {
    asm volatile("" : : "r"(&value) : "memory");
}

} // namespace kestrin
