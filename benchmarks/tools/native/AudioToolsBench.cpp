/*
 * Times two whole audio tools against outside yardsticks: the reverb against ffmpeg's afir filter,
 * and the equalizer against the FFTW transforms that its block filtering needs. The input is
 * generated stereo noise, and each timed round starts from a fresh sample, so no round processes
 * the result of the one before.
 */
#include "audio/formats/SampleLoader.h"
#include "support/Benchmark.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/native/Afir.h"
#include "tools/audio/EQMap.h"
#include "tools/audio/EQTool.h"
#include "tools/audio/ReverbTool.h"

#include <fftw3.h>

namespace kestrin {

namespace {

// Frames in a second of sound. An untimed run takes 100, which shrinks all the generated signals
// with it.
const int Second = IsUntimed() ? 100 : 44100;

} // namespace

TEST(ReverbTool, AgainstFFmpeg) {
    const TString folder = FreshFolder(), dry = folder + u"dry.wav", shortDry = folder + u"short.wav",
                  room = folder + u"room.wav";
    // The leading 2 is for the two interleaved channels: a minute is 2,646,000 frames but
    // 5,292,000 values.
    TTestSample(Noise(2 * 60 * Second), 2).SaveToFile(dry);
    TTestSample(Noise(2 * 6 * Second), 2).SaveToFile(shortDry);
    TSignal decaying = Noise(2 * 3 * Second, 2);
    // The index counts values of both channels, so dividing by 2 * Second makes the noise fall by
    // a factor of e each second, to about 5% after three.
    for (size_t i = 0; i < decaying.size(); ++i) decaying[i] *= float(std::exp(-double(i) / (2.0 * Second)));
    TTestSample(decaying, 2).SaveToFile(room);

    const auto reverb = [&] {
        TWAVSample sample, impulse;
        LoadSampleFile(sample, dry);
        LoadSampleFile(impulse, room);
        int start = 0, end = sample.Length() - 1;
        ApplyReverb(sample, start, end, impulse, {}, true);
        KeepAlive(sample);
    };
    PrintRatio("Reverb of 60 s with a 3 s impulse / ffmpeg's afir without its start-up", 2,
               AgainstAfir(reverb, dry, 60, shortDry, 6, room));
}

TEST(EQTool, AgainstTwoTransformsABlock) {
    const TSignal noise = Noise(2 * 60 * Second, 3);
    auto map = Make<TMEQMap>();
    map->SetupScale(44100, 1);
    map->FromHz(true);
    map->InsertPointAt(map->HzToPosition(200), 0.3f, 0);
    map->InsertPointAt(map->HzToPosition(3000), 0.8f, 0);
    const auto equalize = [&] {
        TTestSample sample(noise, 2);
        Equalize(sample, 0, sample.Length() - 1, *map, {});
        KeepAlive(sample);
    };

    // What the filter cannot do without: at 44.1 kHz the curve's impulse has 2^18 frames, so each transform has
    // 2^19 and moves on by 2^18 + 1 frames; one forward and one inverse for each block of each channel.
    constexpr int Size = 1 << 19, Hop = Size - (1 << 18) + 1, Latency = (1 << 18) / 2 - 1;
    // Rounds up the blocks for one channel, then doubles them for stereo. With 2,646,000 frames, a
    // latency of 131,071 and a hop of 262,145 that is 11 blocks a channel, 22 in all.
    const int blocks = 2 * ((int(noise.size()) / 2 + Latency + Hop - 1) / Hop);
    float* time = fftwf_alloc_real(Size);
    fftwf_complex* spectrum = fftwf_alloc_complex(Size / 2 + 1);
    const unsigned flags = IsUntimed() ? FFTW_ESTIMATE : FFTW_MEASURE;
    const fftwf_plan forward = fftwf_plan_dft_r2c_1d(Size, time, spectrum, flags);
    const fftwf_plan backward = fftwf_plan_dft_c2r_1d(Size, spectrum, time, flags);
    // Filled after both plans are made, because measuring overwrites the arrays.
    std::fill_n(time, Size, 0.5f);
    PrintRatio("EQ of 60 s / two FFTW transforms a block", 2, equalize, [&] {
        TTestSample sample(noise, 2); // Both make the sample.
        for (int i = 0; i < blocks; ++i) {
            // The inverse transform may destroy its input, so the forward one has to write the
            // spectrum anew for each block.
            fftwf_execute(forward);
            fftwf_execute(backward);
        }
        KeepAlive(sample);
    });
    fftwf_destroy_plan(forward), fftwf_destroy_plan(backward);
    fftwf_free(time), fftwf_free(spectrum);
}

} // namespace kestrin
