#pragma once

#include "base/Numbers.h"

#include <bit>

namespace kestrin {

/// e^x to 14 digits, several times faster than the C library's on Windows: for the note path and for inner loops.
inline double FastExp(double x) {
    if (!(std::abs(x) < 700)) return std::exp(x);

    // x = octaves * ln 2 + r, with ln 2 in two parts so that r keeps its precision.
    const int octaves = Round(x * std::numbers::log2e);
    const double r = x - octaves * 0x1.62e42fee00000p-1 - octaves * 0x1.a39ef35793c76p-33;

    // The Taylor series, grouped so that the processor works on the groups side by side.
    const double r2 = r * r, r4 = r2 * r2;
    const double low = 1 + r + r2 * (1.0 / 2 + r * (1.0 / 6));
    const double middle = 1.0 / 24 + r * (1.0 / 120) + r2 * (1.0 / 720 + r * (1.0 / 5040));
    const double high = 1.0 / 40320 + r * (1.0 / 362880) + r2 * (1.0 / 3628800 + r * (1.0 / 39916800));
    return (low + r4 * (middle + r4 * high)) * std::bit_cast<double>(uint64_t(octaves + 1023) << 52);
}

} // namespace kestrin
