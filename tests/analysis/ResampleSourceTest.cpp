/*
 * Renders a 1 kHz sine through the resampler into a 48 kHz renderer and checks pitch, level and
 * read position.
 */
#include "Measures.h"
#include "audio/resampling/Resampler.h"
#include "dsp/AudioRenderer.h"
#include "support/Samples.h"

namespace kestrin {

TEST(ResampleSource, PlaysASampleAtTheRendererRate) {
    const TTestSample sample(Sine(44100, 1000));
    TAudioRenderer renderer;
    renderer.SetSampleRate(48000);
    TResampler resampler;
    resampler.SetStretchMode(1, &renderer);
    resampler.SetSample(sample, false);
    TSignal out(40000);
    // 40000 frames at 48 kHz take 36750 at 44.1 kHz, so the sample doesn't run out.
    ASSERT_EQ(resampler.Render(out.data(), int(out.size())), int(out.size()));
    // Leaves out 1000 frames at each end.
    const auto middle = std::span(out).subspan(1000, 38000);
    EXPECT_NEAR(CentsBetween(FrequencyOf(middle, 48000), 1000), 0, 0.1);
    EXPECT_NEAR(LevelDifference(middle, 0.5), 0, 0.05);
    // The read position follows, in frames of the sample.
    EXPECT_NEAR(resampler.Position(), 40000 * 44100.0 / 48000, 1);
}

} // namespace kestrin
