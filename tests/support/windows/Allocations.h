#pragma once

#include <cstdint>

namespace kestrin {

/// How many times the program's operator new has run. A program that asks gets the counting operators.
int64_t AllocationCount();

} // namespace kestrin
