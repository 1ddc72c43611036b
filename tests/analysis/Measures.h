#pragma once

// Measurements of the analysis tests' results.

#include "base/Numbers.h"
#include "dsp/fourier/FFT.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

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

/// The fundamental of a periodic sound from 50 to 400 Hz: the shortest lag whose normalised autocorrelation comes
/// within a tenth of the best, placed by a parabola.
inline double FundamentalOf(std::span<const float> signal, double rate) {
    const int shortest = int(rate / 400), longest = int(rate / 50);
    const int count = int(signal.size()) - longest - 1;
    if (count <= 0) return 0;
    std::vector<double> r(size_t(longest + 2));
    for (int lag = shortest - 1; lag <= longest + 1; ++lag) {
        double product = 0, a = 0, b = 0;
        for (int i = 0; i < count; ++i) {
            product += double(signal[size_t(i)]) * signal[size_t(i + lag)];
            a += double(signal[size_t(i)]) * signal[size_t(i)];
            b += double(signal[size_t(i + lag)]) * signal[size_t(i + lag)];
        }
        r[size_t(lag)] = product / std::sqrt(a * b + 1e-30);
    }
    const double best = *std::max_element(r.begin() + shortest, r.begin() + longest + 1);
    for (int lag = shortest; lag <= longest; ++lag)
        if (r[size_t(lag)] > 0.9 * best && r[size_t(lag)] >= r[size_t(lag - 1)] &&
            r[size_t(lag)] >= r[size_t(lag + 1)]) {
            const double a = r[size_t(lag - 1)], b = r[size_t(lag)], c = r[size_t(lag + 1)];
            return rate / (lag + 0.5 * (a - c) / (a - 2 * b + c));
        }
    return 0;
}

/// Frames from 10 % to 90 % of the loudest 1 ms RMS within 20 ms after `onset`, looking back from it up to 30 ms
/// before the onset: an attack smeared ahead of its place rises from further back.
inline double RiseTime(std::span<const float> signal, int onset, double rate = 44100) {
    const int width = int(rate / 1000), from = std::max(0, onset - int(0.03 * rate));
    const int to = std::min(int(signal.size()) - width, onset + int(0.02 * rate));
    std::vector<double> rms(size_t(std::max(to - from, 0)));
    for (size_t i = 0; i < rms.size(); ++i) {
        double sum = 0;
        for (int j = 0; j < width; ++j) sum += double(signal[from + i + size_t(j)]) * signal[from + i + size_t(j)];
        rms[i] = std::sqrt(sum / width);
    }
    if (rms.empty()) return 0;
    const size_t peak = size_t(std::max_element(rms.begin() + (onset - from), rms.end()) - rms.begin());
    const auto below = [&](double level) {
        size_t i = peak;
        while (i > 0 && rms[i] >= level * rms[peak]) --i;
        return i;
    };
    return double(std::max<size_t>(below(0.9) - below(0.1), 1));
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

/// A short decaying burst every quarter of a second, over a quiet tone.
inline std::vector<float> ClickTrack(int frames, std::vector<int>& clicks) {
    auto signal = std::vector<float>(size_t(frames));
    for (int i = 0; i < frames; ++i) signal[size_t(i)] = float(0.02 * std::sin(2 * Pi * 220 * i / 44100));
    for (int at = 2205; at + 200 < frames; at += 11025) {
        clicks.push_back(at);
        for (int i = 0; i < 200; ++i) signal[size_t(at + i)] += float(0.8 * std::exp(-i / 30.0) * (i % 2 ? -1 : 1));
    }
    return signal;
}

/// Where the signal's magnitude peaks above half its largest, each peak the largest within 50 ms.
inline std::vector<int> PeaksOf(const std::vector<float>& signal) {
    const float largest = *std::max_element(signal.begin(), signal.end());
    std::vector<int> peaks;
    const int reach = 2205;
    for (int i = 0; i < int(signal.size()); ++i) {
        const float value = std::abs(signal[size_t(i)]);
        if (value < largest / 2) continue;
        bool isPeak = true;
        for (int j = std::max(0, i - reach); j < std::min(int(signal.size()), i + reach) && isPeak; ++j)
            isPeak = std::abs(signal[size_t(j)]) < value || (std::abs(signal[size_t(j)]) == value && j >= i);
        if (isPeak) peaks.push_back(i);
    }
    return peaks;
}

/// A vowel: a pulse train at `hz` through resonators at `formants`, each 90 Hz wide.
inline std::vector<float> Vowel(int frames, double hz, std::span<const double> formants, double rate = 44100) {
    auto signal = std::vector<float>(size_t(frames));
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        phase += hz / rate;
        if (phase >= 1) phase -= 1, signal[size_t(i)] = 1;
    }
    std::vector<float> out(signal.size());
    for (const double formant : formants) {
        const double r = std::exp(-Pi * 90 / rate), theta = 2 * Pi * formant / rate;
        const double a1 = -2 * r * std::cos(theta), a2 = r * r;
        double y1 = 0, y2 = 0;
        for (size_t i = 0; i < signal.size(); ++i) {
            const double y = (1 - r) * signal[i] - a1 * y1 - a2 * y2;
            y2 = y1, y1 = y;
            out[i] += float(y);
        }
    }
    return out;
}

/// The first two peaks of the envelope that the harmonics of `hz` trace, each placed by a parabola through the dB
/// levels of the loudest harmonic and its neighbours.
inline std::pair<double, double> FormantPeaks(std::span<const float> signal, double hz, double rate = 44100) {
    constexpr int Order = 16, Size = 1 << Order;
    TFFT fft;
    fft.Setup(Order, TPrecision::Single);
    std::vector<float> frame(Size);
    const size_t offset = signal.size() > Size ? (signal.size() - Size) / 2 : 0;
    for (int n = 0; n < Size && offset + n < signal.size(); ++n)
        frame[size_t(n)] = signal[offset + size_t(n)] * float(0.5 - 0.5 * std::cos(2 * Pi * n / Size));
    fft.Forward(frame.data(), frame.data());
    const auto magnitude = [&](int bin) { return std::hypot(frame[size_t(2 * bin - 1)], frame[size_t(2 * bin)]); };
    std::vector<double> levels;
    for (int k = 1; k * hz < 5000; ++k) {
        const int centre = int(std::lround(k * hz * Size / rate));
        double largest = 0;
        for (int bin = centre - 3; bin <= centre + 3; ++bin) largest = std::max<double>(largest, magnitude(bin));
        levels.push_back(20 * std::log10(largest + 1e-12));
    }
    std::vector<double> peaks;
    for (size_t k = 1; k + 1 < levels.size() && peaks.size() < 2; ++k)
        if (levels[k] > levels[k - 1] && levels[k] >= levels[k + 1]) {
            const double a = levels[k - 1], b = levels[k], c = levels[k + 1];
            const double offsetK = 0.5 * (a - c) / (a - 2 * b + c);
            peaks.push_back((double(k + 1) + offsetK) * hz);
        }
    peaks.resize(2);
    return {peaks[0], peaks[1]};
}

} // namespace kestrin
