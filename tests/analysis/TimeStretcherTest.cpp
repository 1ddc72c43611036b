#include "analysis/TimeStretcher.h"
#include "analysis/Measures.h"
#include "support/Samples.h"
#include "support/Test.h"

namespace kestrin {

TEST(ClampStretchRatios, KeepsTheProductThenThePitchInBounds) {
    struct TCase {
        double Time, Pitch, ClampedTime, ClampedPitch;
    };
    const TCase cases[] = {
        {1, 1, 1, 1},       {0.5, 0.1, 0.5, 0.25},                 // 0.2 by the product, then 0.25 by the pitch bound
        {20, 1, 10, 1},     {0.01, 1, 0.1, 1},     {10, 2, 10, 1}, // the product bound
        {0.1, 0.5, 0.1, 1},                                        // the product bound raises it
        {0.1, 20, 0.1, 4},                                         // the pitch bound wins over the product
    };
    for (const TCase& c : cases) {
        double time = c.Time, pitch = c.Pitch;
        ClampStretchRatios(time, pitch);
        EXPECT_DOUBLE_EQ(time, c.ClampedTime) << c.Time << " " << c.Pitch;
        EXPECT_DOUBLE_EQ(pitch, c.ClampedPitch) << c.Time << " " << c.Pitch;
    }
}

namespace {

/// Stretches interleaved floats with a method, to `time` times their length.
TSignal Stretched(const TSignal& source, int channels, int method, double time, double pitch) {
    TTimeStretcher stretcher;
    EXPECT_EQ(stretcher.Init(256, channels, 44100, method), 0);
    const int frames = int(source.size()) / channels;
    const int destFrames = int(std::lround(frames * time));
    TSignal dest(size_t(destFrames) * channels, 1.0f);
    stretcher.Process(source.data(), dest.data(), frames, destFrames, pitch, channels, true);
    return dest;
}

} // namespace

TEST(TimeStretcher, KeepsASineInTuneAndLevelWithEveryMethod) {
    const TSignal sine = Sine(44100, 440);
    struct TCase {
        double Time, Pitch, Hz;
    };
    const TCase cases[] = {{0.5, 1, 440}, {2, 1, 440}, {10, 1, 440}, {1, 0.5, 220}, {1, 2, 880}};
    for (int method = smV3Generic; method < StretchMethodCount; ++method)
        for (const TCase& c : cases) {
            const TSignal out = Stretched(sine, 1, method, c.Time, c.Pitch);
            // The edges fade in and out with the window.
            const auto middle = std::span(out).subspan(out.size() / 8, out.size() * 3 / 4);
            const std::string label = "method " + std::to_string(method) + " time " + std::to_string(c.Time) +
                                      " pitch " + std::to_string(c.Pitch);
            EXPECT_NEAR(CentsBetween(FrequencyOf(middle, 44100), c.Hz), 0, 3) << label;
            EXPECT_NEAR(LevelDifference(middle, 0.5), 0, 1) << label;
        }
}

} // namespace kestrin
