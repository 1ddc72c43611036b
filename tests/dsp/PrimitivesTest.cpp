/*
 * Checks the small building blocks of the sound code against results worked out by hand or by a
 * plain loop. It goes from texts, sample conversion and positions through smoothing and mixing to
 * windows, Fourier analysis and peak following. The tests share no state, and their signals are
 * generated, so each run sees the same input. Where a routine may work in place or in blocks, the
 * test also runs it that way, since overlapping buffers and block borders are where such code
 * differs from the plain loop.
 */
#include "dsp/AudioRenderer.h"
#include "dsp/Constants.h"
#include "dsp/FixedPos.h"
#include "dsp/Mixing.h"
#include "dsp/Smoothing.h"
#include "dsp/ValueTexts.h"
#include "dsp/buffers/Blocks.h"
#include "dsp/buffers/EdgeSmoothing.h"
#include "dsp/buffers/ZeroCrossing.h"
#include "dsp/filters/PeakLookahead.h"
#include "dsp/filters/SpringHighPass.h"
#include "dsp/fourier/FFTBank.h"
#include "dsp/fourier/FreqScale.h"
#include "support/Test.h"

#include <random>

namespace kestrin {

TEST(ValueTexts, ReadAsAMusicianExpects) {
    // The decibels use the size of the gain and the second number keeps its sign: 0.5 is -6.02 dB.
    // Back the other way, 6 dB is 1.995, shown as 2.00. A pan of 0.4% already reads as centred,
    // and a unit is singular for 1.
    const std::pair<TString, TStringView> cases[] = {
        {PanToText(0.004), u"Centered"},
        {PanToText(-0.25), u"25% left"},
        {SeparationToText(-1), u"100% separated"},
        {GainToDbText(-0.5), u"-6.02dB  -0.50"},
        {DbToText(6), u"6.00dB  2.00"},
        {PercentText(0.125), u"12%"},
        {PitchValueToText(1, TPitchUnit::Semitone, 2), u"+1.00 semitone"},
        {PitchValueToText(-2, TPitchUnit::Cent, 0), u"-2 cents"},
        {PitchValueToText(5, TPitchUnit::Hz, 1), u"+5.0 Hz"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ToUTF8(text), ToUTF8(expected));
    // A gain of zero has no finite level and must still give a text.
    EXPECT_EQ(ToUTF8(UpperCase(GainToDbText(0))), "-INFDB  0.00");
}

TEST(Blocks, RoundHalvesToEvenAndExpandInPlace) {
    std::array<int16_t, 4> rounded;
    // Halves go to the even neighbour: 0.5 to 0, 1.5 to 2 and -2.5 to -2. The last value is the
    // lowest an int16_t can hold.
    FloatToInt16Scaled(std::array{0.5f, 1.5f, -2.5f, -32768.f}, rounded, 1);
    EXPECT_EQ(rounded, (std::array<int16_t, 4>{0, 2, -2, -32768}));

    // The three mono samples fill the front half of the buffer. Expanding from the front would
    // overwrite the 2 before it was read.
    std::array<float, 6> frames{1, 2, 3};
    MonoToStereoInPlace(frames);
    EXPECT_EQ(frames, (std::array<float, 6>{1, 1, 2, 2, 3, 3}));
}

TEST(FixedPos, CarriesFractionsBothWays) {
    TFixedPos position;
    position.SetStep(1.75);
    position.StepN(3);
    // Three steps of 1.75 make 5.25, and a quarter of the 32-bit fraction is 1 << 30.
    EXPECT_EQ(std::pair(position.Whole, position.Frac), std::pair(5, 1u << 30));
    position.SetStep(-0.5);
    position.Step();
    // Going back by 0.5 gives 4.75. The fraction stays positive and the whole part is rounded
    // down, also when the step is negative.
    EXPECT_EQ(std::pair(position.Whole, position.Frac), std::pair(4, 3u << 30));
}

TEST(ZeroCrossing, PrefersBothChannelsThenOneThenQuiet) {
    const float mono[] = {-1, 1, 1, 1, -1};
    // Positions count from the pointer passed in. The sign changes between -2 and -1 and between 1
    // and 2, and the answer is the sample on the near side, so -1 and 1 are equally far.
    EXPECT_EQ(FindZeroCrossingMono(mono + 2, -2, 2), -1) << "a tie goes backwards";
    const float both[] = {1, 1, -1, 1, -1, 1, 1, -1}, one[] = {1, 1, 1, 1, -1, 1}, none[] = {1, 1, .2f, .2f, .5f, .5f};
    // The left channel alone changes after frame 0, but both change after frame 2, so the farther
    // place wins.
    EXPECT_EQ(FindZeroCrossingStereo(both, 0, 3), 2);
    EXPECT_EQ(FindZeroCrossingStereo(one, 0, 2), 1);
    // No sign changes here, so the quietest frame, the one at 0.2, is taken.
    EXPECT_EQ(FindZeroCrossingStereo(none + 4, -2, 0), -1);
}

TEST(EdgeSmoothing, BringsOnlyTheEdgeToRest) {
    std::vector<float> values(2 * 4410, 0.5f);
    SmoothBufferEdge(values, 44100, 2, true, 1);
    EXPECT_NEAR(values.back(), 0, 1e-4);
    // 1764 frames are 40 ms at 44100 Hz. The value just before them must be untouched.
    EXPECT_EQ(values[values.size() - 2 * 1764 - 1], 0.5f);
    // The channels are interleaved, so the previous sample of the same channel is two back. The
    // limit rules out an audible jump anywhere.
    for (size_t i = 2; i < values.size(); ++i) ASSERT_LT(std::abs(values[i] - values[i - 2]), 0.005f) << i;
}

TEST(Smoothing, EveryModeRisesSteadilyAndArrivesOnTime) {
    using enum TSmootherMode;
    for (const auto& [mode, shape] : {std::pair{OnePole, 0.0},
                                      {SpreadPoles, 0.98},
                                      {SpreadPoles, 0.0},
                                      {ThreePoles, 0.0},
                                      {TwoPoles, 0.0},
                                      {FractionalPoles, 2.5}}) {
        TSmoother smoother;
        SetupSmoother(smoother, mode, 1000, shape);
        TSmoothState state;
        state.Reset(2);
        double value = 2;
        // Every step is checked against the starting level of 2, so no mode may dip below it by
        // more than a thousandth.
        for (int i = 0; i < 1000; ++i) ASSERT_GE(value = smoother.Process(state, 3), 2 - 1e-3);
        // Arriving means 99% of the way: from 2 towards 3 that is 2.99 after the 1000 samples set
        // above. Only one pole meets it exactly.
        EXPECT_NEAR(value, 2.99, mode == OnePole ? 1e-9 : 0.015) << int(mode);
    }
    // 15 ms at 44100 Hz are 661.5 samples, after which this factor leaves 1% of the distance.
    EXPECT_FLOAT_EQ(TAudioRenderer().Smooth15ms(), std::pow(0.01, 1 / 661.5));
}

TEST(Mixing, PanFoldsTheFarSideIn) {
    const auto expect = [](float pan, float separation, bool linear, std::array<float, 4> expected) {
        TStereoGains g;
        ComputeStereoGains(g, pan, 1, separation, linear);
        const float gains[] = {g.LeftToLeft, g.RightToRight, g.RightToLeft, g.LeftToRight};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(gains[i], expected[i], 1e-6) << pan << " " << separation;
    };
    // Panned half right, the left keeps 0.5 and a quarter of it goes over to the right, whose own
    // 0.75 then makes the sum 1 again.
    expect(0.5f, 0, true, {0.5f, 0.75f, 0, 0.25f});
    expect(-1, 0, false, {Sqrt2 / 2, 0, Sqrt2 / 2, 0});
    expect(0, 1, false, {0.5f, 0.5f, 0.5f, 0.5f});
    // Full separation keeps what the channels share, 1.5 - 0.5 = 1, and doubles their difference,
    // 1.5 + 0.5 = 2.
    expect(0, -1, true, {1.5f, 1.5f, -0.5f, -0.5f});

    std::array<float, 6> frames{1, 2, 1, 2, 1, 2};
    EXPECT_TRUE(StereoGainKernel(frames, frames, {.RampLeftToLeft = 0.5f, .RampRightToLeft = 1}));
    // The gains start at zero and are applied before they step. Frame 1 has 1 * 0.5 + 2 * 1 = 2.5
    // on the left, frame 2 has 1 * 1 + 2 * 2 = 5, and nothing feeds the right.
    EXPECT_EQ(frames, (std::array<float, 6>{0, 0, 2.5f, 0, 5, 0}));
}

TEST(Mixing, KernelsGiveThePlainResultApartAndInPlace) {
    // 37 values are two whole runs and a tail.
    std::vector<float> source(37);
    for (size_t i = 0; i < source.size(); ++i) source[i] = float(i) / 3 - 5;
    const float gain = 0.7f;
    std::vector<float> scaled(source.size()), added(source.size()), addedToItself(source.size()), mono(18);
    for (size_t i = 0; i < source.size(); ++i) {
        scaled[i] = source[i] * gain;
        added[i] = 1 + source[i] * gain;
        addedToItself[i] = source[i] + source[i] * gain;
    }
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = (source[2 * i] + source[2 * i + 1]) * gain;

    std::vector<float> target(source.size(), 1), values = source;
    MulAddKernel(source, target, gain);
    // The comparison is exact, so a kernel has to round just as the plain loop above does, in its
    // runs and in its tail.
    EXPECT_EQ(target, added);
    MulAddKernel(values, values, gain);
    EXPECT_EQ(values, addedToItself);
    MulKernel(source, target, gain);
    EXPECT_EQ(target, scaled);
    values = source;
    MulKernel(values, values, gain);
    EXPECT_EQ(values, scaled);

    // 18 pairs use 36 of the 37 values; the odd one is left out.
    const auto stereo = std::span(source).first(2 * mono.size());
    StereoToMonoKernel(stereo, target, gain);
    EXPECT_EQ(std::vector(target.begin(), target.begin() + 18), mono);
    values = source;
    // In place, result i is written where sample i was, while pair i is read from 2 * i on, so a
    // kernel must read a run before it writes over it.
    StereoToMonoKernel(std::span(values).first(stereo.size()), values, gain);
    EXPECT_EQ(std::vector(values.begin(), values.begin() + 18), mono);
}

TEST(FreqScale, MapsBothWaysOneByOneAndInBlocks) {
    for (const double curve : {0.0, 0.5, 1.0}) {
        for (const TFreqScaleFlags flags : {TFreqScaleFlags(), TFreqScaleFlags(fqFromMinHz)}) {
            TFreqScale scale;
            SetupFreqScale(scale, 20, 22050, curve, flags);
            EXPECT_NEAR(scale.ToHz(1), 22050, 1e-6);
            for (const double position : {0.0001, 0.05, 0.3, 0.9}) {
                // Half the frequency goes in and the factor 2 restores it, while the factor 100
                // scales the result. The array is converted in place, and 0.02 of 100 allows for
                // single precision.
                float halfHz[] = {float(scale.ToHz(position) / 2)}, work[1], below[1];
                EXPECT_NEAR(scale.FromHz(scale.ToHz(position)), position, 1e-9);
                scale.FromHzArray(halfHz, work, below, 2, 100);
                EXPECT_NEAR(halfHz[0], 100 * position, 0.02);
            }
        }
    }
}

TEST(Windows, HaveTheirPublishedSums) {
    using enum TWindowFunction;
    const std::tuple<TWindowFunction, double, double> cases[] = {
        {BlackmanHarris, 0, 0.35875}, {BlackmanNuttall, 0, 0.36358}, {Hann, 0, 0.5},      {Hamming, 0, 0.53836},
        {Triangle, 0, 0.5},           {Gaussian, 0.4, 0.49510},      {Kaiser, 6, 0.5000}, {Tukey, 0.5, 0.75},
        {FlatTop, 0, 0.21558},        {Blackman, 0.16, 0.42}};
    for (const auto& [function, parameter, mean] : cases) {
        std::vector<float> window(4001);
        // The sum over the length is the window's mean. It falls a little short of the ideal for a
        // finite window: Hann sums to 2000 over 4001 points, or 0.49988.
        EXPECT_NEAR(FillWindow(window, function, parameter) / 4001, mean, 5e-4) << int(function);
        // With an odd length there is a true middle sample, and it has to be the peak.
        EXPECT_NEAR(window[2000], 1, 1e-5);
    }
}

TEST(FFTBank, FindsAToneBetweenBinsAndKnowsSilence) {
    TFFTBank bank;
    bank.Setup(12, 9);
    bank.SetWindow(4096, TWindowFunction::Hann, 0);
    bank.SetPhaseMode(true);
    // The signal has one sample more than the window. The output starts as ones, so a zero after
    // silence shows that it was written. The work size is in bytes, and the added float covers the
    // division's remainder.
    std::vector<float> signal(4097), out(2 * 2049, 1), work(bank.GetBufferSize() / sizeof(float) + 1);
    EXPECT_TRUE(bank.Analyze(signal.data(), out.data(), work.data()));
    EXPECT_EQ(out[100], 0);

    for (size_t i = 0; i < signal.size(); ++i) signal[i] = float(std::sin(2 * Pi * 400.25 * i / 4096));
    EXPECT_FALSE(bank.Analyze(signal.data(), out.data(), work.data()));
    // The first 2049 outputs are powers and the next 2049 the refined frequencies, counted in
    // bins. The tone at 400.25 peaks in bin 400 and its exact place is read from the second half.
    EXPECT_EQ(std::max_element(out.begin(), out.begin() + 2049) - out.begin(), 400);
    EXPECT_NEAR(out[2049 + 400], 400.25, 0.01);
}

// The bins are refined eight at a time with the rest one by one, so sizes with and without such a rest; tones above
// and below their bins, low and high, so that the phase advance falls in every quadrant.
TEST(FFTBank, RefinesTonesAtEverySizeAndPlace) {
    for (const int order : {4, 5, 10}) {
        const int size = 1 << order, bins = size / 2 + 1;
        TFFTBank bank;
        bank.Setup(order, order);
        bank.SetWindow(size, TWindowFunction::Hann, 0);
        bank.SetPhaseMode(true);
        std::vector<float> signal(size + 1), out(2 * bins), work(bank.GetBufferSize() / sizeof(float) + 1);
        for (const double place : {0.31, 0.45, 0.52, 0.7}) {
            for (const double offset : {-0.3, 0.2}) {
                // For order 4 and place 0.31, 2.48 rounds to bin 2 and the offset gives a tone at
                // 1.7. Its peak is still bin 2, which must then report 1.7.
                const double bin = std::round(place * (size / 2)) + offset;
                for (size_t i = 0; i < signal.size(); ++i) signal[i] = float(std::cos(2 * Pi * bin * i / size + 1));
                ASSERT_FALSE(bank.Analyze(signal.data(), out.data(), work.data()));
                const auto peak = std::max_element(out.begin(), out.begin() + bins) - out.begin();
                EXPECT_NEAR(out[size_t(bins + peak)], bin, 0.05) << order << " " << bin;
            }
        }
    }
}

// Bins below the floor keep their own frequency and the others are refined as without it, in groups of eight all
// below, all above or mixed, and in the rest; where a smaller member takes part, its power may stand in for a bin's
// own, so every bin is refined.
TEST(FFTBank, ARefinementFloorLeavesOnlyWeakBinsUnrefined) {
    for (const int order : {5, 10}) {
        for (const bool merged : {false, true}) {
            SCOPED_TRACE(testing::Message() << order << " " << merged);
            const int size = 1 << order, bins = size / 2 + 1;
            TFFTBank bank;
            // The smaller transform takes part only in the merged case, where the bank is also set
            // to half the length.
            bank.Setup(order, merged ? order - 1 : order);
            bank.SetWindow(size, TWindowFunction::BlackmanHarris, 0);
            bank.SetPhaseMode(true);
            bank.SelectForLength(merged ? size / 2 : size);
            std::vector<float> signal(size + 1), refined(2 * bins), floored(2 * bins),
                work(bank.GetBufferSize() / sizeof(float) + 1);
            // The second tone has a thousandth of the amplitude, so strong and weak bins stand at
            // different places in the spectrum.
            for (size_t i = 0; i < signal.size(); ++i)
                signal[i] = float(std::cos(2 * Pi * 0.3 * i) + 1e-3 * std::cos(2 * Pi * 0.13 * i));
            ASSERT_FALSE(bank.Analyze(signal.data(), refined.data(), work.data()));
            // Floors that rise with the bins, from the median power.
            std::vector<float> powers(refined.begin(), refined.begin() + bins), floors(powers.size());
            // This reorders the powers, which is why it works on a copy and leaves the refined
            // output alone.
            std::nth_element(powers.begin(), powers.begin() + bins / 2, powers.end());
            // For 17 bins the floor is 0 at bin 0, the median at bin 8 and twice the median at bin
            // 16.
            for (int k = 0; k < bins; ++k) floors[size_t(k)] = powers[size_t(bins / 2)] * float(k) / float(bins / 2);
            bank.SetRefinementFloors(floors);
            ASSERT_FALSE(bank.Analyze(signal.data(), floored.data(), work.data()));
            int unrefined = 0;
            // The first and last bins are left out of the comparison.
            for (int k = 1; k < bins - 1; ++k) {
                EXPECT_EQ(floored[size_t(k)], refined[size_t(k)]) << k;
                const float frequency = floored[size_t(bins + k)];
                if (!merged && floored[size_t(k)] < floors[size_t(k)]) {
                    EXPECT_EQ(frequency, float(k)) << k;
                    // Counts only the bins whose frequency the refinement would have moved, so the
                    // limit below shows that the floor really held some back.
                    unrefined += refined[size_t(bins + k)] != float(k);
                } else {
                    EXPECT_EQ(frequency, refined[size_t(bins + k)]) << k;
                }
            }
            if (!merged) {
                EXPECT_GT(unrefined, bins / 4);
            }
        }
    }
}

TEST(SpringHighPass, PassesJumpsAndForgetsLevels) {
    TSpringHighPass filter{.Gain = 0.00009134f, .Damping = 0.96f};
    std::vector<float> values(20000, 1);
    filter.ProcessBlock(values, values);
    // The jump from rest to 1 comes through almost whole, while the steady level after it has died
    // away by the end of the block.
    EXPECT_NEAR(values.front(), 1, 1e-3);
    EXPECT_NEAR(values.back(), 0, 1e-6);
}

TEST(PeakLookahead, EqualsABruteForceMaximum) {
    std::mt19937 random(3);
    std::vector<float> signal(1500), followed(1500);
    // Whole numbers from -1000 to 1000 are exact as floats, so the maxima can be compared for
    // equality. The fixed seed repeats the same signal.
    for (float& value : signal) value = float(int(random() % 2001) - 1000);
    for (const int length : {0, 2, 7, 73, 441}) {
        TPeakLookahead follower;
        follower.SetLength(length);
        // Feeding 100 samples first makes the follower carry its state over a block border, with
        // windows both shorter and longer than that block.
        follower.ProcessAbs(std::span(signal).first(100), followed);
        follower.ProcessAbs(std::span(signal).subspan(100), std::span(followed).subspan(100));
        for (int i = 0; i < 1500; ++i) {
            // The window ends at i and is cut at the start of the signal. With a Length() of 73 it
            // covers 27 to 99 at i = 99, and 0 to 10 at i = 10. The follower's own length is used,
            // not the one requested.
            const int first = std::max(i + 1 - follower.Length(), 0);
            ASSERT_EQ(followed[i], PeakAbs(std::span(signal).subspan(first, i + 1 - first))) << length << " " << i;
        }
    }
}

} // namespace kestrin
