#pragma once

// ffmpeg's afir as a yardstick for convolutions.

#include "support/Benchmark.h"
#include "support/native/Programs.h"

namespace kestrin {

/// Times `ours` against ffmpeg's afir convolving `dry` with `room`. Its start-up and its setting up of the impulse
/// cost as much for `shortDry` as for `dry`, so the yardstick is the difference, scaled to the whole of `dry`.
inline TTimings AgainstAfir(const std::function<void()>& ours, const TString& dry, double drySeconds,
                            const TString& shortDry, double shortSeconds, const TString& room) {
    const auto afir = [&](const TString& input) {
        return [&, input] {
            OutputOf("ffmpeg -v error -i " + Quoted(input) + " -i " + Quoted(room) +
                     " -filter_complex_threads 1 -lavfi afir -f null -");
        };
    };
    const TTimings withStartUp = TimeBoth(ours, afir(dry));
    const double shortRun = SecondsPerCall(afir(shortDry));
    return {withStartUp.Ours, (withStartUp.Yardstick - shortRun) * drySeconds / (drySeconds - shortSeconds)};
}

} // namespace kestrin
