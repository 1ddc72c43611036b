#include "audio/formats/SampleLoader.h"
#include "audio/resampling/Resampler.h"
#include "support/Benchmark.h"
#include "support/Folders.h"
#include "support/Samples.h"

#include <cstring>
#include <numeric>

namespace kestrin {

static const int Minute = IsUntimed() ? 4410 : 60 * 44100;

TEST(Overview, Building) {
    for (const TSampleFormat format : {TSampleFormat::Int16, TSampleFormat::Float32}) {
        TTestSample sample(Noise(2 * Minute), 2, format);
        TBytes copy(sample.DataSize());
        PrintRatio(
            format == TSampleFormat::Int16 ? "Overview of 16 bits / memcpy" : "Overview of floats / memcpy", 3,
            [&] { sample.ClearMipMaps(), sample.GetMipMap(256, MergedChannels); },
            [&] { std::memcpy(copy.data(), sample.GetFramePtr(0), copy.size()), KeepAlive(copy); });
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
    PrintRatio("Sinc of 512 taps / a plain dot product", 0, render, [&] {
        for (int i = 0; i < Frames; ++i)
            output[i] = std::inner_product(weights.begin(), weights.end(), &signal[i], 0.0f);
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
