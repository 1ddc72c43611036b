#pragma once

// Measurements of the analysis tests' results.

#include <cmath>
#include <span>

namespace kestrin {

/// The frequency of a steady tone, from the first and last of its rising zero crossings.
inline double FrequencyOf(std::span<const float> signal, double rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = 1; i < signal.size(); ++i)
        if (signal[i - 1] < 0 && signal[i] >= 0) {
            const double at = double(i - 1) + signal[i - 1] / (signal[i - 1] - signal[i]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0;
}

inline double CentsBetween(double hz, double reference) {
    return hz > 0 ? 1200 * std::log2(hz / reference) : INFINITY;
}

/// How many dB the sine's level lies above a sine of that amplitude.
inline double LevelDifference(std::span<const float> signal, double amplitude) {
    double sum = 0;
    for (float value : signal) sum += double(value) * value;
    const double rms = std::sqrt(sum / double(std::max<size_t>(signal.size(), 1)));
    return 20 * std::log10(rms * std::sqrt(2.0) / amplitude);
}

} // namespace kestrin
