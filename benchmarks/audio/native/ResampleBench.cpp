#include "audio/resampling/Resampler.h"
#include "support/Benchmark.h"
#include "support/Samples.h"

#include <soxr.h>

namespace kestrin {

namespace {

constexpr double FromRate = 44100, ToRate = 48000;

/// The whole sample at 48 kHz through the 512-tap sinc.
TSignal OursAt48k(TResampler& resampler, const TWAVSample& sample) {
    resampler.SetSample(sample, false);
    resampler.SetRate(FromRate / ToRate);
    TSignal output(size_t(std::ceil(sample.Length() * ToRate / FromRate)) + 1024);
    int done = 0;
    for (int count; (count = resampler.Render(output.data() + done, 512)) > 0 && done + 1024 < int(output.size());)
        done += count;
    output.resize(done);
    return output;
}

/// A resampler of libsoxr's, made once and cleared for each run, as ours keeps its kernel.
class TSoxr {
public:
    explicit TSoxr(unsigned long recipe) {
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(recipe, 0);
        const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
        FResampler = soxr_create(FromRate, ToRate, 1, nullptr, &io, &quality, &runtime);
    }
    ~TSoxr() { soxr_delete(FResampler); }

    TSignal Run(const TSignal& input) {
        soxr_clear(FResampler);
        TSignal output(size_t(std::ceil(input.size() * ToRate / FromRate)));
        size_t used = 0, written = 0, flushed = 0;
        soxr_process(FResampler, input.data(), input.size(), &used, output.data(), output.size(), &written);
        soxr_process(FResampler, nullptr, 0, nullptr, output.data() + written, output.size() - written, &flushed);
        output.resize(written + flushed);
        return output;
    }

private:
    soxr_t FResampler;
};

} // namespace

// libsoxr's high quality, 20 bits, is the recipe nearest ours: its error on a sine is the larger, its next one's
// smaller.
TEST(Resampler, AgainstLibsoxr) {
    const int frames = IsUntimed() ? 4410 : 44100;
    TResampler resampler;
    resampler.SetKernelSize(256);
    TSoxr soxr(SOXR_HQ);
    for (const double hz : {1000.0, 15000.0}) {
        const TSignal sine = Sine(frames, hz);
        const TTestSample sample(sine);
        const TSignal ours = OursAt48k(resampler, sample), theirs = soxr.Run(sine);
        ASSERT_EQ(ours.size(), theirs.size());
        const TSignal expected = Sine(int(ours.size()), hz, ToRate);
        EXPECT_LE(LargestError(ours, expected, 600), LargestError(theirs, expected, 600)) << hz;
    }

    const TSignal noise = Noise(frames);
    const TTestSample sample(noise);
    PrintRatio(
        "Sinc of 512 taps / libsoxr's high quality, 44.1 to 48 kHz", 1,
        [&] { KeepAlive(OursAt48k(resampler, sample)); }, [&] { KeepAlive(soxr.Run(noise)); });
}

} // namespace kestrin
