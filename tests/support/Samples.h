/*
 * Makes test signals, wraps them in samples and reads them back as plain floats, so that a test
 * can compare what went in with what came out.
 */
#pragma once

#include "audio/WAVSample.h"
#include "support/Test.h"

#include <random>

namespace kestrin {

using TSignal = std::vector<float>;

// At the default rate, 441 Hz repeats every 100 frames.
inline TSignal Sine(int frames, double hz, double rate = 44100, double amplitude = 0.5) {
    TSignal signal(frames);
    for (int i = 0; i < frames; ++i) signal[i] = float(amplitude * std::sin(2 * Pi * hz * i / rate));
    return signal;
}

/// Uniform between -0.5 and 0.5.
inline TSignal Noise(int count, unsigned seed = 1) {
    // The standard fixes this generator's sequence, so a seed gives the same noise on every
    // platform.
    std::mt19937 random(seed);
    TSignal signal(count);
    for (float& value : signal) value = float(random() * 0x1p-32 - 0.5);
    return signal;
}

/// A sample of these interleaved values.
struct TTestSample : TWAVSample {
    // Values that do not fill a last frame are left out: 7 values in 2 channels make 3 frames.
    explicit TTestSample(const TSignal& values, int channels = 1, TSampleFormat format = TSampleFormat::Float32)
        : TWAVSample(channels, format, int(values.size()) / channels) {
        for (int i = 0; i < Length() * channels; ++i) SetValue(i / channels, i % channels, values[i]);
    }
};

inline TSignal ValuesOf(const TWAVSample& sample) {
    TSignal values(size_t(sample.Length()) * sample.Channels());
    // The end of the range is inclusive, hence the - 1.
    sample.ExtractRange(values.data(), 0, sample.Length() - 1, sample.Channels(), TSampleFormat::Float32);
    return values;
}

/// The largest difference, leaving out `margin` values at each end. Infinite for different lengths and for a NaN.
inline double LargestError(const TSignal& a, const TSignal& b, size_t margin = 0) {
    // Once infinite, the result stays so. A NaN needs its own check because std::max would pass
    // over it. Adding the margin to i, rather than taking it from the unsigned size, keeps short
    // signals from wrapping round.
    double largest = a.size() == b.size() ? 0 : INFINITY;
    for (size_t i = margin; i + margin < std::min(a.size(), b.size()); ++i)
        largest = std::isnan(a[i] - b[i]) ? INFINITY : std::max<double>(largest, std::abs(a[i] - b[i]));
    return largest;
}

using TExtents = std::vector<std::pair<int, int>>;

inline TExtents ExtentsOf(const TWAVSample& sample) {
    TExtents extents;
    for (const TWAVRegion& region : sample.Regions()) extents.emplace_back(region.Start, region.End);
    return extents;
}

} // namespace kestrin
