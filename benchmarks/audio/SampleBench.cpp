/*
 * Times building and drawing waveform overviews, sinc resampling and loading WAV files, mostly
 * against a yardstick that does the least such work could need: reading the bytes once, or a bare
 * dot product. The vector yardsticks are compiled for AVX2 or FMA whatever the rest of the program
 * targets, so the tests ask ProcessorFeatures before calling them. Where the processor lacks AVX2,
 * our own code still runs once and the ratio is reported as not measured.
 */
#include "audio/formats/SampleLoader.h"
#include "audio/resampling/Resampler.h"
#include "support/Benchmark.h"
#include "support/Folders.h"
#include "support/Samples.h"

#include "base/Processor.h"

#include <immintrin.h>

#include <cstring>

namespace kestrin {

// In frames at 44100 Hz. An untimed run makes do with 4410, a tenth of a second.
static const int Minute = IsUntimed() ? 4410 : 60 * 44100;

using TWords4 = uint64_t __attribute__((vector_size(32)));

// Copies through memcpy because the bytes need not be aligned to 32, as reading through a TWords4
// pointer would demand.
[[gnu::target("avx2")]] static TWords4 LoadWords(const uint8_t* from) {
    TWords4 words;
    std::memcpy(&words, from, sizeof words);
    return words;
}

/// The floor under any pass over memory: reading every byte once, 128 bytes at a step, and writing nothing.
[[gnu::target("avx2")]] static void ReadOnce(const uint8_t* bytes, size_t size) {
    // Four separate sums let the loads overlap; a single one would make each step wait for the one
    // before.
    TWords4 sum0{}, sum1{}, sum2{}, sum3{};
    size_t i = 0;
    // Stops while a full 128 bytes remain, so nothing past the end is read. Of 300 bytes this loop
    // takes 256, and the last 44 go one by one below.
    for (; i + 4 * sizeof(TWords4) <= size; i += 4 * sizeof(TWords4)) {
        sum0 ^= LoadWords(bytes + i), sum1 ^= LoadWords(bytes + i + 32);
        sum2 ^= LoadWords(bytes + i + 64), sum3 ^= LoadWords(bytes + i + 96);
    }
    const TWords4 all = sum0 ^ sum1 ^ sum2 ^ sum3;
    // Folds everything into one value that depends on each byte read. Handing it to KeepAlive
    // leaves the compiler no reason to drop the loads.
    uint64_t sum = all[0] ^ all[1] ^ all[2] ^ all[3];
    for (; i < size; ++i) sum ^= bytes[i];
    KeepAlive(sum);
}

/// The sum of the lanes, in their order.
[[gnu::target("avx2")]] static float SumOfLanes(__m256 sum0, __m256 sum1, __m256 sum2, __m256 sum3) {
    float lanes[8];
    _mm256_storeu_ps(lanes, _mm256_add_ps(_mm256_add_ps(sum0, sum1), _mm256_add_ps(sum2, sum3)));
    float sum = 0;
    for (const float lane : lanes) sum += lane;
    return sum;
}

/// Dot products of the weights with the signal from each of `count` frames on, each in four sums of eight lanes as a
/// vectorising library does it: one fused multiply-add a step, as the reader could use them on this processor.
[[gnu::target("avx2,fma")]] static void FusedDotProducts(const float* weights, const float* signal, int taps,
                                                         float* output, int count) {
    // Frame n reads the signal from n to n + taps - 1, so the signal must hold count + taps - 1
    // values. For 2048 frames and 512 taps that is 2559.
    for (int frame = 0; frame < count; ++frame) {
        const float* const b = signal + frame;
        __m256 sum0 = _mm256_setzero_ps(), sum1 = sum0, sum2 = sum0, sum3 = sum0;
        // Takes 32 taps a step and leaves out a rest that does not fill one, so the count should
        // be a multiple of 32. The 512 used here make 16 steps.
        for (int i = 0; i + 32 <= taps; i += 32) {
            sum0 = _mm256_fmadd_ps(_mm256_loadu_ps(weights + i), _mm256_loadu_ps(b + i), sum0);
            sum1 = _mm256_fmadd_ps(_mm256_loadu_ps(weights + i + 8), _mm256_loadu_ps(b + i + 8), sum1);
            sum2 = _mm256_fmadd_ps(_mm256_loadu_ps(weights + i + 16), _mm256_loadu_ps(b + i + 16), sum2);
            sum3 = _mm256_fmadd_ps(_mm256_loadu_ps(weights + i + 24), _mm256_loadu_ps(b + i + 24), sum3);
        }
        output[frame] = SumOfLanes(sum0, sum1, sum2, sum3);
    }
}

/// The same where the processor has no fused multiply-add: a multiplication and an addition a step.
[[gnu::target("avx2")]] static void DotProducts(const float* weights, const float* signal, int taps, float* output,
                                                int count) {
    for (int frame = 0; frame < count; ++frame) {
        const float* const b = signal + frame;
        __m256 sum0 = _mm256_setzero_ps(), sum1 = sum0, sum2 = sum0, sum3 = sum0;
        for (int i = 0; i + 32 <= taps; i += 32) {
            // Rounds after the multiplication and again after the addition, where the fused form
            // rounds once, so the two functions may differ in the last bits.
            sum0 = _mm256_add_ps(sum0, _mm256_mul_ps(_mm256_loadu_ps(weights + i), _mm256_loadu_ps(b + i)));
            sum1 = _mm256_add_ps(sum1, _mm256_mul_ps(_mm256_loadu_ps(weights + i + 8), _mm256_loadu_ps(b + i + 8)));
            sum2 = _mm256_add_ps(sum2, _mm256_mul_ps(_mm256_loadu_ps(weights + i + 16), _mm256_loadu_ps(b + i + 16)));
            sum3 = _mm256_add_ps(sum3, _mm256_mul_ps(_mm256_loadu_ps(weights + i + 24), _mm256_loadu_ps(b + i + 24)));
        }
        output[frame] = SumOfLanes(sum0, sum1, sum2, sum3);
    }
}

TEST(Overview, Building) {
    for (const TSampleFormat format : {TSampleFormat::Int16, TSampleFormat::Float32}) {
        TTestSample sample(Noise(2 * Minute), 2, format);
        const char* const title = format == TSampleFormat::Int16 ? "Overview of 16 bits / a read-only pass"
                                                                 : "Overview of floats / a read-only pass";
        if (!ProcessorFeatures().AVX2) {
            // Builds the overview all the same, so that the code is exercised on such a processor
            // too.
            sample.GetMipMap(256, MergedChannels);
            PrintNotMeasured(title, "the yardstick reads in eight lanes, which the processor lacks");
            continue;
        }
        // Clearing first makes each run build the overview anew; otherwise the later runs could be
        // handed the one that is already there.
        PrintRatio(
            title, 3, [&] { sample.ClearMipMaps(), sample.GetMipMap(256, MergedChannels); },
            [&] { ReadOnce(sample.GetFramePtr(0), sample.DataSize()); });
    }
}

TEST(Overview, DrawingCostsTheSameAtAnyLength) {
    // The hour has 60 times the frames of the minute, yet both are drawn in 1000 columns.
    const TWAVSample hour(1, TSampleFormat::Int16, 60 * Minute), minute(1, TSampleFormat::Int16, Minute);
    const auto draw = [](const TWAVSample& sample) {
        constexpr int Columns = 1000;
        // Frames per column: 158760 for the hour and 2646 for the minute in a timed run. The
        // overview asked for below is an eighth as coarse, so that a column takes about eight of
        // its entries whatever the length.
        const int step = sample.Length() / Columns;
        const TWAVMipMap& level = sample.GetMipMap(step / 8, 0);
        TMinMax extremes;
        for (int x = 0; x < Columns; ++x) sample.GetMinMax(x * step, step, 0, extremes, &level, true);
        KeepAlive(extremes);
    };
    // The first drawing of each sample also has to build its overview. Doing that here keeps it
    // out of the ratio, which is about drawing alone.
    draw(hour), draw(minute);
    PrintRatio(
        "1000 columns of 60 minutes / of 1 minute", 2, [&] { draw(hour); }, [&] { draw(minute); });
}

TEST(Resampler, SincTaps) {
    constexpr int Frames = 2048, Taps = 512;
    const bool fused = ProcessorFeatures().FMA;
    const char* const title = fused ? "Sinc of 512 taps / a vectorised dot product of its taps, fused"
                                    : "Sinc of 512 taps / a vectorised dot product of its taps";
    // The signal is twice as long as the output, which leaves room for the taps that reach past
    // the last frame.
    const TSignal signal = Noise(2 * Frames), weights = Noise(Taps);
    const TTestSample sample(signal);
    TSignal output(Frames);
    TResampler resampler;
    // The size counts one side of the kernel, so 256 makes the 512 taps of the yardstick.
    resampler.SetKernelSize(Taps / 2);
    const auto render = [&] {
        // Setting the sample again starts each run from the same state; without it a run would go
        // on from where the last one ended.
        resampler.SetSample(sample, false);
        // Starts 512 frames in, so the 256 taps before the first output frame fall on signal and
        // not before its beginning.
        resampler.Advance(Taps);
        // A rate other than 1 puts the output between the input's frames, so the resampler cannot
        // simply copy.
        resampler.SetRate(0.91875);
        resampler.Render(output.data(), Frames);
    };
    if (!ProcessorFeatures().AVX2) {
        render();
        return PrintNotMeasured(title, "the yardstick works in eight lanes, which the processor lacks");
    }
    PrintRatio(title, 2, render, [&] {
        (fused ? FusedDotProducts : DotProducts)(weights.data(), signal.data(), Taps, output.data(), Frames);
        KeepAlive(output);
    });
}

TEST(Loading, WAV) {
    const TString fileName = FreshFolder() + u"long.wav";
    // Interleaved stereo: 8 * Minute values are 4 * Minute frames, the length checked after
    // loading.
    const TSignal noise = Noise(8 * Minute);
    struct TCase {
        const char* Title;
        double Aim;
        TSampleFormat Format;
        bool Format24;
    };
    // The 24-bit case is held as floats in memory, and its flag alone makes the file 24-bit. Each
    // case overwrites the file of the one before.
    for (const auto& [title, aim, format, format24] :
         {TCase{"Loading a 16-bit WAV file / reading its bytes", 1.5, TSampleFormat::Int16, false},
          TCase{"Loading a 24-bit WAV file / reading its bytes", 1.3, TSampleFormat::Float32, true},
          TCase{"Loading a float WAV file / reading its bytes", 1.3, TSampleFormat::Float32, false}}) {
        TTestSample(noise, 2, format).SaveToFileEx(fileName, format24);
        const auto read = [&] {
            TFileStream file(fileName, fmOpenRead);
            // Allocated within the timed call, since loading has to find memory for its sample as
            // well.
            const TSampleBuffer bytes(file.Size());
            file.ReadBuffer(bytes.Data(), bytes.Size());
        };
        const auto load = [&] {
            TWAVSample sample;
            LoadSampleFile(sample, fileName);
            EXPECT_EQ(sample.Length(), 4 * Minute);
        };
        PrintRatio(title, aim, load, read);
    }
    RemoveFile(fileName);
}

} // namespace kestrin
