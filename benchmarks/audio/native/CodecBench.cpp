#include "audio/FFTFilter.h"
#include "audio/formats/SampleLoader.h"
#include "audio/formats/wavpack/WavPackFiles.h"
#include "support/Benchmark.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/native/Afir.h"

#include <FLAC/stream_decoder.h>
#include <fftw3.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>
#include <wavpack/wavpack.h>

namespace kestrin {

namespace {

const int Second = IsUntimed() ? 100 : 44100;

// The bare libraries decode block by block and keep nothing.

void BareFLAC(const char* path) {
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    FLAC__stream_decoder_init_file(
        decoder, path, [](auto*, auto*, auto*, void*) { return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE; }, nullptr,
        [](auto*, auto, void*) {}, nullptr);
    EXPECT_TRUE(FLAC__stream_decoder_process_until_end_of_stream(decoder));
    FLAC__stream_decoder_delete(decoder);
}

void BareVorbis(const char* path) {
    OggVorbis_File file;
    ASSERT_EQ(ov_fopen(path, &file), 0);
    for (float** channels; ov_read_float(&file, &channels, 4096, nullptr) > 0;) {}
    ov_clear(&file);
}

void BareWavPack(const char* path) {
    char error[256];
    WavpackContext* file = WavpackOpenFileInput(path, error, 0, 0);
    ASSERT_TRUE(file);
    for (std::vector<int32_t> block(8192); WavpackUnpackSamples(file, block.data(), 4096) > 0;) {}
    WavpackCloseFile(file);
}

} // namespace

TEST(Loading, CompressedFiles) {
    const TString folder = FreshFolder();
    TTestSample sample(Noise(2 * 30 * Second), 2);
    sample.Amplify(0, MaxInt, 0.05f);
    sample.ConvertFormat(2, TSampleFormat::Int16);
    ASSERT_EQ(sample.SaveToFlacFile(folder + u"a.flac", 16, 0.625f) | sample.SaveToOggFile(folder + u"a.ogg", 0.5f) |
                  SaveWavPackFile(sample, folder + u"a.wv", 0),
              FileOK);
    const std::pair<TString, void (*)(const char*)> cases[] = {
        {u"a.flac", BareFLAC}, {u"a.ogg", BareVorbis}, {u"a.wv", BareWavPack}};
    for (const auto& [name, bare] : cases) {
        const TString fileName = folder + name;
        const std::string path = ToUTF8(ReplaceAll(fileName, u"\\", u"/"));
        PrintRatio(
            "Loading " + ToUTF8(name) + " / the bare library's decoding", 1.3,
            [&] { LoadSampleFile(sample, fileName); }, [&, bare = bare] { bare(path.c_str()); });
    }
}

/// The linear convolution of each channel with the impulse by overlap-save, in blocks of a quarter of the transform.
class TOverlapSave {
public:
    TOverlapSave(int impulseLength, int flags) : FImpulseLength(impulseLength) {
        while (FSize < 4 * impulseLength) FSize *= 2;
        FTime = fftwf_alloc_real(FSize);
        FSpectrum = fftwf_alloc_complex(FSize / 2 + 1);
        FImpulse = fftwf_alloc_complex(FSize / 2 + 1);
        FForward = fftwf_plan_dft_r2c_1d(FSize, FTime, FSpectrum, flags);
        FBackward = fftwf_plan_dft_c2r_1d(FSize, FSpectrum, FTime, flags);
    }
    ~TOverlapSave() {
        fftwf_destroy_plan(FForward), fftwf_destroy_plan(FBackward);
        fftwf_free(FTime), fftwf_free(FSpectrum), fftwf_free(FImpulse);
    }

    /// `output` has room for the input's length plus the impulse's, less one, frames.
    void Convolve(const float* input, int length, const float* impulse, int channels, float* output) {
        const int block = FSize - FImpulseLength + 1, outLength = length + FImpulseLength - 1;
        const float scale = 1.0f / float(FSize);
        for (int c = 0; c < channels; ++c) {
            std::fill_n(FTime, FSize, 0.0f);
            for (int i = 0; i < FImpulseLength; ++i) FTime[i] = impulse[i * channels + c] * scale;
            fftwf_execute_dft_r2c(FForward, FTime, FImpulse);
            for (int start = 0; start < outLength; start += block) {
                // The block's input begins one impulse length before its output, to take the tail of what went before.
                for (int i = 0; i < FSize; ++i) {
                    const int frame = start - FImpulseLength + 1 + i;
                    FTime[i] = frame >= 0 && frame < length ? input[ptrdiff_t{frame} * channels + c] : 0.0f;
                }
                fftwf_execute_dft_r2c(FForward, FTime, FSpectrum);
                for (int k = 0; k <= FSize / 2; ++k) {
                    const float re = FSpectrum[k][0] * FImpulse[k][0] - FSpectrum[k][1] * FImpulse[k][1];
                    const float im = FSpectrum[k][0] * FImpulse[k][1] + FSpectrum[k][1] * FImpulse[k][0];
                    FSpectrum[k][0] = re, FSpectrum[k][1] = im;
                }
                fftwf_execute_dft_c2r(FBackward, FSpectrum, FTime);
                for (int i = 0; i < block && start + i < outLength; ++i)
                    output[ptrdiff_t{start + i} * channels + c] = FTime[FImpulseLength - 1 + i];
            }
        }
    }

private:
    int FImpulseLength, FSize = 1;
    float* FTime;
    fftwf_complex *FSpectrum, *FImpulse;
    fftwf_plan FForward, FBackward;
};

TEST(FFTFilter, AgainstFFmpegAndFFTW) {
    const TString folder = FreshFolder(), dry = folder + u"dry.wav", shortDry = folder + u"short.wav",
                  room = folder + u"room.wav";
    TTestSample(Noise(2 * 60 * Second), 2).SaveToFile(dry);
    TTestSample(Noise(2 * 6 * Second), 2).SaveToFile(shortDry);
    TTestSample(Noise(2 * 3 * Second), 2).SaveToFile(room);
    const auto convolve = [&] {
        TWAVSample sample, impulse;
        LoadSampleFile(sample, dry);
        LoadSampleFile(impulse, room);
        TFFTFilter filter;
        filter.SetTarget(sample);
        filter.SetImpulse(impulse, TImpulseMode::Plain);
        int start = 0, end = sample.Length() - 1;
        filter.Filter(start, end);
        filter.Mix(start, end);
    };

    PrintRatio("Loading and convolving 60 s with 3 s / ffmpeg's afir without its start-up", 2,
               AgainstAfir(convolve, dry, 60, shortDry, 6, room));

    // The plain yardstick loads the files as we do, and convolves them by overlap-save through FFTW.
    TWAVSample impulse;
    LoadSampleFile(impulse, room);
    TOverlapSave overlapSave(impulse.Length(), IsUntimed() ? FFTW_ESTIMATE : FFTW_MEASURE);
    std::vector<float> output;
    PrintRatio("Loading and convolving 60 s with 3 s / loading and an FFTW overlap-save", 2, convolve, [&] {
        TWAVSample sample, echo;
        LoadSampleFile(sample, dry);
        LoadSampleFile(echo, room);
        ASSERT_EQ(sample.Format(), TSampleFormat::Float32);
        output.resize(size_t(sample.Length() + echo.Length() - 1) * 2);
        overlapSave.Convolve(reinterpret_cast<const float*>(sample.GetFramePtr(0)), sample.Length(),
                             reinterpret_cast<const float*>(echo.GetFramePtr(0)), 2, output.data());
        KeepAlive(output);
        if (IsUntimed()) { // Checked once, where the sizes are small.
            const auto* in = reinterpret_cast<const float*>(sample.GetFramePtr(0));
            const auto* ir = reinterpret_cast<const float*>(echo.GetFramePtr(0));
            const int frame = echo.Length() + 7;
            double direct = 0;
            for (int k = 0; k < echo.Length(); ++k) direct += double(in[(frame - k) * 2 + 1]) * ir[k * 2 + 1];
            EXPECT_NEAR(output[frame * 2 + 1], direct, 1e-3);
        }
    });
}

} // namespace kestrin
