#include "audio/formats/SampleLoader.h"
#include "audio/resampling/Resampler.h"
#include "support/Benchmark.h"
#include "support/Folders.h"
#include "support/Samples.h"

#include <cstring>

namespace kestrin {

static const int Minute = IsUntimed() ? 4410 : 60 * 44100;

using TWords4 = uint64_t __attribute__((vector_size(32)));

[[gnu::target("avx2")]] static TWords4 LoadWords(const uint8_t* from) {
    TWords4 words;
    std::memcpy(&words, from, sizeof words);
    return words;
}

/// The floor under any pass over memory: reading every byte once, 128 bytes at a step, and writing nothing.
[[gnu::target("avx2")]] static void ReadOnce(const uint8_t* bytes, size_t size) {
    TWords4 sum0{}, sum1{}, sum2{}, sum3{};
    size_t i = 0;
    for (; i + 4 * sizeof(TWords4) <= size; i += 4 * sizeof(TWords4)) {
        sum0 ^= LoadWords(bytes + i), sum1 ^= LoadWords(bytes + i + 32);
        sum2 ^= LoadWords(bytes + i + 64), sum3 ^= LoadWords(bytes + i + 96);
    }
    const TWords4 all = sum0 ^ sum1 ^ sum2 ^ sum3;
    uint64_t sum = all[0] ^ all[1] ^ all[2] ^ all[3];
    for (; i < size; ++i) sum ^= bytes[i];
    KeepAlive(sum);
}

using TFloats8 = float __attribute__((vector_size(32)));

[[gnu::target("avx2")]] static TFloats8 Load(const float* from) {
    TFloats8 lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

/// A dot product in four sums of eight lanes, as a vectorising library does it.
[[gnu::target("avx2")]] static float VectorDotProduct(const float* a, const float* b, int count) {
    TFloats8 sum0{}, sum1{}, sum2{}, sum3{};
    for (int i = 0; i + 32 <= count; i += 32) {
        sum0 += Load(a + i) * Load(b + i);
        sum1 += Load(a + i + 8) * Load(b + i + 8);
        sum2 += Load(a + i + 16) * Load(b + i + 16);
        sum3 += Load(a + i + 24) * Load(b + i + 24);
    }
    const TFloats8 all = (sum0 + sum1) + (sum2 + sum3);
    float sum = 0;
    for (int lane = 0; lane < 8; ++lane) sum += all[lane];
    return sum;
}

TEST(Overview, Building) {
    for (const TSampleFormat format : {TSampleFormat::Int16, TSampleFormat::Float32}) {
        TTestSample sample(Noise(2 * Minute), 2, format);
        PrintRatio(
            format == TSampleFormat::Int16 ? "Overview of 16 bits / a read-only pass"
                                           : "Overview of floats / a read-only pass",
            3, [&] { sample.ClearMipMaps(), sample.GetMipMap(256, MergedChannels); },
            [&] { ReadOnce(sample.GetFramePtr(0), sample.DataSize()); });
    }
}

TEST(Overview, DrawingCostsTheSameAtAnyLength) {
    const TWAVSample hour(1, TSampleFormat::Int16, 60 * Minute), minute(1, TSampleFormat::Int16, Minute);
    const auto draw = [](const TWAVSample& sample) {
        constexpr int Columns = 1000;
        const int step = sample.Length() / Columns;
        const TWAVMipMap& level = sample.GetMipMap(step / 8, 0);
        TMinMax extremes;
        for (int x = 0; x < Columns; ++x) sample.GetMinMax(x * step, step, 0, extremes, &level, true);
        KeepAlive(extremes);
    };
    draw(hour), draw(minute);
    PrintRatio(
        "1000 columns of 60 minutes / of 1 minute", 2, [&] { draw(hour); }, [&] { draw(minute); });
}

TEST(Resampler, SincTaps) {
    constexpr int Frames = 2048, Taps = 512;
    const TSignal signal = Noise(2 * Frames), weights = Noise(Taps);
    const TTestSample sample(signal);
    TSignal output(Frames);
    TResampler resampler;
    resampler.SetKernelSize(Taps / 2);
    const auto render = [&] {
        resampler.SetSample(sample, false);
        resampler.Advance(Taps);
        resampler.SetRate(0.91875);
        resampler.Render(output.data(), Frames);
    };
    PrintRatio("Sinc of 512 taps / a vectorised dot product of its taps", 2, render, [&] {
        for (int i = 0; i < Frames; ++i) output[i] = VectorDotProduct(weights.data(), &signal[i], Taps);
        KeepAlive(output);
    });
}

TEST(Loading, WAV) {
    const TString fileName = FreshFolder() + u"long.wav";
    TTestSample(Noise(8 * Minute), 2, TSampleFormat::Int16).SaveToFile(fileName);
    const auto read = [&] {
        TFileStream file(fileName, fmOpenRead);
        const TSampleBuffer bytes(file.Size());
        file.ReadBuffer(bytes.Data(), bytes.Size());
    };
    const auto load = [&] {
        TWAVSample sample;
        LoadSampleFile(sample, fileName);
    };
    PrintRatio("Loading a WAV file / reading its bytes", 1.5, load, read);
    RemoveFile(fileName);
}

} // namespace kestrin
