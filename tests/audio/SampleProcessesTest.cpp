#include "audio/SampleProcesses.h"
#include "audio/formats/SampleLoader.h"
#include "support/Folders.h"
#include "support/Samples.h"

namespace kestrin {
namespace {

/// Two different channels with an offset, so that every process shows what it did to each.
TSignal Stereo(int frames) {
    TSignal left = Noise(frames, 3), right = Sine(frames, 1000, 44100, 0.3);
    TSignal values(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) values[2 * i] = 0.4f * left[i] + 0.1f, values[2 * i + 1] = right[i];
    return values;
}

/// What the process must make of the values of frames `start` .. `end`, as a plain formula.
using TFormula = void (*)(TSignal& values, int start, int end);

struct TProcessCase {
    TSampleProcess Process;
    TFormula Expected;
};

float Peak(const TSignal& values, int start, int end) {
    float peak = 0;
    for (int i = 2 * start; i < 2 * end + 2; ++i) peak = std::max(peak, std::abs(values[i]));
    return peak;
}

const TProcessCase ProcessCases[] = {
    {spReverse,
     [](TSignal& v, int s, int e) {
         for (int a = s, b = e; a < b; ++a, --b) std::swap(v[2 * a], v[2 * b]), std::swap(v[2 * a + 1], v[2 * b + 1]);
     }},
    {spReversePolarity,
     [](TSignal& v, int s, int e) {
         for (int i = 2 * s; i < 2 * e + 2; ++i) v[i] = -v[i];
     }},
    {spSwapChannels,
     [](TSignal& v, int s, int e) {
         for (int i = s; i <= e; ++i) std::swap(v[2 * i], v[2 * i + 1]);
     }},
    {spLeftToMono,
     [](TSignal& v, int s, int e) {
         for (int i = s; i <= e; ++i) v[2 * i + 1] = v[2 * i];
     }},
    {spRightToMono,
     [](TSignal& v, int s, int e) {
         for (int i = s; i <= e; ++i) v[2 * i] = v[2 * i + 1];
     }},
    {spNormalize,
     [](TSignal& v, int s, int e) {
         const float gain = 1 / Peak(v, s, e);
         for (int i = 2 * s; i < 2 * e + 2; ++i) v[i] *= gain;
     }},
    {spCenter,
     [](TSignal& v, int s, int e) {
         for (int c = 0; c < 2; ++c) {
             double sum = 0;
             for (int i = s; i <= e; ++i) sum += v[2 * i + c];
             for (int i = s; i <= e; ++i) v[2 * i + c] -= float(sum / (e - s + 1));
         }
     }},
    {spFadeIn, // Short ranges fade along a raised cosine.
     [](TSignal& v, int s, int e) {
         for (int i = s; i <= e; ++i)
             for (int c = 0; c < 2; ++c) v[2 * i + c] *= float((1 - std::cos(Pi * (i - s) / (e - s))) / 2);
     }},
};

TEST(SampleProcesses, EachWorksOnItsRangeAsItsFormulaSays) {
    for (const TProcessCase& test : ProcessCases) {
        const TSignal original = Stereo(400);
        TTestSample sample(original, 2);
        RunSampleProcess(sample, test.Process, 100, 299, DefaultNoiseThreshold);
        TSignal expected = original;
        test.Expected(expected, 100, 299);
        EXPECT_LT(LargestError(ValuesOf(sample), expected), 2e-3) << ToUTF8(SampleProcessItems[test.Process].Caption);
    }
}

TEST(SampleProcesses, TableIsInTagOrder) {
    for (size_t i = 0; i < SampleProcessItems.size(); ++i) EXPECT_EQ(size_t(SampleProcessItems[i].Tag), i);
}

TEST(SampleProcesses, NormalizingSixteenBitsLeavesFloats) {
    TTestSample sample(Sine(441, 441, 44100, 0.25), 1, TSampleFormat::Int16);
    RunSampleProcess(sample, spNormalize, 0, 440, DefaultNoiseThreshold);
    EXPECT_EQ(sample.Format(), TSampleFormat::Float32);
    EXPECT_NEAR(sample.GetPeak(0, 440), 1.0f, 1e-6f);
}

TEST(SampleProcesses, MonoFormatOnlyForEqualChannels) {
    TSignal same;
    for (const float value : Sine(100, 500)) same.insert(same.end(), {value, value});
    TTestSample equal(same, 2), different(Stereo(100), 2);
    RunSampleProcess(equal, spMonoFormat, 0, 99, DefaultNoiseThreshold);
    RunSampleProcess(different, spMonoFormat, 0, 99, DefaultNoiseThreshold);
    EXPECT_EQ(equal.Channels(), 1);
    EXPECT_EQ(ValuesOf(equal), Sine(100, 500));
    EXPECT_EQ(different.Channels(), 2);
}

TEST(SampleProcesses, LossyNormalizeOfLongRangesNormalizesPlainly) {
    // 31 seconds at 1000 Hz: too long to rotate phases.
    TTestSample sample(Sine(31000, 3, 1000, 0.25));
    sample.SetSampleRate(1000);
    const TSampleProcessResult result = RunSampleProcess(sample, spLossyNormalize, 0, 30999, DefaultNoiseThreshold);
    EXPECT_EQ(result.Gain, 0);
    EXPECT_NEAR(sample.GetPeak(0, 30999), 1.0f, 1e-6f);
    EXPECT_EQ(LossyNormalizeHint(0), u"Gain: -\u221EdB  0.00");
    EXPECT_EQ(LossyNormalizeHint(2), u"Gain: 6.0dB  2.00");
}

TEST(SampleProcesses, NoiseThresholdLiesAboveThePeak) {
    EXPECT_NEAR(NoiseThresholdFromPeak(0.1f), 0.11f, 1e-7f);
    EXPECT_EQ(NoiseThresholdFromPeak(0), 1.0f / (1 << 24));
}

/// Two regions of 1000 frames at 1000 Hz, the first at 0.5, the second at `second`, after "Normalize all regions".
TSignal NormalizedRegions(float second) {
    TSignal values(2000, 0.5f);
    std::fill(values.begin() + 1000, values.end(), second);
    TTestSample sample(values);
    sample.SetSampleRate(1000);
    sample.AddRegion("a", 0, 999);
    sample.AddRegion("b", 1000, 1999);
    NormalizeRegions(sample);
    return ValuesOf(sample);
}

TEST(SampleProcesses, NormalizeRegionsEvensOutLoudnessWithARamp) {
    // The second region at half the level is doubled, and the first ramps over its last 10 ms (10 frames) towards the
    // second's gain of 2, then the second ramps back towards region 0's 1.
    const TSignal result = NormalizedRegions(0.25f);
    EXPECT_FLOAT_EQ(result[500], 0.5f);
    EXPECT_FLOAT_EQ(result[989], 0.5f);
    EXPECT_FLOAT_EQ(result[999], 1.0f); // The region's last frame has the next one's gain.
    EXPECT_NEAR(result[994], 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ(result[1500], 0.5f);
    EXPECT_FLOAT_EQ(result[1999], 0.25f); // Ends on the last frame: ramps towards region 0's gain of 1.
}

TEST(SampleProcesses, NormalizeRegionsKeepsTheTailBeforeASilentRegion) {
    EXPECT_FLOAT_EQ(NormalizedRegions(0)[999], 0.5f);
}

} // namespace
} // namespace kestrin

namespace kestrin {
namespace {

std::unique_ptr<TWAVSample> ProcessReference(TStringView name) {
    auto sample = std::make_unique<TWAVSample>();
    EXPECT_EQ(LoadSampleFile(*sample, BuildFolder() + u"processes\\" + TString(name) + u".wav"), FileOK)
        << ToUTF8(name);
    return sample;
}

TEST(SampleProcesses, AgreeWithSox) {
    const struct {
        TSampleProcess Process;
        TStringView Reference;
    } cases[] = {
        {spNormalize, u"normalize"}, {spReverse, u"reverse"}, {spReversePolarity, u"invert"},
        {spSwapChannels, u"swap"},   {spLeftToMono, u"left"}, {spRightToMono, u"right"},
    };
    for (const auto& test : cases) {
        const std::unique_ptr<TWAVSample> sample = ProcessReference(u"source");
        RunSampleProcess(*sample, test.Process, 0, sample->Length() - 1, DefaultNoiseThreshold);
        // A channel taken over the whole length leaves a mono sample, where sox keeps two equal channels.
        const std::unique_ptr<TWAVSample> reference = ProcessReference(test.Reference);
        TSignal expected(size_t(reference->Length()) * sample->Channels());
        reference->ExtractRange(expected.data(), 0, reference->Length() - 1, sample->Channels(),
                                TSampleFormat::Float32);
        EXPECT_LT(LargestError(ValuesOf(*sample), expected), 1e-5) << ToUTF8(test.Reference);
    }
    // Resampled to half the rate, as the properties dialog does, within the filters' difference away from the ends.
    const std::unique_ptr<TWAVSample> sample = ProcessReference(u"source");
    sample->SetSampleRate(22050, 10);
    const std::unique_ptr<TWAVSample> reference = ProcessReference(u"rate22050");
    EXPECT_EQ(sample->Length(), reference->Length());
    EXPECT_LT(LargestError(ValuesOf(*sample), ValuesOf(*reference), 200), 2e-3);
}

} // namespace
} // namespace kestrin
