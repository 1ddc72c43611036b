/*
 * Drives denoise runs over test samples and checks what reaches the engine, what comes back into
 * the sample and what the dialog shows. Most runs use the delay engine, whose output is its input
 * halved and late by a set latency, so results can be compared exactly. Two tests use the real
 * engine and measure noise, tone and repair in power and peak error instead. A learning run fills
 * a profile that a later run over the same sample applies. The last test paints the spectrum and
 * profile and reads pixels back.
 */
#include "tools/audio/DenoiseTool.h"
#include "DenoiseEngines.h"
#include "base/Progress.h"
#include "dsp/ValueTexts.h"
#include "editor/core/Viewport.h"
#include "editor/display/WAVScope.h"
#include "support/Pictures.h"
#include "support/Samples.h"
#include "tools/audio/DenoisePicture.h"
#include "tools/audio/EQMap.h"

#include <cmath>
#include <numeric>

namespace kestrin {
namespace {

constexpr int Rate = 48000;

// Both channels must have the same length, since the left one's size bounds the loop for both.
TSignal Interleave(const TSignal& left, const TSignal& right) {
    TSignal both(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        both[2 * i] = left[i];
        both[2 * i + 1] = right[i];
    }
    return both;
}

// Frames are interleaved, so frame i of a channel lies at i * Channels() + channel: frame 3 of the
// right channel in a stereo sample is value 7.
TSignal Channel(const TWAVSample& sample, int channel) {
    const TSignal all = ValuesOf(sample);
    TSignal one(size_t(sample.Length()));
    for (size_t i = 0; i < one.size(); ++i) one[i] = all[i * size_t(sample.Channels()) + size_t(channel)];
    return one;
}

// A sawtooth that repeats every 1000 frames, from -0.45 up to just under 0.45, passing 0 at frame
// 500.
TSignal Ramp(int frames) {
    TSignal ramp(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) ramp[size_t(i)] = float((i % 1000) * 0.0009 - 0.45);
    return ramp;
}

// Runs with default settings and drops whatever profile is learnt. Here, as in RunDenoiseRange,
// `end` is the last frame of the range and not one past it, so 100 frames are 0 to 99.
TDenoiseResult RunOver(IDenoiseEngine& engine, TWAVSample& sample, int start, int end, bool analyze = false,
                       std::span<const float> profile = {}) {
    std::vector<float> learnt;
    return RunDenoiseRange(engine, sample, start, end, {}, analyze, false, profile, learnt);
}

// The mean square; an empty span divides by 1 and gives 0 instead of a division by zero.
double Power(std::span<const float> values) {
    double sum = 0;
    for (const float v : values) sum += double(v) * v;
    return sum / double(std::max<size_t>(values.size(), 1));
}

// For ratios of power, not amplitude: half the amplitude is a quarter of the power, which gives
// about -6 dB.
double Db(double ratio) {
    return 10 * std::log10(ratio);
}

/// The amplitude of the component at `hz`, over a whole number of its periods.
double Amplitude(std::span<const float> signal, double hz) {
    double re = 0, im = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        const double phase = 2 * Pi * hz * double(i) / Rate;
        re += signal[i] * std::sin(phase);
        im += signal[i] * std::cos(phase);
    }
    // Taking the sine and cosine sums together makes the result independent of phase. A sine of
    // amplitude A correlates with its own frequency to A * N / 2, hence the factor 2 / N.
    return 2 * std::hypot(re, im) / double(signal.size());
}

} // namespace

TEST(DenoiseRun, SetsEveryParameterBeforeTheRunInItsOrder) {
    TDenoiseSettings settings;
    settings.DenThresWheel = 250;
    settings.DenAmtWheel = 1000;
    settings.ClipSensWheel = 900;
    settings.ClickSensWheel = 0;
    settings.UseClipBox = true;
    settings.NoiseOnlyBox = true;
    // Wheels run to 1000 and reach the engine as fractions, so 250 becomes 0.25. The clip level
    // runs against its wheel: 900 gives 1 - 0.9 = 0.1. Denoise is 1 and declick 0 without being
    // set above, so these two are the defaults.
    const std::array<TEngineParameter, 10> expected = {{{bpDenoise, 1},
                                                        {bpThreshold, 0.25f},
                                                        {bpAmount, 1},
                                                        {bpDeclip, 1},
                                                        {bpClipLevel, float(1 - 0.9)},
                                                        {bpDeclick, 0},
                                                        {bpClickSensitivity, 0},
                                                        {bpAnalyse, 1},
                                                        {bpRemovedOnly, 1},
                                                        {bpPreview, 0}}};
    EXPECT_EQ(DenoiseParameters(settings, true, false), expected);
    EXPECT_EQ(DenoiseParameters({}, false, true)[9], (TEngineParameter{bpPreview, 1}));

    TDelayEngine engine;
    TTestSample sample(Ramp(100));
    std::vector<float> learnt;
    RunDenoiseRange(engine, sample, 0, 99, settings, true, false, {}, learnt);
    // Comparing the whole list also catches a parameter that is sent twice or out of order.
    EXPECT_EQ(engine.Parameters, std::vector<TEngineParameter>(expected.begin(), expected.end()));
}

TEST(DenoiseRun, FeedsBlocksOfTheFixedSizeAndTheLatencyPastTheEnd) {
    struct TCase {
        int Latency, Frames;
        std::vector<int> Blocks;
    };
    // The frames fed are the range plus the latency, cut at 16384. 40000 + 2560 = 42560 leaves
    // 42560 - 2 * 16384 = 9792 for the last block, and a single frame with a latency of 3 makes
    // one block of 4.
    for (const TCase& test : {TCase{0, 40000, {16384, 16384, 7232}}, TCase{2560, 40000, {16384, 16384, 9792}},
                              TCase{2560, 16384, {16384, 2560}}, TCase{3, 1, {4}}}) {
        TDelayEngine engine;
        engine.LatencyFrames = test.Latency;
        TTestSample sample(Ramp(test.Frames));
        EXPECT_EQ(RunOver(engine, sample, 0, test.Frames - 1), TDenoiseResult::Done);
        EXPECT_EQ(engine.Blocks, test.Blocks) << test.Latency << " " << test.Frames;
    }

    // Progress counts the frames fed, of the range and the latency, under the run's own status text.
    std::vector<std::pair<int, int>> reported;
    ThreadProgress().Callback = [&reported](TObject*, int position, int total) {
        reported.emplace_back(position, total);
    };
    // The callback refers to the local `reported`, so it must be cleared before that vector goes.
    // Declared later, this guard runs first, also when the test leaves early.
    const TFinally quiet([] { ThreadProgress().Callback = {}; });
    TDelayEngine engine;
    engine.LatencyFrames = 2560;
    TTestSample sample(Ramp(40000));
    RunOver(engine, sample, 0, 39999);
    // The total is the last frame fed, 40000 + 2560 - 1 = 42559. After the opening report of 0 of
    // 1, each position is the first frame of a block.
    EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{0, 1}, {0, 42559}, {16384, 42559}, {32768, 42559}}));
    EXPECT_EQ(ThreadProgress().StatusText(), u"Denoising...");
}

// The engine delays by its latency and halves: the range must come back as exactly half its input, in place, with
// silence fed past the sample's end and the frames around the range untouched.
TEST(DenoiseRun, LinesTheOutputUpWithTheInputWhateverTheLatency) {
    // A latency of 16384 is exactly one block and 20000 is more than one, so whole blocks can come
    // back before the first frame of the range does. The delay lines get their leading zeros in
    // Reset(), so a run without a reset would show no delay at all.
    for (const int latency : {0, 1, 2560, 16384, 20000}) {
        // The whole sample, a range with audio on both sides, and one that starts inside and ends
        // with the sample.
        for (const auto& [start, end] : {std::pair{0, 39999}, std::pair{1234, 35000}, std::pair{30000, 39999}}) {
            const TSignal left = Ramp(40000), right = Sine(40000, 300, Rate);
            TTestSample sample(Interleave(left, right), 2);
            TDelayEngine engine;
            engine.LatencyFrames = latency;
            ASSERT_EQ(RunOver(engine, sample, start, end), TDenoiseResult::Done);
            const TSignal outLeft = Channel(sample, 0), outRight = Channel(sample, 1);
            for (int i = 0; i < 40000; ++i) {
                // Halving a float of this size is exact, so the comparisons need no tolerance.
                const float gain = i >= start && i <= end ? 0.5f : 1.0f;
                ASSERT_EQ(outLeft[size_t(i)], left[size_t(i)] * gain) << latency << " at " << i;
                ASSERT_EQ(outRight[size_t(i)], right[size_t(i)] * gain) << latency << " at " << i;
            }
        }
    }
}

TEST(DenoiseRun, GivesTheEngineTheProfileOnlyWhenItsSizeFits) {
    // The delay engine reports a profile size of 4, so four values fit and five do not.
    const std::vector<float> fits(4, -30.0f), other(5, -30.0f);
    TTestSample sample(Ramp(100));
    TDelayEngine engine;
    RunOver(engine, sample, 0, 99, false, fits);
    EXPECT_EQ(engine.ProfileTaken, fits);

    // A new engine, because the first one still holds the profile it took.
    TDelayEngine refused;
    RunOver(refused, sample, 0, 99, false, other);
    RunOver(refused, sample, 0, 99, false, {});
    EXPECT_TRUE(refused.ProfileTaken.empty());
}

TEST(DenoiseRun, AnAnalysisLearnsTheProfileAndWidensTheSampleButWritesNoAudio) {
    const TSignal values = Ramp(30000);
    TTestSample sample(values, 1, TSampleFormat::Int16);
    // Read back from the sample and not taken from `values`, since storing as 16 bits rounds them.
    const TSignal before = ValuesOf(sample);
    TDelayEngine engine;
    engine.Profile = {-40, -50, -60, -70};
    std::vector<float> learnt;
    // The profile passed in has the fitting size of 4, so only the analysis can be the reason that
    // it is not handed over.
    EXPECT_EQ(RunDenoiseRange(engine, sample, 0, 29999, {}, true, false, std::vector<float>(4, 0.0f), learnt),
              TDenoiseResult::Done);
    EXPECT_EQ(learnt, engine.Profile);
    EXPECT_TRUE(engine.ProfileTaken.empty()) << "an analysis keeps to what the engine learns";
    EXPECT_EQ(sample.Format(), TSampleFormat::Float32);
    EXPECT_EQ(ValuesOf(sample), before);

    // An engine without a profile leaves none.
    engine.ProfileSize = 0;
    RunDenoiseRange(engine, sample, 0, 29999, {}, true, false, {}, learnt);
    EXPECT_TRUE(learnt.empty());
}

TEST(DenoiseRun, AnEngineThatStopsAnsweringLeavesTheSampleAsItWas) {
    // Gone on the way, or still there but failing a block: either way the run stops, says why, and writes nothing.
    for (const bool refuses : {false, true})
        for (const bool analyze : {false, true}) {
            // With the latency 52560 frames are due, which makes four blocks; the failure falls on
            // the third, when output for part of the range has already come back.
            TTestSample sample(Ramp(50000), 1, TSampleFormat::Int16);
            const TSignal before = ValuesOf(sample);
            TDelayEngine engine;
            engine.LatencyFrames = 2560;
            (refuses ? engine.RefuseAfter : engine.FailAfter) = 2;
            std::vector<float> learnt = {1, 2};
            // Process() returns false in both cases. What tells them apart is Answering(), which
            // turns false for the lost engine and stays true for the one that refuses a block.
            const TDenoiseResult expected = refuses ? TDenoiseResult::BlockFailed : TDenoiseResult::EngineLost;
            EXPECT_EQ(RunDenoiseRange(engine, sample, 0, 49999, {}, analyze, false, {}, learnt), expected);
            EXPECT_EQ(engine.Blocks.size(), 2u) << "no block after the failed one";
            // The sample is still 16-bit, so even the widening to float must wait until the run
            // has succeeded.
            EXPECT_EQ(sample.Format(), TSampleFormat::Int16);
            EXPECT_EQ(ValuesOf(sample), before);
            EXPECT_EQ(learnt, (std::vector<float>{1, 2})) << "a lost analysis keeps the profile before it";
            EXPECT_FALSE(DenoiseFailureText(expected).empty());
        }

    // Gone once the blocks are through: its answers about the profile are not taken.
    TTestSample sample(Ramp(1000), 1, TSampleFormat::Int16);
    TDelayEngine engine;
    // Process() goes on returning true here, so the loss shows only in Answering().
    engine.GoneAfterBlocks = true;
    std::vector<float> learnt = {1, 2};
    EXPECT_EQ(RunDenoiseRange(engine, sample, 0, 999, {}, true, false, {}, learnt), TDenoiseResult::EngineLost);
    EXPECT_EQ(learnt, (std::vector<float>{1, 2}));
    EXPECT_EQ(sample.Format(), TSampleFormat::Int16);
}

TEST(DenoiseRun, AnEmptySampleNeverReachesTheEngine) {
    TWAVSample sample;
    TDelayEngine engine;
    // The range 0 to 0 would name one frame, but the sample has none, so the run must end before
    // it sets parameters or resets the engine.
    EXPECT_EQ(RunOver(engine, sample, 0, 0), TDenoiseResult::Empty);
    EXPECT_TRUE(engine.Parameters.empty());
    EXPECT_EQ(engine.Dispatches + engine.Resets, 0);
}

TEST(DenoiseRun, ThePictureOfTheProfileCarriesTheMapsCorrection) {
    auto map = Make<TMEQMap>();
    // The scale comes first, because FromHz() needs the rate to turn frequencies into positions on
    // the axis.
    map->SetupScale(Rate, 0);
    map->FromHz(true);
    const std::vector<float> profile = {-60, -70, -80, -90};
    EXPECT_EQ(CorrectedProfile(profile, *map), profile) << "0.5 is no correction";

    // Each end of the map's range lies 24 dB away.
    for (const auto& [value, offset] : {std::pair{0.0f, -24.0f}, std::pair{1.0f, 24.0f}}) {
        // The correction is added in dB: a profile value of -60 becomes -84 with the map at 0 and
        // -36 with it at 1.
        map->SetFlat(value);
        map->Changed();
        const std::vector<float> corrected = CorrectedProfile(profile, *map);
        ASSERT_EQ(corrected.size(), profile.size());
        for (size_t i = 0; i < profile.size(); ++i) EXPECT_NEAR(corrected[i], profile[i] + offset, 1e-4);
    }
}

TEST(DenoiseRun, HintsOfTheWheelsAndTheProfileLevels) {
    TDenoiseSettings settings;
    settings.DenThresWheel = 1000;
    settings.DenAmtWheel = 0;
    settings.ClipSensWheel = 0;
    settings.ClickSensWheel = 1000;
    EXPECT_EQ(DenoiseHint(settings, dtThreshold), DbToText(6.0));
    EXPECT_EQ(DenoiseHint(settings, dtAmount), u"3.0");
    EXPECT_EQ(DenoiseHint(settings, dtClipLevel), DbToText(-9.0));
    EXPECT_EQ(DenoiseHint(settings, dtClickSensitivity), u"10.0");
    // One height is read on two scales. Half way up is -60 dB on the profile's scale of -120 to 0
    // dB and 0 dB on the map's scale of -24 to 24 dB; the top is 0 dB and 24 dB.
    EXPECT_EQ(ProfileLevelHint(0.5), u"Profile: -60.00dB  EQ: 0.00dB");
    EXPECT_EQ(ProfileLevelHint(1), u"Profile: 0.00dB  EQ: 24.00dB");
}

// The engine itself, as the tool drives it: a profile learnt from a stretch of noise alone, then the whole take.
TEST(DenoiseRun, ATakesNoiseDropsWhileItsToneStaysAndLinesUp) {
    constexpr int Frames = 4 * Rate, NoiseOnly = Rate;
    TSignal noise = Noise(Frames, 7), tone = Sine(Frames, 1000, Rate, 0.25);
    for (float& v : noise) v *= 0.1f;
    // The first second holds noise alone, which is the stretch the profile is learnt from.
    for (int i = 0; i < NoiseOnly; ++i) tone[size_t(i)] = 0;
    TSignal take(static_cast<size_t>(Frames));
    for (size_t i = 0; i < take.size(); ++i) take[i] = tone[i] + noise[i];
    TTestSample sample(Interleave(take, take), 2);
    sample.SetSampleRate(Rate);

    TLocalDenoiseEngine engine(Rate);
    ASSERT_TRUE(engine.Loaded());
    PrepareEngine(engine);
    std::vector<float> profile;
    // The analysis writes no audio, so the second run still starts from the untouched take.
    ASSERT_EQ(RunDenoiseRange(engine, sample, 0, NoiseOnly - 1, {}, true, false, {}, profile), TDenoiseResult::Done);
    ASSERT_EQ(int(profile.size()), EngineProfileSize(engine));
    // `profile` is both the profile to apply and the vector to learn into. RunDenoiseRange must
    // therefore not write to the second before it has finished reading the first.
    ASSERT_EQ(RunDenoiseRange(engine, sample, 0, Frames - 1, {}, false, false, profile, profile), TDenoiseResult::Done);

    const TSignal out = Channel(sample, 0);
    // Measured well inside the tone, on 1 kHz's whole periods.
    const std::span<const float> middle = std::span(out).subspan(2 * Rate, Rate);
    const std::span<const float> toneIn = std::span(tone).subspan(2 * Rate, Rate);
    // Frames 12000 to 35999, a quarter of a second clear of both the start of the take and the
    // entry of the tone at 48000.
    TSignal residue(middle.size()), noiseOnly = TSignal(out.begin() + Rate / 4, out.begin() + 3 * Rate / 4);
    for (size_t i = 0; i < middle.size(); ++i) residue[i] = middle[i] - toneIn[i];
    // The input noise has the same level throughout, so this one stretch serves as the reference
    // for both measurements below.
    const double noiseIn = Power(std::span(noise).subspan(2 * Rate, Rate));
    // -12 dB in power is about a sixteenth of the noise that went in.
    EXPECT_LT(Db(Power(residue) / noiseIn), -12) << "noise left with the tone";
    EXPECT_LT(Db(Power(noiseOnly) / noiseIn), -12) << "noise left alone";
    // Within 0.5 dB of 0.25, that is between about 0.236 and 0.265, so the noise is not removed at
    // the tone's expense.
    EXPECT_NEAR(20 * std::log10(Amplitude(middle, 1000) / 0.25), 0, 0.5);
    // Aligned: the residue is smallest with no shift at all.
    const auto misfit = [&](int shift) {
        double sum = 0;
        // The margin of 100 frames keeps the shifted index inside the tone for every shift tried.
        for (size_t i = 100; i + 100 < middle.size(); ++i)
            sum += std::pow(double(middle[i]) - toneIn[size_t(int(i) + shift)], 2);
        return sum;
    };
    for (const int shift : {-2, -1, 1, 2}) EXPECT_LT(misfit(0), misfit(shift)) << shift;
}

TEST(DenoiseRun, ClippedAndClickedTakesAreRepairedMeasurably) {
    constexpr int Frames = Rate;
    const TSignal clean = Sine(Frames, 700, Rate, 1.0);
    TSignal clipped = clean, clicked = Sine(Frames, 441, Rate, 0.3), clickedClean = clicked;
    for (float& v : clipped) v = std::clamp(v, -0.6f, 0.6f);
    // Clicks of four frames alternate between +0.6 and -0.6. The spacing of 4801 frames is about
    // 44.11 periods of 441 Hz, so each click meets the sine at another phase, and 0.3 + 0.6 stays
    // below full scale.
    for (int at = 2000; at < Frames - 100; at += 4801)
        for (int i = 0; i < 4; ++i) clicked[size_t(at + i)] += i % 2 ? -0.6f : 0.6f;

    const auto repair = [](const TSignal& take, bool declip) {
        TTestSample sample(Interleave(take, take), 2);
        sample.SetSampleRate(Rate);
        // Each repair gets an engine of its own, so nothing carries over from the other take.
        TLocalDenoiseEngine engine(Rate);
        TDenoiseSettings settings;
        // Denoising is on by default and is turned off so that it has no part in the improvement
        // measured.
        settings.UseDenBox = false;
        (declip ? settings.UseClipBox : settings.UseClickBox) = true;
        // The clipping at 0.6 lies at about -4.44 dBFS.
        settings.ClipSensWheel = 500; // -4.5 dBFS: just below where the take is clipped
        settings.ClickSensWheel = 500;
        std::vector<float> learnt;
        EXPECT_EQ(RunDenoiseRange(engine, sample, 0, sample.Length() - 1, settings, false, false, {}, learnt),
                  TDenoiseResult::Done);
        return Channel(sample, 0);
    };
    const auto error = [](const TSignal& a, const TSignal& b) {
        TSignal difference(a.size());
        for (size_t i = 0; i < a.size(); ++i) difference[i] = a[i] - b[i];
        return Power(difference);
    };
    const TSignal declipped = repair(clipped, true);
    // Clipping at 0.6 cuts up to 0.4 off the peaks, so at most about 0.1 may remain.
    EXPECT_LT(LargestError(declipped, clean, 4000), 0.25 * LargestError(clipped, clean, 4000)) << "peak error";
    const TSignal declicked = repair(clicked, false);
    // A quarter of the power is half the error in amplitude.
    EXPECT_LT(error(declicked, clickedClean), 0.25 * error(clicked, clickedClean)) << "click energy";
}

} // namespace kestrin

namespace kestrin {

// The picture: the spectrum's tone stands in the column of its frequency, on either axis, and the profile is drawn
// from 0 dB at the top to -120 dB at the bottom.
TEST(DenoisePicture, PutsTheToneAndTheProfileWhereTheirFrequenciesAre) {
    auto map = Make<TMEQMap>();
    map->SetupScale(Rate, 0);
    map->FromHz(true);
    TViewport viewport;
    viewport.Size = {400, 200};
    // The 400 columns span the axis from 0 to 1, and the 200 rows run from level 1 at the top
    // downwards.
    viewport.SetTimeAxis(0, 1.0 / 400);
    viewport.SetLevelAxis(1, 1.0 / 200);
    TTestSample sample(Sine(Rate, 6000, Rate, 0.5));
    sample.SetSampleRate(Rate);
    const std::vector<float> profile(BrenvaleProfileSize, -60.0f);
    // As the dialog has it: columns as jobs on the thread bank, frequencies reassigned.
    const TOwned<THQWAVScope> owned = Make<THQWAVScope>(nullptr);
    THQWAVScope& scope = *owned;
    scope.SetOptions(soThreadBank);
    scope.FReassigned = true;
    scope.FSample = &sample;
    scope.SetFFTOrder(11);
    // The scene holds pointers to the map and the viewport, so both must outlive it, and a later
    // change to the map shows in the next painting.
    const TDenoiseScene scene{
        .Map = map.get(), .Viewport = &viewport, .Profile = profile, .Notice = u"", .Start = 0, .End = Rate - 1};
    TDIB picture(400, 200);
    PaintDenoisePicture(picture, scene, scope);
    SavePicture(picture, u"DenoisePicture");
    // The strips at top and bottom are equally high, so the middle is row 100 whatever their
    // height. This is where the flat -60 dB profile runs.
    const int strip = TEQBackgroundLook{}.StripHeight(), middle = strip + (200 - 2 * strip) / 2;
    // Column 250 stands for 15 kHz, far from the tone in column 100, so the strong green with
    // little red is the profile's line and not the spectrum.
    EXPECT_GT(picture.GetPixel(250, middle).G(), 0xD0);
    EXPECT_LT(picture.GetPixel(250, middle).R(), 0x60);
    const auto brightness = [&](int x) {
        int sum = 0;
        // The rows summed stay clear of the strip above and the profile's line below, which would
        // brighten every column alike.
        for (int y = strip + 2; y < middle - 10; ++y) sum += picture.GetPixel(x, y).R() + picture.GetPixel(x, y).G();
        return sum;
    };
    // 6 kHz is a quarter of the linear axis.
    EXPECT_GT(brightness(100), 2 * brightness(200)) << "the tone's column";

    map->ChangeScaleCurve(1);
    PaintDenoisePicture(picture, scene, scope);
    SavePicture(picture, u"DenoisePictureLogarithmic");
    // The tone's column is asked of the map again, since the new curve has moved 6 kHz away from
    // column 100.
    const int toneColumn = viewport.TimeToPixel(map->HzToPosition(6000));
    EXPECT_GT(brightness(toneColumn), 2 * brightness(toneColumn - 30));
    EXPECT_GT(brightness(toneColumn), 2 * brightness(toneColumn + 30));
}

} // namespace kestrin
