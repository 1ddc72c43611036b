#pragma once

// Drum grooves as a drummer plays them: patterns of sixteenth notes for kick, snare, hats and ride, with swing, ghost
// notes, a bass line and a chord, at any tempo, rate and length, and with a tempo that drifts. Every hit is made from
// a fixed seed, so a groove is the same on every run.

#include "support/Samples.h"

#include <random>
#include <string>
#include <vector>

namespace kestrin {

enum class TVoice { Kick, Snare, Ghost, ClosedHat, OpenHat, Ride, Bass };

/// One voice's bar: sixteen steps, 'X' an accented hit, 'x' a plain one, '.' none.
struct TPart {
    TVoice Voice;
    const char* Steps;
};

struct TGroove {
    const char* Name;
    std::vector<TPart> Parts;
    /// Off-beat eighths and sixteenths fall on the beat's triplets: a shuffle.
    bool Swing = false;
    bool BassAndChord = false;
    /// The counted beat as a multiple of the written one: a half-time feel is counted at the kick and the snare's
    /// pulse, half the written tempo, and a double-time feel at theirs, twice it.
    double Feel = 1;
};

/// Where the beats of a groove fall: from `Bpm` at the start to `EndBpm` after `DriftBeats` beats, then steady.
struct TTempoCurve {
    double Bpm, EndBpm = 0;
    int DriftBeats = 0;

    double BpmAt(int beat) const {
        if (DriftBeats <= 0 || EndBpm <= 0) return Bpm;
        return Bpm + (EndBpm - Bpm) * std::min(1.0, double(beat) / DriftBeats);
    }
};

namespace grooves {

/// Mixes one hit of `voice` at `at` with the gain `gain`; `pitch` is the bass's note in Hz.
inline void AddVoice(TSignal& signal, TVoice voice, int at, double rate, double gain, double pitch = 55) {
    std::mt19937 random(7 + unsigned(at) * 31 + unsigned(voice));
    const double seconds = voice == TVoice::Kick        ? 0.3
                           : voice == TVoice::Snare     ? 0.2
                           : voice == TVoice::Ghost     ? 0.08
                           : voice == TVoice::ClosedHat ? 0.05
                           : voice == TVoice::OpenHat   ? 0.25
                           : voice == TVoice::Ride      ? 0.6
                                                        : 0.2;
    const int length = int(rate * seconds);
    double phase = 0, last = 0, previous = 0, low = 0;
    for (int i = 0; i < length && at + i < int(signal.size()); ++i) {
        const double t = i / rate;
        const double noise = random() * 0x1p-32 - 0.5;
        // Noise differenced twice keeps only its highs, as cymbals sound.
        const double highs = noise - 2 * last + previous;
        previous = last;
        last = noise;
        low += 0.05 * (noise - low);
        double value = 0;
        switch (voice) {
        case TVoice::Kick:
            phase += 2 * Pi * (50 + 90 * std::exp(-t * 35)) / rate;
            value = 0.9 * std::sin(phase) * std::exp(-t * 12);
            break;
        case TVoice::Snare:
        case TVoice::Ghost:
            value = (0.5 * (std::sin(2 * Pi * 185 * t) + 0.5 * std::sin(2 * Pi * 330 * t)) + 0.9 * noise) *
                    std::exp(-t * 20);
            break;
        case TVoice::ClosedHat: value = 0.25 * highs * std::exp(-t * 90); break;
        case TVoice::OpenHat: value = 0.22 * highs * std::exp(-t * 9); break;
        case TVoice::Ride:
            value = (0.05 * std::sin(2 * Pi * 3150 * t) + 0.04 * std::sin(2 * Pi * 4870 * t) + 0.1 * highs) *
                    std::exp(-t * 5);
            break;
        case TVoice::Bass:
            phase += 2 * Pi * pitch / rate;
            // A few partials of a plucked string.
            value = 0.3 * (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase)) *
                    std::exp(-t * 6) * std::min(1.0, t * 400);
            break;
        }
        // The last fifth fades out, so that no hit ends in a click.
        const double left = double(length - i) / (length / 5);
        if (left < 1) value *= 0.5 - 0.5 * std::cos(Pi * left);
        signal[size_t(at + i)] += float(gain * value);
    }
}

} // namespace grooves

/// A groove rendered: its mono signal and the frames of its beats (the last beat lies at or past the end).
struct TRendered {
    TSignal Signal;
    std::vector<double> Beats;
};

/// `bars` bars of `groove` at `rate`. A steady groove loops seamlessly: its length is a whole number of bars.
inline TRendered RenderGroove(const TGroove& groove, const TTempoCurve& tempo, int bars, double rate) {
    TRendered out;
    double t = 0;
    for (int k = 0; k <= 4 * bars; ++k) {
        out.Beats.push_back(t * rate);
        t += 60 / tempo.BpmAt(k);
    }
    out.Signal.resize(size_t(std::lround(out.Beats.back())));
    // A sixteenth's place within its beat; a shuffle moves the second eighth to the last triplet.
    const auto place = [&](int step) {
        const int beat = step / 4, within = step % 4;
        double fraction = within / 4.0;
        if (groove.Swing) fraction = within == 0 ? 0 : within == 2 ? 2.0 / 3 : within == 1 ? 1.0 / 3 : 5.0 / 6;
        const double start = out.Beats[size_t(beat)], end = out.Beats[size_t(beat + 1)];
        return int(std::lround(start + fraction * (end - start)));
    };
    // A loop is heard over and over: each hit's tail wraps around to the start.
    TSignal signal(out.Signal.size() + size_t(rate));
    constexpr double Notes[] = {55, 55, 65.4, 49};
    for (int bar = 0; bar < bars; ++bar)
        for (int s = 0; s < 16; ++s) {
            const int step = bar * 16 + s;
            for (const TPart& part : groove.Parts) {
                const char c = part.Steps[s];
                if (c == '.') continue;
                const double gain = part.Voice == TVoice::Ghost ? 0.15 : c == 'X' ? 1.0 : 0.6;
                grooves::AddVoice(signal, part.Voice, place(step), rate, gain, Notes[(s / 4) % 4]);
            }
            if (groove.BassAndChord && s % 2 == 0)
                grooves::AddVoice(signal, TVoice::Bass, place(step), rate, 1, Notes[(s / 4) % 4]);
        }
    for (size_t i = 0; i < signal.size(); ++i) out.Signal[i % out.Signal.size()] += signal[i];
    if (groove.BassAndChord) {
        // A steady chord, each partial in whole cycles of the loop.
        const double length = double(out.Signal.size());
        for (const double hz : {220.0, 277.2, 329.6, 440.0})
            for (size_t i = 0; i < out.Signal.size(); ++i)
                out.Signal[i] += float(0.06 * std::sin(2 * Pi * std::round(hz * length / rate) * double(i) / length));
    }
    return out;
}

/// The grooves that the tempo and beat tests play.
inline const std::vector<TGroove>& Grooves() {
    using enum TVoice;
    //                                       1...2...3...4...
    static const std::vector<TGroove> all = {
        {"rock", {{Kick, "X.......X.X....."}, {Snare, "....X.......X..."}, {ClosedHat, "X.x.X.x.X.x.X.x."}}},
        {"pop", {{Kick, "X.....x.X......."}, {Snare, "....X.......X..."}, {ClosedHat, "X.x.X.x.X.x.X.x."}}},
        {"four on the floor", {{Kick, "X...X...X...X..."}, {Snare, "....X.......X..."}, {OpenHat, "..x...x...x...x."}}},
        {"kick before three",
         {{Kick, "X.....X........."}, {Snare, "....X.......X..."}, {ClosedHat, "X.x.X.x.X.x.X.x."}}},
        {"kick after three",
         {{Kick, "X.........X....."}, {Snare, "....X.......X..."}, {ClosedHat, "X.x.X.x.X.x.X.x."}}},
        {"half time",
         {{Kick, "X.........x....."}, {Snare, "........X......."}, {ClosedHat, "X.x.X.x.X.x.X.x."}},
         false,
         false,
         0.5},
        {"double time",
         {{Kick, "X...X...X...X..."}, {Snare, "..X...X...X...X."}, {ClosedHat, "xxxxxxxxxxxxxxxx"}},
         false,
         false,
         2},
        {"ride", {{Kick, "X.......X......."}, {Snare, "....X.......X..."}, {Ride, "X...x...X...x..."}}},
        {"shuffle", {{Kick, "X.......X......."}, {Snare, "....X.......X..."}, {ClosedHat, "X.x.X.x.X.x.X.x."}}, true},
        {"breakbeat",
         {{Kick, "X.X.......X..x.."},
          {Snare, "....X.......X..."},
          {Ghost, ".......x.x.....x"},
          {ClosedHat, "X.x.X.x.X.x.X.x."}}},
        {"rock with bass and chord",
         {{Kick, "X.......X.X....."}, {Snare, "....X.......X..."}, {ClosedHat, "X.x.X.x.X.x.X.x."}},
         false,
         true},
        {"shuffle with bass and chord",
         {{Kick, "X.......X......."}, {Snare, "....X.......X..."}, {ClosedHat, "X.x.X.x.X.x.X.x."}},
         true,
         true},
    };
    return all;
}

} // namespace kestrin
