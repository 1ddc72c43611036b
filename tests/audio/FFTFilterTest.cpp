/*
 * Checks the FFT filter against results worked out directly: a plain convolution, a flat curve, a
 * shifted impulse and a change of rate. A test sets the target and an impulse or curve, then runs
 * Filter, Mix and AddTail through Apply, or Filter alone to see how it alters the range.
 */
#include "audio/FFTFilter.h"
#include "audio/Hooks.h"
#include "support/Samples.h"

namespace kestrin {

/// Answers the end of the range with its tail.
static int Apply(TFFTFilter& filter, int start, int end) {
    filter.Filter(start, end);
    filter.Mix(start, end);
    filter.AddTail(start, end);
    return end;
}

TEST(FFTFilter, EqualsDirectConvolutionOverSeveralBlocks) {
    TSignal impulse = Noise(60, 2);
    impulse.insert(impulse.begin(), 7, 0);
    const TSignal input = Noise(150000);
    const int start = 1000, end = 149990;

    TTestSample sample(input);
    TFFTFilter filter;
    filter.SetTarget(sample);
    filter.SetImpulse(TTestSample(impulse), TImpulseMode::Plain);
    filter.SetDryGain(0.25f);
    EXPECT_EQ(Apply(filter, start, end), end + 66);

    double energy = 0;
    for (const float tap : impulse) energy += tap * tap;
    TSignal expected = input;
    expected.resize(end + 67);
    for (int i = start; i <= end; ++i) expected[i] *= 0.25f;
    // Reads the untouched input, as expected already holds scaled frames and tails. The 67 taps, 7
    // zeros and 60 of noise, are divided by the root of their energy and reach 66 frames past the
    // end.
    for (int i = start; i <= end; ++i)
        for (int k = 0; k < 67; ++k) expected[i + k] += float(input[i] * impulse[k] / std::sqrt(energy));
    EXPECT_LT(LargestError(ValuesOf(sample), expected), 1e-5);
}

TEST(FFTFilter, AFlatCurveIsAlignedAndTransparentEvenWhenSmoothed) {
    for (const bool smooth : {false, true}) {
        TTestSample sample(Noise(4000), 2), curve(TSignal(513, 1));
        TFFTFilter filter;
        filter.SetTarget(sample);
        filter.SetEQCurve(curve, smooth);
        Apply(filter, 100, 1500);
        // Comparing in place also proves the alignment: a result late by even one frame would not
        // match noise.
        EXPECT_LT(LargestError(ValuesOf(sample), Noise(4000)), smooth ? 2e-3 : 1e-5);
        EXPECT_EQ(curve.Length(), 513);
    }
}

TEST(FFTFilter, ACurveOfTheWrongLengthIsReported) {
    TString shown;
    AudioHooks.ShowDebugMessage = [&shown](const TString& text) { shown = text; };
    TTestSample curve(TSignal(500));
    TFFTFilter().SetEQCurve(curve, false);
    // The hook refers to the local string, so it must be cleared before that string goes out of
    // scope.
    AudioHooks.ShowDebugMessage = nullptr;
    EXPECT_EQ(shown, u"Wrong EQ length.");
}

TEST(FFTFilter, ANegativeLatencyScalesTheWholeRangeAndAddsNoTail) {
    TTestSample sample({1, 2, 3, 4, 5, 6});
    TFFTFilter filter;
    filter.SetTarget(sample);
    filter.SetImpulse(TTestSample({1}), TImpulseMode::Plain);
    filter.SetLatency(-2);
    filter.SetPadEnd(false);
    filter.SetWetGain(10);
    EXPECT_EQ(Apply(filter, 0, 2), 2);
    // Each frame takes the input two frames later, times 10: frame 0 becomes 3 * 10, and frame 2
    // reads the 5 from beyond the range.
    EXPECT_LT(LargestError(ValuesOf(sample), {30, 40, 50, 4, 5, 6}), 1e-4);
}

TEST(FFTFilter, NoiseKeepsTheLevelAndAFasterImpulseRaisesTheRate) {
    TTestSample sample(Noise(4000));
    sample.SetSampleRate(22050);
    const double level = sample.GetRMS(0, 3999);
    TFFTFilter filter;
    filter.SetTarget(sample);
    filter.ComputeImpulse(300, 1);
    Apply(filter, 0, 3999);
    EXPECT_NEAR(sample.GetRMS(0, 3999), level, 1e-5);

    filter.SetImpulse(TTestSample({1, 1}, 2), TImpulseMode::UnitSum);
    filter.SetPeakLimit(0.01f);
    int start = 100, end = 200;
    filter.Filter(start, end);
    // The impulse is stereo at twice the sample's rate, so Filter converts the sample to match:
    // 4000 frames become 8000 and the range doubles with them.
    EXPECT_EQ(std::tuple(start, end, sample.Length(), sample.Channels()), std::tuple(200, 400, 8000, 2));
    // Filter alters the limit itself: 0.01 was set, and a negative value is left.
    EXPECT_LT(filter.PeakLimit(), 0);
}

} // namespace kestrin
