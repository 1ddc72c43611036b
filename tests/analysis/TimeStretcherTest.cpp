#include "analysis/TimeStretcher.h"
#include "Drums.h"
#include "Measures.h"
#include "support/Samples.h"
#include "support/Test.h"

#include <complex>
#include <functional>
#include <random>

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

TEST(TimeStretcher, PlaysClicksOnceWhereTheTimePutsThem) {
    // The grain methods as much as the vocoder: a click between two grains is neither lost nor played twice.
    std::vector<int> clicks;
    const TSignal track = ClickTrack(2 * 44100, clicks);
    for (int method = smV3Generic; method < StretchMethodCount; ++method)
        for (const double time : {0.5, 1.5, 2.0, 4.0}) {
            const std::vector<int> peaks = PeaksOf(Stretched(track, 1, method, time, 1));
            ASSERT_EQ(peaks.size(), clicks.size()) << method << " " << time;
            for (size_t i = 0; i < clicks.size(); ++i)
                EXPECT_NEAR(peaks[i], clicks[i] * time, 441) << method << " " << time << " " << i;
        }
}

TEST(TimeStretcher, KeepsEqualChannelsEqual) {
    std::vector<int> clicks;
    const TSignal mono = ClickTrack(44100, clicks);
    TSignal stereo(2 * mono.size());
    for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i] + 0.2f * std::sin(0.05f * i);
    for (const int method : {smV3Generic, smTransient, smSpeech}) {
        const TSignal out = Stretched(stereo, 2, method, 1.5, 1.25);
        bool equal = true;
        for (size_t i = 0; i < out.size(); i += 2) equal = equal && out[i] == out[i + 1];
        EXPECT_TRUE(equal) << method;
    }
}

namespace {

/// Drives an engine as the callers do, the last call's tail filled with silence, and counts what it delivers.
int DeliveredFrames(const TSignal& input, int mode, int block, float time) {
    TLibraryObject<halvern::IElProEngine> engine(CreateElProEngine(block, 1, 44100, mode));
    if (!engine) return -1;
    const float pitch = 1;
    engine->SetStretchPitch(time, &pitch, 0);
    std::vector<float> buffer(80000);
    float* channels[] = {buffer.data()};
    int fed = 0, produced = 0;
    while (fed < int(input.size())) {
        const int need = engine->FramesNeeded();
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        const int n = std::min(need, int(input.size()) - fed);
        std::copy_n(input.begin() + fed, n, buffer.begin());
        fed += n;
        engine->Process(channels, need, channels);
        produced += block;
    }
    for (int frames, calls = 0; (frames = engine->Flush(channels)) > 0 && calls < 10000; ++calls) {
        EXPECT_LE(frames, block);
        produced += frames;
    }
    return produced;
}

} // namespace

TEST(TimeStretcher, TheEngineFlushesUntilTheOutputCoversTheInput) {
    // Down to the smallest time ratio the engine takes, where a frame's input reaches twenty blocks ahead.
    const TSignal sine = Sine(30000, 440);
    for (const int mode : {0, 2, 4})
        for (const float time : {0.05f, 0.1f, 0.5f, 1.0f, 3.0f})
            EXPECT_NEAR(DeliveredFrames(sine, mode, 256, time), sine.size() * time, 256) << mode << " " << time;
}

TEST(TimeStretcher, TheEngineStretchesNoPaddingWhateverTheBlock) {
    // Callers fill the last call's tail with silence. Where attacks are played at the input's own pace, a call asks
    // for up to a block of input, and that silence stretched by Time would run past the promised length; the grains
    // read ahead of their schedule and ask for more still.
    for (const int frames : {4410, 30000}) {
        std::vector<int> clicks;
        const TSignal track = ClickTrack(frames, clicks);
        for (const int mode : {0, 2, 3, 4, 5})
            for (const int block : {64, 441, 1024})
                for (const float time : {0.75f, 3.0f, 6.0f})
                    EXPECT_NEAR(DeliveredFrames(track, mode, block, time), frames * time, block)
                        << frames << " " << mode << " " << block << " " << time;
    }
}

TEST(TimeStretcher, KeepsTheFormantsWhenAskedTo) {
    constexpr double Formants[] = {700, 1200, 2600};
    const TSignal vowel = Vowel(3 * 44100, 100, Formants);
    const auto [f1, f2] = FormantPeaks(vowel, 100);
    for (const int method : {smV3Generic, smGeneric}) {
        for (const double factor : {1.5, 1.0}) {
            TTimeStretcher stretcher;
            ASSERT_EQ(stretcher.Init(256, 1, 44100, method), 0);
            stretcher.SetRatios(factor, 128);
            TSignal out(vowel.size());
            stretcher.Process(vowel.data(), out.data(), int(vowel.size()), int(out.size()), 1.5, 1, true);
            const auto [g1, g2] = FormantPeaks(out, 150);
            if (factor == 1) {
                // Without the envelope the formants move with the pitch.
                EXPECT_GT(std::abs(g1 / f1 - 1), 0.2) << method;
                continue;
            }
            EXPECT_NEAR(g1 / f1, 1, 0.05) << method;
            EXPECT_NEAR(g2 / f2, 1, 0.05) << method;
        }
    }
}

TEST(TimeStretcher, TheVoiceModesKeepTheShapeOfEachPeriod) {
    // A sawtooth of 220.5 Hz: 200 frames a period.
    TSignal saw(44100);
    for (size_t i = 0; i < saw.size(); ++i) saw[i] = float((i % 200) / 100.0 - 1) * 0.5f;
    for (const int method : {smV3Mono, smMono, smSpeech}) {
        const TSignal out = Stretched(saw, 1, method, 1.7, 1);
        // Any period of the output against the best-aligned period of the input.
        const size_t at = out.size() / 2;
        double best = 0;
        for (int lag = 0; lag < 200; ++lag) {
            double product = 0, a = 0, b = 0;
            for (size_t i = 0; i < 200; ++i) {
                product += double(out[at + i]) * saw[size_t(lag) + i];
                a += double(out[at + i]) * out[at + i];
                b += double(saw[size_t(lag) + i]) * saw[size_t(lag) + i];
            }
            best = std::max(best, product / std::sqrt(a * b));
        }
        EXPECT_GT(best, 0.995) << method;
    }
}

TEST(TimeStretcher, ResetsForEachLaterCallAndTakesIntegers) {
    const TSignal sine = Sine(20000, 440);
    std::vector<int16_t> integers(sine.size());
    for (size_t i = 0; i < sine.size(); ++i) integers[i] = int16_t(std::lround(sine[i] * 32768));
    TTimeStretcher stretcher;
    ASSERT_EQ(stretcher.Init(256, 1, 44100, smGeneric), 0);
    TSignal first(30000), second(30000), fromIntegers(30000);
    stretcher.Process(sine.data(), first.data(), 20000, 30000, 1, 1, true);
    stretcher.Process(sine.data(), second.data(), 20000, 30000, 1, 1, true);
    stretcher.Process(integers.data(), fromIntegers.data(), 20000, 30000, 1, 1, false);
    EXPECT_EQ(first, second);
    // Where the input ends, its last rounding tips a decision or two.
    EXPECT_LT(LargestError(first, fromIntegers, 1024), 1e-3);
}

TEST(TimeStretcher, FollowsARatioCurve) {
    // Two channels: time 2 and pitch 2 for every block.
    const TSignal sine = Sine(22050, 440);
    TWAVSample curve(2, TSampleFormat::Float32, 400);
    for (int k = 0; k < 400; ++k) curve.SetValue(k, 0, 2), curve.SetValue(k, 1, 2);
    TTimeStretcher stretcher;
    ASSERT_EQ(stretcher.Init(256, 1, 44100, smV3Generic), 0);
    stretcher.RatioCurve = &curve;
    TSignal out(44100);
    // The length asked for would mean another time; the curve's wins.
    stretcher.Process(sine.data(), out.data(), 22050, 44100, 1, 1, true);
    const auto middle = std::span(out).subspan(5000, 30000);
    EXPECT_NEAR(CentsBetween(FrequencyOf(middle, 44100), 880), 0, 3);
    EXPECT_NEAR(LevelDifference(middle, 0.5), 0, 1);

    // One channel: the pitch comes from the argument, and a time above 6 passes the newer engine's mode switch.
    TWAVSample times(1, TSampleFormat::Float32, 2000);
    for (int k = 0; k < 2000; ++k) times.SetValue(k, 0, k < 100 ? 8.0f : 2.0f);
    stretcher.RatioCurve = &times;
    stretcher.Process(sine.data(), out.data(), 22050, 44100, 0.5, 1, true);
    EXPECT_NEAR(CentsBetween(FrequencyOf(std::span(out).subspan(30000, 10000), 44100), 220), 0, 3);
}

TEST(TimeStretcher, StartsWithTheInputAtFullLevel) {
    // The input's first half period is kept whole, at its place.
    const TSignal sine = Sine(20000, 441);
    for (int method = smV3Generic; method < StretchMethodCount; ++method) {
        const TSignal out = Stretched(sine, 1, method, 1, 1);
        const auto start = std::span(out).first(50), original = std::span(sine).first(50);
        EXPECT_LT(LargestError(TSignal(start.begin(), start.end()), TSignal(original.begin(), original.end())), 0.02)
            << method;
    }
}

TEST(TimeStretcher, EnginesStayFiniteWhateverTheyAreFed) {
    std::mt19937 random(7);
    const TSignal noise = Noise(200000);
    for (const int mode : {0, 2, 4, 5}) {
        TLibraryObject<halvern::IElProEngine> engine(CreateElProEngine(256, 2, 44100, mode));
        ASSERT_TRUE(engine);
        std::vector<float> buffers(2 * 40000);
        float* channels[] = {buffers.data(), buffers.data() + 40000};
        EXPECT_LE(engine->Flush(channels), 256); // before any input
        size_t read = 0;
        for (int block = 0; block < 300; ++block) {
            const float time = float(std::exp(std::uniform_real_distribution(std::log(0.1), std::log(100.0))(random)));
            const float pitch = std::uniform_real_distribution(0.25f, 4.0f)(random);
            engine->SetStretchPitch(time, &pitch, 0);
            // Sometimes less than asked, sometimes nothing.
            const int need = std::min(engine->FramesNeeded(), 40000);
            const int given = block % 7 == 3 ? 0 : block % 5 == 1 ? need / 2 : need;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < given; ++i) channels[c][i] = noise[(read + size_t(i)) % noise.size()];
            read += size_t(given);
            engine->Process(channels, given, channels);
            for (int i = 0; i < 256; ++i) ASSERT_TRUE(std::isfinite(channels[0][i]) && std::abs(channels[0][i]) < 100);
        }
        for (int frames, calls = 0; (frames = engine->Flush(channels)) > 0 && calls < 100000; ++calls)
            ASSERT_LE(frames, 256);
        engine->Reset();
    }
}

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

TEST(TimeStretcher, ASineKeepsItsLevelAtEveryPitch) {
    // A partial that moves by whole bins lands off its new frequency by up to half a bin; it must still sound at that
    // frequency through the whole frame, or overlapping frames cancel it in part.
    struct TCase {
        double Hz, Pitch;
    };
    const TCase cases[] = {{440, 2}, {1000, 1.25}, {220, 3}, {440, 1.25}, {1000, 0.5}, {220, 0.5}, {3000, 0.8}};
    for (const int method : {smV3Generic, smGeneric, smTransient})
        for (const TCase& c : cases) {
            const TSignal out = Stretched(Sine(66150, c.Hz), 1, method, 1, c.Pitch);
            const auto middle = std::span(out).subspan(out.size() / 8, out.size() * 3 / 4);
            EXPECT_NEAR(LevelDifference(middle, 0.5), 0, 0.2) << method << " " << c.Hz << " " << c.Pitch;
        }
}

namespace {

/// Interleaves two channels.
TSignal Stereo(const TSignal& left, const TSignal& right) {
    TSignal stereo(2 * left.size());
    for (size_t i = 0; i < left.size(); ++i) stereo[2 * i] = left[i], stereo[2 * i + 1] = right[i];
    return stereo;
}

/// One channel of interleaved stereo, or a mix of both: `left` x L + `right` x R.
TSignal Mix(const TSignal& stereo, float left, float right) {
    TSignal mix(stereo.size() / 2);
    for (size_t i = 0; i < mix.size(); ++i) mix[i] = left * stereo[2 * i] + right * stereo[2 * i + 1];
    return mix;
}

/// The middle of a stretched signal, past the fades at its edges.
std::span<const float> Middle(const TSignal& signal) {
    return std::span(signal).subspan(signal.size() / 8, signal.size() * 3 / 4);
}

double Rms(std::span<const float> signal) {
    double sum = 0;
    for (float value : signal) sum += double(value) * value;
    return std::sqrt(sum / double(signal.size()));
}

} // namespace

TEST(TimeStretcher, KeepsTheLevelOfChordsWhosePartialsLieClose) {
    // Partials that share a peak's lobe must keep their phases together, or they cancel in part; method 7's short
    // frames cannot tell C major's lower partials apart, and must hear them in its long ones.
    struct TChord {
        const char* Name;
        std::vector<double> Hz;
    };
    const TChord chords[] = {{"C major", {262, 330, 392, 523}},
                             {"48 Hz apart", {220, 268, 440, 554}},
                             {"18 Hz apart", {262, 311, 330, 392, 523}}};
    for (const TChord& chord : chords) {
        TSignal source(2 * 44100);
        for (size_t i = 0; i < source.size(); ++i)
            for (const double hz : chord.Hz) source[i] += float(0.2 * std::sin(2 * Pi * hz * double(i) / 44100 + hz));
        for (const int method : {smV3Generic, smGeneric, smTransient})
            for (const double time : {0.75, 1.5, 3.0}) {
                const double level =
                    20 * std::log10(Rms(Middle(Stretched(source, 1, method, time, 1))) / Rms(Middle(source)));
                EXPECT_NEAR(level, 0, 0.5) << chord.Name << " " << method << " " << time;
            }
    }
}

TEST(TimeStretcher, KeepsTheLevelWhereTheTransientModesFramesMeet) {
    // Method 7 hears low partials in a long frame and high ones in a short one, and both around 1500 Hz: a partial
    // there that fades in, with no attack to set both frames' phases, or that sweeps across, must not cancel itself.
    const auto fadeIn = [](double hz) {
        TSignal signal(2 * 44100);
        for (size_t i = 0; i < signal.size(); ++i) {
            const double fade = std::min(1.0, double(i) / 8820);
            signal[i] = float(0.3 * fade * fade * std::sin(2 * Pi * hz * double(i) / 44100));
        }
        return signal;
    };
    TSignal vibrato(2 * 44100);
    double phase = 0;
    for (size_t i = 0; i < vibrato.size(); ++i) {
        phase += 2 * Pi * (1500 + 120 * std::sin(2 * Pi * 5 * double(i) / 44100)) / 44100;
        vibrato[i] = float(0.3 * std::min(1.0, double(i) / 8820) * std::sin(phase));
    }
    const std::pair<const char*, TSignal> signals[] = {{"1400 Hz", fadeIn(1400)},
                                                       {"1450 Hz", fadeIn(1450)},
                                                       {"1500 Hz", fadeIn(1500)},
                                                       {"1550 Hz", fadeIn(1550)},
                                                       {"vibrato", vibrato}};
    for (const auto& [name, signal] : signals)
        for (const double time : {0.75, 1.5, 3.0}) {
            const TSignal out = Stretched(signal, 1, smTransient, time, 1);
            const auto late = std::span(out).subspan(out.size() / 3, out.size() / 2);
            EXPECT_NEAR(LevelDifference(late, 0.3f), 0, 0.5) << name << " " << time;
        }
}

TEST(TimeStretcher, KeepsEachPartialsStereoPhase) {
    // C major with the right channel leading each partial by an angle of its own: where two partials share a lobe
    // and turn together, each one's lead is lost.
    constexpr double Hz[] = {262, 330, 392, 523}, Lead[] = {0.5, -0.8, 1.2, -0.3};
    TSignal left(2 * 44100), right(left.size());
    for (size_t i = 0; i < left.size(); ++i)
        for (size_t k = 0; k < std::size(Hz); ++k) {
            const double phase = 2 * Pi * Hz[k] * double(i) / 44100 + Hz[k];
            left[i] += float(0.15 * std::sin(phase));
            right[i] += float(0.15 * std::sin(phase + Lead[k]));
        }
    // A partial's phase over a Hann-windowed stretch.
    const auto phaseOf = [](const TSignal& signal, double hz, size_t from, size_t length) {
        double re = 0, im = 0;
        for (size_t i = from; i < from + length; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2 * Pi * double(i - from) / double(length));
            re += window * signal[i] * std::cos(2 * Pi * hz * double(i) / 44100);
            im += window * signal[i] * std::sin(2 * Pi * hz * double(i) / 44100);
        }
        return std::atan2(im, re);
    };
    const TSignal stereo = Stereo(left, right);
    for (const int method : {smV3Generic, smGeneric, smTransient})
        for (const double time : {0.75, 1.5, 3.0}) {
            const TSignal out = Stretched(stereo, 2, method, time, 1);
            const TSignal outLeft = Mix(out, 1, 0), outRight = Mix(out, 0, 1);
            double worst = 0;
            for (size_t at = outLeft.size() / 8; at + 8820 < outLeft.size() * 7 / 8; at += 4410)
                for (size_t k = 0; k < std::size(Hz); ++k) {
                    const double lead = phaseOf(outLeft, Hz[k], at, 8820) - phaseOf(outRight, Hz[k], at, 8820);
                    worst = std::max(worst, std::abs(std::remainder(lead - Lead[k], 2 * Pi)));
                }
            EXPECT_LT(worst, 0.2) << method << " " << time;
        }
}

namespace {

/// The partial near `hz` heterodyned to 0 Hz, through four moving averages of `length` frames, which cancel every
/// partial a multiple of rate / length away: each value holds the `4 x length` frames up to it.
std::vector<std::complex<double>> Heterodyned(std::span<const float> signal, double hz, int length) {
    std::vector<std::complex<double>> z(signal.size());
    for (size_t i = 0; i < z.size(); ++i) z[i] = double(signal[i]) * std::polar(1.0, -2 * Pi * hz * double(i) / 44100);
    for (int pass = 0; pass < 4; ++pass) {
        std::complex<double> sum = 0;
        std::vector<std::complex<double>> averaged(z.size());
        for (size_t i = 0; i < z.size(); ++i) {
            sum += z[i];
            if (i >= size_t(length)) sum -= z[i - size_t(length)];
            averaged[i] = sum / double(length);
        }
        z = std::move(averaged);
    }
    return z;
}

/// The frequency and amplitude of the heterodyned partial from `from` to `to`, read from the phase slope by least
/// squares, so that a neighbour cannot pull the reading.
std::pair<double, double> PartialOver(std::span<const std::complex<double>> z, double hz, size_t from, size_t to) {
    double st = 0, sp = 0, stt = 0, stp = 0, phase = 0, amplitude = 0;
    for (size_t i = from; i < to; ++i) {
        phase = i == from ? std::arg(z[i]) : phase + std::remainder(std::arg(z[i]) - std::arg(z[i - 1]), 2 * Pi);
        const double t = double(i - from);
        st += t, sp += phase, stt += t * t, stp += t * phase;
        amplitude += 2 * std::abs(z[i]);
    }
    const double n = double(to - from);
    return {hz + (n * stp - st * sp) / (n * stt - st * st) * 44100 / (2 * Pi), amplitude / n};
}

/// The frequency and amplitude of the partial near `hz` over the middle half of `signal`.
std::pair<double, double> PartialNear(std::span<const float> signal, double hz, int length) {
    const std::vector<std::complex<double>> z = Heterodyned(signal, hz, length);
    return PartialOver(z, hz, z.size() / 4, z.size() * 3 / 4);
}

} // namespace

TEST(TimeStretcher, KeepsChordsAndAVowelInTuneAndLevelAtANewPitch) {
    // Where the bins move, each partial's region moves by its own shift, and the part of a lobe that lies in a
    // neighbour's region must not move and turn with the neighbour. Method 7's short frame takes a vowel's harmonics
    // for one another and moves them by the wrong shift; away from attacks its long frame plays them.
    struct TSource {
        const char* Name;
        TSignal Signal;
        std::vector<double> Hz;
        int Period; ///< Frames of the averages that read a partial: a period of the partials' spacing, or 0.
    };
    const auto chord = [](const std::vector<double>& hz) {
        TSignal source(2 * 44100);
        for (size_t i = 0; i < source.size(); ++i)
            for (const double partial : hz) source[i] += float(0.2 * std::sin(2 * Pi * partial * i / 44100 + partial));
        return TSource{"chord", source, hz, 0};
    };
    // 122.5 Hz: a period of 360 frames, and of 450, 288 and 180 at the new pitches. Its harmonics within 40 dB of the
    // loudest.
    constexpr double Formants[] = {700, 1200, 2600};
    TSource vowel{"vowel", Vowel(2 * 44100, 122.5, Formants), {}, 360};
    std::vector<std::pair<double, double>> harmonics;
    for (int h = 1; h * 122.5 < 4000; ++h) harmonics.push_back(PartialNear(vowel.Signal, h * 122.5, 360));
    const double loudest = std::max_element(harmonics.begin(), harmonics.end(), [](auto a, auto b) {
                               return a.second < b.second;
                           })->second;
    for (const auto& [hz, amplitude] : harmonics)
        if (amplitude > loudest / 100) vowel.Hz.push_back(hz);
    // Partials 19 Hz apart are too close for the averages that read them: that chord's level is checked alone.
    TSource close = chord({262, 311, 330, 392, 523});
    close.Hz.clear();
    const auto bass = [](const char* name, const std::vector<double>& hz, int period) {
        constexpr double Levels[] = {0.25, 0.15, 0.08};
        TSource source{name, TSignal(2 * 44100), hz, period};
        for (size_t i = 0; i < source.Signal.size(); ++i)
            for (size_t h = 0; h < hz.size(); ++h)
                source.Signal[i] += float(Levels[h] * std::sin(2 * Pi * hz[h] * double(i) / 44100 + double(h)));
        return source;
    };
    const TSource sources[] = {
        chord({262, 330, 392, 523}),
        close,
        vowel,
        // A bass whose harmonics lie 2.6 bins apart in a 2048-point frame, each within the main lobe of the next.
        bass("bass", {55, 110, 165}, 802),
        // E2: its third harmonic lies at 11.48 bins, where its whole-bin shift at Pitch 2 rounds either way as the
        // second harmonic's side lobe moves its measured frequency from frame to frame.
        bass("E2 bass", {82.4, 164.8, 247.2}, 535),
    };
    for (const TSource& source : sources)
        for (const int method : {smV3Generic, smGeneric, smTransient})
            for (const double pitch : {0.8, 1.25, 2.0}) {
                const TSignal out = Stretched(source.Signal, 1, method, 1.5, pitch);
                const std::string label =
                    std::string(source.Name) + " " + std::to_string(method) + " " + std::to_string(pitch);
                EXPECT_NEAR(20 * std::log10(Rms(Middle(out)) / Rms(Middle(source.Signal))), 0, 0.5) << label;
                const int length = source.Period ? int(std::lround(source.Period / pitch)) : 2205;
                for (const double hz : source.Hz)
                    EXPECT_NEAR(CentsBetween(PartialNear(out, hz * pitch, length).first, hz * pitch), 0, 3)
                        << label << " " << hz;
            }
}

TEST(TimeStretcher, AWeakPartialBesideAStrongOneKeepsItsPitch) {
    // 282 Hz at a sixth of the level of 330 Hz, 48 Hz above it: in a 2048-point frame it makes no maximum of its own,
    // only a shoulder on the stronger one's lobe, and must not be turned with it. Method 7 hears it in its long frame.
    struct TPartial {
        double Hz, Amplitude;
    };
    const TPartial chord[] = {{282, 0.05}, {330, 0.3}, {523.25, 0.15}, {659.25, 0.1}};
    TSignal source(2 * 44100);
    for (size_t i = 0; i < source.size(); ++i)
        for (const TPartial& p : chord)
            source[i] += float(p.Amplitude * std::sin(2 * Pi * p.Hz * double(i) / 44100 + p.Hz));
    for (const int method : {smV3Generic, smGeneric, smTransient})
        for (const double time : {0.75, 1.5, 3.0}) {
            // 919 frames: a moving average whose zeros lie on multiples of 48 Hz.
            const auto [hz, amplitude] = PartialNear(Stretched(source, 1, method, time, 1), 282, 919);
            EXPECT_NEAR(CentsBetween(hz, 282), 0, 2) << method << " " << time;
            EXPECT_NEAR(20 * std::log10(amplitude / 0.05), 0, 1) << method << " " << time;
        }
}

namespace {

/// The wide mix's partials: these multiples of 55.125 Hz.
constexpr int WideMultiples[] = {4, 5, 6, 8, 10, 12, 16};
constexpr double WideSpacing = 44100.0 / 800;

/// Adds the wide mix to `left` and `right`, each partial panned and phased apart between them its own way; each
/// partial's amplitude in either channel.
std::vector<std::pair<double, double>> AddWideMix(TSignal& left, TSignal& right) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::pair<double, double>> amplitudes;
    for (const int multiple : WideMultiples) {
        const double hz = multiple * WideSpacing, pan = unit(random) * Pi / 2, level = 0.08 + 0.1 * unit(random);
        const double phase = 2 * Pi * unit(random), apart = 2 * Pi * unit(random);
        amplitudes.emplace_back(level * std::cos(pan), level * std::sin(pan));
        for (size_t i = 0; i < left.size(); ++i) {
            const double w = 2 * Pi * hz * double(i) / 44100;
            left[i] += float(level * std::cos(pan) * std::sin(w + phase));
            right[i] += float(level * std::sin(pan) * std::sin(w + phase + apart));
        }
    }
    return amplitudes;
}

} // namespace

TEST(TimeStretcher, AWideMixKeepsEveryPartialInEachChannel) {
    // A channel a quarter turn from the other must not flip the phase that its bins are heard at from frame to frame.
    TSignal left(2 * 44100), right(left.size());
    const std::vector<std::pair<double, double>> amplitudes = AddWideMix(left, right);
    const TSignal stereo = Stereo(left, right);
    for (const int method : {smV3Generic, smGeneric, smTransient})
        for (const double time : {0.75, 1.5, 3.0}) {
            const TSignal out = Stretched(stereo, 2, method, time, 1);
            for (int channel = 0; channel < 2; ++channel) {
                const TSignal one = Mix(out, channel == 0 ? 1.0f : 0.0f, channel == 1 ? 1.0f : 0.0f);
                for (size_t p = 0; p < std::size(WideMultiples); ++p) {
                    const double hz = WideMultiples[p] * WideSpacing;
                    const double wanted = channel == 0 ? amplitudes[p].first : amplitudes[p].second;
                    const auto [heard, amplitude] = PartialNear(one, hz, 800);
                    const std::string label = std::to_string(method) + " " + std::to_string(time) + " " +
                                              std::to_string(channel) + " " + std::to_string(hz);
                    EXPECT_NEAR(CentsBetween(heard, hz), 0, 1) << label;
                    EXPECT_NEAR(20 * std::log10(amplitude / wanted), 0, 0.25) << label;
                }
            }
        }
}

TEST(TimeStretcher, KeepsABassInTuneBetweenTheHits) {
    // A bass through a drum loop's hits, alone and under the wide mix. Where the stretch compresses, the frames lie
    // too far apart to unwrap a phase across: a frequency read over a shorter lag alone lets each frame's error stand,
    // and the bass wavers in pitch between the hits. It is read between each hat and the next hit, where no kick or
    // snare sounds in its range, once the averages have left the hat behind.
    struct TCase {
        int Method;
        double Time;
        bool Wide;
        double Pitch = 1;
    };
    // At a new pitch too, where harmonics 2.6 bins apart must each move by their own frequency.
    const TCase cases[] = {{smV3Generic, 0.75, false},    {smGeneric, 0.75, false},       {smGeneric, 0.75, true},
                           {smTransient, 1.5, true},      {smV3Generic, 1.5, false, 2.0}, {smGeneric, 1, false, 1.25},
                           {smTransient, 1.5, false, 0.8}};
    constexpr double Bass[] = {55, 110, 165}, Levels[] = {0.25, 0.15, 0.08};
    // Zeros on every multiple of 55 Hz, and at a new pitch, over a length divided by it, of the bass moved.
    constexpr int Length = 802;
    std::vector<THit> hits;
    const TSignal drums = DrumLoop(120, 4, &hits);
    TSignal left(drums.size()), right(drums.size());
    for (size_t i = 0; i < drums.size(); ++i) {
        left[i] = drums[i];
        for (size_t p = 0; p < std::size(Bass); ++p)
            left[i] += float(Levels[p] * std::sin(2 * Pi * Bass[p] * double(i) / 44100 + double(p)));
        right[i] = left[i];
    }
    const TSignal mono = left;
    AddWideMix(left, right);
    const TSignal wide = Stereo(left, right);
    for (const TCase& c : cases) {
        const TSignal out = c.Wide ? Mix(Stretched(wide, 2, c.Method, c.Time, c.Pitch), 1, 0)
                                   : Stretched(mono, 1, c.Method, c.Time, c.Pitch);
        const std::string label = std::to_string(c.Method) + " " + std::to_string(c.Time) + " " +
                                  std::to_string(c.Pitch) + (c.Wide ? " wide" : "");
        const int length = int(std::lround(Length / c.Pitch));
        for (const double input : Bass) {
            const double hz = input * c.Pitch;
            const std::vector<std::complex<double>> z = Heterodyned(out, hz, length);
            std::vector<double> cents;
            for (size_t i = 0; i + 1 < hits.size(); ++i) {
                if (hits[i].Drum != TDrum::HiHat) continue;
                const size_t from = size_t(hits[i].Frame * c.Time) + 4 * size_t(length);
                const size_t to = size_t(hits[i + 1].Frame * c.Time);
                cents.push_back(std::abs(CentsBetween(PartialOver(z, hz, from, to).first, hz)));
            }
            std::sort(cents.begin(), cents.end());
            EXPECT_LT(cents[cents.size() / 2], 3) << label << " " << hz;
            EXPECT_LT(cents.back(), 25) << label << " " << hz;
        }
    }
}

TEST(TimeStretcher, NeverGivesOutANonFiniteFrame) {
    // A NaN in one channel and an infinity in the other; what follows them is still the sine.
    TSignal left = Sine(88200, 440), right = left;
    left[44100] = NAN;
    right[57330] = INFINITY;
    left[70000] = -INFINITY;
    const TSignal stereo = Stereo(left, right);
    for (int method = smV3Generic; method < StretchMethodCount; ++method) {
        const TSignal out = Stretched(stereo, 2, method, 1.5, 1.2);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v); })) << method;
        const TSignal late = Mix(out, 1, 0);
        EXPECT_NEAR(LevelDifference(std::span(late).subspan(late.size() * 7 / 8 - 8000, 8000), 0.5), 0, 1) << method;
    }
}

TEST(TimeStretcher, KeepsWhatOnlyTheStereoDifferenceHolds) {
    // Opposite channels, and a side-only tone under a centred one.
    const TSignal sine = Sine(66150, 440);
    TSignal inverted(sine.size());
    std::transform(sine.begin(), sine.end(), inverted.begin(), std::negate<>());
    const TSignal centre = Sine(66150, 440, 44100, 0.4), side = Sine(66150, 1250, 44100, 0.2);
    TSignal left(centre.size()), right(centre.size());
    for (size_t i = 0; i < centre.size(); ++i) left[i] = centre[i] + side[i], right[i] = centre[i] - side[i];
    const TSignal opposite = Stereo(sine, inverted), wide = Stereo(left, right);

    for (int method = smV3Generic; method < StretchMethodCount; ++method) {
        const TSignal out = Stretched(opposite, 2, method, 1.5, 1);
        EXPECT_NEAR(LevelDifference(Middle(Mix(out, 1, 0)), 0.5), 0, 0.5) << method;
        EXPECT_NEAR(LevelDifference(Middle(Mix(out, 0, 1)), 0.5), 0, 0.5) << method;
        // Still opposite: their sum is far below either.
        EXPECT_LT(LevelDifference(Middle(Mix(out, 0.5f, 0.5f)), 0.5), -40) << method;

        const TSignal stretched = Stretched(wide, 2, method, 1.5, 1);
        EXPECT_NEAR(LevelDifference(Middle(Mix(stretched, 0.5f, -0.5f)), 0.2), 0, 0.5) << method;
        EXPECT_NEAR(LevelDifference(Middle(Mix(stretched, 0.5f, 0.5f)), 0.4), 0, 0.5) << method;
    }
}

TEST(TimeStretcher, AttacksTakeTheNewPitchAtOnce) {
    // 440 Hz bursts that start at full level, a quarter of a second apart.
    TSignal bursts(88200);
    std::vector<int> onsets;
    for (int at = 4410; at + 4410 < int(bursts.size()); at += 11025) {
        onsets.push_back(at);
        for (int i = 0; i < 4410; ++i)
            bursts[size_t(at + i)] = float(0.6 * std::exp(-i / 2000.0) * std::sin(2 * Pi * 440 * i / 44100));
    }
    for (const int method : {smV3Generic, smGeneric, smTransient})
        for (const double pitch : {2.0, 0.5}) {
            const TSignal out = Stretched(bursts, 1, method, 1, pitch);
            for (const int onset : onsets) {
                // From 1 to 11 ms after the attack, and then from 11 to 31 ms.
                const auto first = std::span(out).subspan(size_t(onset + 44), 441);
                const auto later = std::span(out).subspan(size_t(onset + 485), 882);
                EXPECT_NEAR(CentsBetween(FrequencyOf(first, 44100), 440 * pitch), 0, 30) << method << " " << pitch;
                EXPECT_NEAR(CentsBetween(FrequencyOf(later, 44100), 440 * pitch), 0, 10) << method << " " << pitch;
            }
        }

    // Up to 4, the highest pitch that callers ask for, an attack read that much faster takes far more input than
    // the schedule of its frames: the engine must ask for it, or the quiet tone between the clicks falls silent.
    std::vector<int> clicks;
    const TSignal track = ClickTrack(3 * 44100, clicks);
    for (const int method : {smV3Generic, smGeneric, smTransient})
        for (const double pitch : {3.0, 4.0}) {
            const TSignal out = Stretched(track, 1, method, 1, pitch);
            int silent = 0;
            for (size_t at = 4410; at + 4410 < out.size(); at += 256)
                silent += Rms(std::span(out).subspan(at, 256)) < 0.002 ? 1 : 0;
            EXPECT_EQ(silent, 0) << method << " " << pitch;
        }

    // A drum loop's hits rise within 1.5 times as long as in the input, or as a resampler lengthens them to a lower
    // pitch: an attack whose bins move peak by peak is smeared across its frame.
    std::vector<THit> hits;
    const TSignal loop = DrumLoop(120, 3, &hits);
    const auto meanRise = [&](const TSignal& signal) {
        double sum = 0;
        for (size_t i = 1; i + 1 < hits.size(); ++i) sum += RiseTime(signal, hits[i].Frame);
        return sum / double(hits.size() - 2);
    };
    const double rise = meanRise(loop);
    for (const int method : {smV3Generic, smGeneric, smTransient})
        for (const double pitch : {0.8, 1.25, 2.0})
            EXPECT_LT(meanRise(Stretched(loop, 1, method, 1, pitch)), 1.5 * rise / std::min(pitch, 1.0))
                << method << " " << pitch;
}

TEST(TimeStretcher, AVoiceIsNoTrainOfAttacks) {
    // Every glottal pulse of a vowel is a sharp slope; none of them may keep the old pitch.
    constexpr double Formants[] = {700, 1200, 2600};
    const TSignal vowel = Vowel(2 * 44100, 123.9, Formants);
    for (const int method : {smV3Generic, smGeneric, smTransient})
        for (const double pitch : {0.8, 1.25}) {
            const TSignal out = Stretched(vowel, 1, method, 1, pitch);
            for (const size_t at : {10000, 30000, 50000, 70000})
                EXPECT_NEAR(CentsBetween(FundamentalOf(std::span(out).subspan(at, 4000), 44100), 123.9 * pitch), 0, 5)
                    << method << " " << pitch << " " << at;
        }
}

} // namespace kestrin
