#pragma once

// Drum patterns made of a few synthetic hits, for the beat, tempo and class tests.

#include "support/Samples.h"

#include <random>
#include <string>

namespace kestrin {

enum class TDrum { Kick, Snare, HiHat };

inline const char* DrumClass(TDrum drum) {
    return drum == TDrum::Kick ? "Kick" : drum == TDrum::Snare ? "Snare" : "HiHat";
}

/// Mixes one hit into `signal` (mono) at `at`.
inline void AddHit(TSignal& signal, TDrum drum, int at, double rate = 44100, unsigned seed = 1) {
    std::mt19937 random(seed + unsigned(at));
    double phase = 0, last = 0, previous = 0;
    const int length = int(rate * (drum == TDrum::Kick ? 0.25 : drum == TDrum::Snare ? 0.18 : 0.06));
    for (int i = 0; i < length && at + i < int(signal.size()); ++i) {
        const double t = i / rate;
        double value;
        if (drum == TDrum::Kick) {
            phase += 2 * Pi * (50 + 70 * std::exp(-t * 30)) / rate;
            value = 0.9 * std::sin(phase) * std::exp(-t * 14);
        } else if (drum == TDrum::Snare) {
            value = 0.6 * (std::sin(2 * Pi * 190 * t) + 0.6 * std::sin(2 * Pi * 330 * t)) * std::exp(-t * 22);
        } else {
            // Noise, differenced twice to leave only its highs.
            const double noise = random() * 0x1p-32 - 0.5;
            value = 0.5 * (noise - 2 * last + previous) * std::exp(-t * 70);
            previous = last;
            last = noise;
        }
        // The last fifth fades out, so that no hit ends in a click.
        const double left = double(length - i) / (length / 5);
        if (left < 1) value *= 0.5 - 0.5 * std::cos(Pi * left);
        signal[size_t(at + i)] += float(value);
    }
}

struct THit {
    TDrum Drum;
    int Frame;
};

/// A bar pattern of kick and snare on the beats and hats between them, repeated over `seconds`.
inline TSignal DrumLoop(double bpm, double seconds, std::vector<THit>* hits = nullptr, double rate = 44100) {
    TSignal signal(size_t(seconds * rate));
    const double beat = 60 / bpm * rate;
    for (int k = 0; k * beat / 2 < double(signal.size()) - 1; ++k) {
        const int at = int(std::lround(k * beat / 2));
        const TDrum drum = k % 2 ? TDrum::HiHat : (k / 2) % 2 ? TDrum::Snare : TDrum::Kick;
        AddHit(signal, drum, at, rate);
        if (hits) hits->push_back({drum, at});
    }
    return signal;
}

} // namespace kestrin
