#include "brenvale/Brenvale.h"
#include "support/EngineLibrary.h"
#include "support/Test.h"

#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

namespace kestrin {
namespace {

using TSignal = std::vector<float>;
constexpr int Rate = 48000;

/// The engine through its plain entries, as any caller finds them.
class TEngine {
public:
    TEngine() {
        EXPECT_TRUE(FLibrary.Bound());
        if (FLibrary.Bound()) FEngine = FLibrary.Create(Rate, 16384);
        EXPECT_NE(FEngine, nullptr);
    }
    ~TEngine() {
        if (FEngine) FLibrary.Destroy(FEngine);
    }

    int Info(TEngineInfo what) { return FLibrary.Info(FEngine, what); }
    void Set(int index, float value) { FLibrary.SetParameter(FEngine, index, value); }
    void Reset() { FLibrary.Reset(FEngine); }
    int64_t Dispatch(int32_t opcode, int32_t index = 0, void* data = nullptr) {
        return FLibrary.Dispatch(FEngine, opcode, index, 0, data);
    }
    std::vector<float> Profile() {
        std::vector<float> profile(static_cast<size_t>(Dispatch(boGetProfileSize)));
        EXPECT_EQ(Dispatch(boGetProfile, int32_t(profile.size()), profile.data()), int64_t(profile.size()));
        return profile;
    }

    /// Both channels through the engine in blocks of changing sizes, with the latency fed as silence after them (unless
    /// the signals bring their own) and taken off the front: the output lines up with the input.
    std::pair<TSignal, TSignal> Run(const TSignal& left, const TSignal& right, bool pad = true) {
        const int latency = Info(eiLatency), frames = int(left.size()) - (pad ? 0 : latency);
        TSignal in[2] = {left, right}, out[2];
        for (int c = 0; c < 2; ++c) {
            in[c].resize(size_t(frames + latency));
            out[c].resize(in[c].size());
        }
        constexpr int Sizes[] = {1000, 1, 4096, 333, 16384, 77};
        for (int at = 0, i = 0; at < int(in[0].size()); ++i) {
            const int count = std::min(Sizes[i % 6], int(in[0].size()) - at);
            const float* inputs[] = {in[0].data() + at, in[1].data() + at};
            float* outputs[] = {out[0].data() + at, out[1].data() + at};
            FLibrary.Process(FEngine, inputs, outputs, count);
            at += count;
        }
        for (TSignal& o : out) o.erase(o.begin(), o.begin() + latency);
        return {out[0], out[1]};
    }

    /// Learns the profile from noise, as the tool does: analyse on, a run, and the reset that ends it.
    void Learn(const TSignal& left, const TSignal& right, bool pad = true) {
        Set(bpAnalyse, 1);
        Reset();
        Run(left, right, pad);
        Reset();
        Set(bpAnalyse, 0);
    }

private:
    TEngineLibrary FLibrary{u"Brenvale"};
    void* FEngine = nullptr;
};

TSignal Noise(int frames, double level, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0, level);
    TSignal noise(static_cast<size_t>(frames));
    for (float& v : noise) v = float(normal(random));
    return noise;
}

TSignal Tone(int frames, double amplitude, double hz = 1000) {
    TSignal tone(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        tone[size_t(i)] = float(amplitude * std::sin(2 * std::numbers::pi * hz * i / Rate));
    return tone;
}

TSignal Sum(const TSignal& a, const TSignal& b) {
    TSignal sum(a.size());
    for (size_t i = 0; i < a.size(); ++i) sum[i] = a[i] + b[i];
    return sum;
}

/// The power of a - b over [first, last).
double PowerOfDifference(const TSignal& a, const TSignal& b, size_t first, size_t last) {
    double sum = 0;
    for (size_t i = first; i < last; ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return sum / double(last - first);
}

double Db(double powerRatio) {
    return 10 * std::log10(powerRatio);
}

/// The amplitude of the 1 kHz component over [first, last), a whole number of its periods.
double ToneAmplitude(const TSignal& signal, size_t first, size_t last) {
    double re = 0, im = 0;
    for (size_t i = first; i < last; ++i) {
        const double phase = 2 * std::numbers::pi * 1000 * double(i) / Rate;
        re += signal[i] * std::sin(phase);
        im += signal[i] * std::cos(phase);
    }
    return 2 * std::hypot(re, im) / double(last - first);
}

} // namespace

TEST(Denoise, WithEverySectionOffTheOutputIsTheInputAfterExactlyTheLatency) {
    TEngine engine;
    EXPECT_EQ(engine.Info(eiLatency), BrenvaleLatency);
    EXPECT_EQ(engine.Info(eiInputs), 2);
    EXPECT_EQ(engine.Info(eiParameterCount), 10);
    engine.Set(bpDenoise, 0);
    const TSignal left = Sum(Tone(20000, 0.5, 441), Noise(20000, 0.1, 1)), right = Noise(20000, 0.2, 2);
    const auto [outLeft, outRight] = engine.Run(left, right);
    EXPECT_LT(Db(PowerOfDifference(outLeft, left, 0, left.size()) / 0.125), -100);
    EXPECT_LT(Db(PowerOfDifference(outRight, right, 0, right.size()) / 0.04), -100);
    // What was taken away is then nothing.
    engine.Set(bpRemovedOnly, 1);
    engine.Reset();
    EXPECT_LT(PowerOfDifference(engine.Run(left, right).first, TSignal(left.size()), 0, left.size()), 1e-10);
}

TEST(Denoise, ANoiseProfileTakesTheNoiseOutOfAToneAndLeavesTheTone) {
    constexpr int Frames = 3 * Rate;
    TEngine engine;
    const TSignal silence(static_cast<size_t>(Frames));
    engine.Learn(Noise(2 * Rate, 0.05, 3), silence); // Mono: the second channel is silent.
    const TSignal tone = Tone(Frames, 0.5), noisy = Sum(tone, Noise(Frames, 0.05, 4));
    const TSignal out = engine.Run(noisy, silence).first;
    // A steady stretch, a whole number of periods long, away from both ends.
    const size_t first = Rate / 2, last = Frames - Rate / 2;
    const double noiseBefore = PowerOfDifference(noisy, tone, first, last);
    const double noiseAfter = PowerOfDifference(out, tone, first, last);
    EXPECT_LT(Db(noiseAfter / noiseBefore), -12);
    EXPECT_NEAR(20 * std::log10(ToneAmplitude(out, first, last) / 0.5), 0, 0.5);
}

TEST(Denoise, TheProfileHasItsSizeFromTheStartAndSurvivesAReset) {
    TEngine engine;
    const std::vector<float> initial = engine.Profile();
    ASSERT_EQ(initial.size(), size_t(BrenvaleProfileSize));
    const TSignal noise = Noise(Rate, 0.05, 5), silence(noise.size());
    engine.Learn(noise, silence);
    const std::vector<float> mono = engine.Profile();
    EXPECT_EQ(mono.size(), initial.size());
    // White noise of sigma 0.05: every bin holds about the same level, far above the empty profile.
    const double middle = mono[mono.size() / 2];
    EXPECT_GT(middle, initial[initial.size() / 2] + 40);
    for (size_t k = 10; k < mono.size() - 10; k += 50) EXPECT_NEAR(mono[k], middle, 3) << k;
    engine.Reset();
    EXPECT_EQ(engine.Profile(), mono);

    // The latency frames after the run do not count, even when they are loud.
    TSignal burst = noise, quiet = silence;
    burst.resize(noise.size() + BrenvaleLatency, 0.9f);
    quiet.resize(burst.size());
    engine.Learn(burst, quiet, false);
    EXPECT_EQ(engine.Profile(), mono);
    // Noise on both channels reads as the same noise.
    engine.Learn(noise, Noise(Rate, 0.05, 8));
    const std::vector<float> stereo = engine.Profile();
    const auto band = [](const std::vector<float>& profile, size_t first) {
        return std::accumulate(profile.begin() + first, profile.begin() + first + 100, 0.0) / 100;
    };
    for (size_t k = 10; k + 100 < mono.size(); k += 100) EXPECT_NEAR(band(stereo, k), band(mono, k), 0.5) << k;

    // What is read can be given back; anything but the whole profile is refused.
    std::vector<float> changed = stereo;
    changed[7] = -30;
    EXPECT_EQ(engine.Dispatch(boSetProfile, int32_t(changed.size()), changed.data()), 1);
    EXPECT_EQ(engine.Profile(), changed);
    EXPECT_EQ(engine.Dispatch(boSetProfile, 3, changed.data()), 0);
    EXPECT_EQ(engine.Dispatch(boStartUp), 1);
    EXPECT_EQ(engine.Dispatch(0x1234), 0);
}

TEST(Denoise, ClippedPeaksAreRebuilt) {
    constexpr int Frames = Rate / 2;
    TEngine engine;
    engine.Set(bpDenoise, 0);
    engine.Set(bpDeclip, 1);
    engine.Set(bpClipLevel, 0.5f); // -4.5 dBFS: just below where the test signal is clipped.
    const TSignal clean = Tone(Frames, 1.0, 700);
    TSignal clipped = clean;
    for (float& v : clipped) v = std::clamp(v, -0.6f, 0.6f);
    const TSignal out = engine.Run(clipped, clipped).first;
    double errorBefore = 0, errorAfter = 0;
    for (size_t i = 0; i < clean.size(); ++i) {
        errorBefore = std::max(errorBefore, double(std::abs(clipped[i] - clean[i])));
        errorAfter = std::max(errorAfter, double(std::abs(out[i] - clean[i])));
    }
    EXPECT_NEAR(errorBefore, 0.4, 0.01);
    EXPECT_LT(errorAfter, errorBefore / 4);
}

TEST(Denoise, ClicksAreTakenOut) {
    constexpr int Frames = Rate;
    TEngine engine;
    engine.Set(bpDenoise, 0);
    engine.Set(bpDeclick, 1);
    const TSignal clean = Sum(Tone(Frames, 0.3, 440), Noise(Frames, 0.001, 6));
    TSignal clicked = clean;
    std::mt19937 random(7);
    for (int at = 1000; at + 10 < Frames; at += 2777)
        for (int i = 0; i < 3 + at % 5; ++i) clicked[size_t(at + i)] += (at % 2 ? 0.4f : -0.5f) * (i % 2 ? -1 : 1);
    const TSignal out = engine.Run(clicked, clean).first;
    const double before = PowerOfDifference(clicked, clean, 0, clean.size());
    const double after = PowerOfDifference(out, clean, 0, clean.size());
    EXPECT_LT(Db(after / before), -20);
    // The clean channel keeps its tone untouched.
    const TSignal untouched = engine.Run(clean, clean).second;
    EXPECT_LT(Db(PowerOfDifference(untouched, clean, 0, clean.size()) / 0.045), -60);
}

} // namespace kestrin
