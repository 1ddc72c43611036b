#include "tools/audio/LoopTuner.h"
#include "support/Samples.h"

#include <cmath>

namespace kestrin {
namespace {

/// No crossfade, no snap and no blur: only the shortening.
constexpr TLoopTunerSettings Plain{.TensionWheel = 0, .SnapWheel = 1, .BlurOrderWheel = 1};

TEST(LoopTuner, ShortensTheLoopToWholePeriodsAndCrossfadesItsSeam) {
    struct TCase {
        TLoopTunerSettings Settings;
        double Period;
        int LoopStart, Crossfade;
    };
    const TCase cases[] = {
        {{.CFWheel = 0, .SnapWheel = 1, .BlurOrderWheel = 1}, 100, 1000, 0},
        {Plain, 100, 1000 + 1000, 1000},
        // A quarter off 4000 frames leaves 3000, a whole number of 4 x 100-frame periods: 2800.
        {{.SnapWheel = 4, .BlurOrderWheel = 1}, 100, 1000 + 1200, 1200},
        // A period that is unknown, or longer than the loop: single frames, or a loop of one frame.
        {{.SnapWheel = 4, .BlurOrderWheel = 1}, 0, 2000, 1000},
        {{.SnapWheel = 7, .BlurOrderWheel = 1}, 1000, 4999, 0},
    };
    for (const TCase& c : cases) {
        TTestSample sample(Sine(6000, 441));
        const TSignal before = ValuesOf(sample);
        const TLoopTuning tuned = TuneLoop(sample, 1000, 4999, c.Period, c.Settings);
        EXPECT_EQ(tuned.LoopStart, c.LoopStart);
        EXPECT_EQ(tuned.LoopEnd, 4999);
        EXPECT_EQ(tuned.Crossfade, c.Crossfade);
        EXPECT_EQ(sample.Loop().Start, c.LoopStart);
        // The loop's last frame has become the frame before the new start, so the jump continues the audio.
        if (c.Crossfade > 1) {
            EXPECT_NEAR(sample.GetValue(4999, 0), before[c.LoopStart - 1], 0.01);
        }
        if (c.Crossfade == 0) {
            EXPECT_EQ(ValuesOf(sample), before);
        }
    }
}

TEST(LoopTuner, BlursTheLoopWithCircularCopiesAtItsOwnPeak) {
    // Blur order 2 with no tension: weights 1 and 1/2, the second copy half a loop later.
    TSignal ramp(400);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i % 100) / 100 - 0.5f;
    TTestSample sample(ramp);
    const TLoopTunerSettings settings{.CFWheel = 0, .SnapWheel = 1, .BlurOrderWheel = 2, .BlurWheel = 0};
    TuneLoop(sample, 100, 299, 0, settings);

    std::vector<double> expected(200);
    double peak = 0;
    for (int k = 0; k < 200; ++k) {
        const int delayed = (k - 100 + 200) % 200;
        expected[k] = (ramp[100 + k] + 0.5 * ramp[100 + delayed]) / 1.5;
        peak = std::max(peak, std::abs(expected[k]));
    }
    const double gain = 0.5 / peak;
    for (int k = 0; k < 200; k += 17) EXPECT_NEAR(sample.GetValue(100 + k, 0), expected[k] * gain, 1e-5) << k;

    // Copies of silence stay silent rather than becoming NaN.
    TTestSample silent(TSignal(400));
    TuneLoop(silent, 100, 299, 50, {.BlurOrderWheel = 5});
    EXPECT_EQ(ValuesOf(silent), TSignal(400));
}

TEST(LoopTuner, EachRunStartsFromTheUntunedSample) {
    TTestSample sample(Sine(6000, 441));
    const TSignal before = ValuesOf(sample);
    TLoopTuner tuner(sample, 1000, 4999);
    tuner.Retune({});
    const TSignal once = ValuesOf(sample);
    tuner.Retune({});
    EXPECT_EQ(ValuesOf(sample), once);
    tuner.Restore();
    EXPECT_EQ(ValuesOf(sample), before);
    EXPECT_FALSE(sample.HasLoop());
}

} // namespace
} // namespace kestrin
