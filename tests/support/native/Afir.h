#pragma once

// ffmpeg's afir as a yardstick for convolutions.

#include "support/Benchmark.h"
#include "support/native/Programs.h"

namespace kestrin {

/// Times `ours` against ffmpeg's afir convolving `dry` with `room`. Its start-up and its setting up of the impulse
/// cost as much for `shortDry` as for `dry`, so the yardstick is the difference, scaled to the whole of `dry`. The
/// three runs take turns, and each round gives its own ratio.
inline TTimings AgainstAfir(const std::function<void()>& ours, const TString& dry, double drySeconds,
                            const TString& shortDry, double shortSeconds, const TString& room) {
    const auto afir = [&](const TString& input) {
        return [&, input] {
            OutputOf("ffmpeg -v error -i " + Quoted(input) + " -i " + Quoted(room) +
                     " -filter_complex_threads 1 -lavfi afir -f null -");
        };
    };
    const auto seconds = TimeInTurns({ours, afir(dry), afir(shortDry)}, NoisyRounds);
    if (seconds.empty()) return {};
    std::vector<double> yardstick;
    for (size_t i = 0; i < seconds[0].size(); ++i)
        yardstick.push_back((seconds[1][i] - seconds[2][i]) * drySeconds / (drySeconds - shortSeconds));
    return FromRounds(seconds[0], yardstick);
}

} // namespace kestrin
