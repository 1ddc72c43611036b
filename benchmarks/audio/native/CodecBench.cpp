/*
 * Compares loading compressed files with the bare codec libraries, and our FFT convolution with
 * ffmpeg's filter and with an overlap-save written directly on FFTW. The files are made from noise
 * before the timing starts. TOverlapSave plans its transforms once, for one impulse length, and
 * can then convolve inputs of different lengths. In an untimed run, where the sizes are small, its
 * output is also checked against the convolution sum, so the yardstick itself is known to do the
 * full work.
 */
#include "audio/FFTFilter.h"
#include "audio/formats/SampleLoader.h"
#include "audio/formats/wavpack/WavPackFiles.h"
#include "support/Benchmark.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/native/Afir.h"

#include <FLAC/stream_decoder.h>
#include <cstring>
#include <fftw3.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>
#include <wavpack/wavpack.h>

namespace kestrin {

namespace {

// In frames. The 100 of an untimed run keep the files tiny.
const int Second = IsUntimed() ? 100 : 44100;

// The bare libraries decode block by block and keep nothing.

void BareFLAC(const char* path) {
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    // The write callback drops the samples and asks for more. The error callback does nothing, but
    // the library refuses to start without one.
    FLAC__stream_decoder_init_file(
        decoder, path, [](auto*, auto*, auto*, void*) { return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE; }, nullptr,
        [](auto*, auto, void*) {}, nullptr);
    EXPECT_TRUE(FLAC__stream_decoder_process_until_end_of_stream(decoder));
    FLAC__stream_decoder_delete(decoder);
}

void BareVorbis(const char* path) {
    OggVorbis_File file;
    ASSERT_EQ(ov_fopen(path, &file), 0);
    // Gives the frames decoded, 0 at the end and a negative number for an error, so the loop ends
    // in both cases. The library owns the channel buffers.
    for (float** channels; ov_read_float(&file, &channels, 4096, nullptr) > 0;) {}
    // Also closes the file that ov_fopen opened.
    ov_clear(&file);
}

void BareWavPack(const char* path) {
    char error[256];
    WavpackContext* file = WavpackOpenFileInput(path, error, 0, 0);
    ASSERT_TRUE(file);
    // The count is in frames, so 4096 of them in stereo need the 8192 values of the block.
    for (std::vector<int32_t> block(8192); WavpackUnpackSamples(file, block.data(), 4096) > 0;) {}
    WavpackCloseFile(file);
}

} // namespace

TEST(Loading, CompressedFiles) {
    const TString folder = FreshFolder();
    TTestSample sample(Noise(2 * 30 * Second), 2);
    sample.Amplify(0, MaxInt, 0.05f);
    // Saved before the sample is converted, since after that there would be just 16 bits to write.
    ASSERT_EQ(sample.SaveToFlacFile(folder + u"a24.flac", 24, 0.625f), FileOK);
    sample.ConvertFormat(2, TSampleFormat::Int16);
    ASSERT_EQ(sample.SaveToFlacFile(folder + u"a.flac", 16, 0.625f) | sample.SaveToOggFile(folder + u"a.ogg", 0.5f) |
                  SaveWavPackFile(sample, folder + u"a.wv", 0),
              FileOK);
    const std::pair<TString, void (*)(const char*)> cases[] = {
        {u"a.flac", BareFLAC}, {u"a24.flac", BareFLAC}, {u"a.ogg", BareVorbis}, {u"a.wv", BareWavPack}};
    for (const auto& [name, bare] : cases) {
        const TString fileName = folder + name;
        // The codec libraries take a path of plain chars, so the name goes to them as UTF-8 with
        // forward slashes.
        const std::string path = ToUTF8(ReplaceAll(fileName, u"\\", u"/"));
        PrintRatio(
            "Loading " + ToUTF8(name) + " / the bare library's decoding", 1.3,
            [&] { LoadSampleFile(sample, fileName); }, [&, bare = bare] { bare(path.c_str()); });
    }
}

/// Each bin of `spectrum` times the same bin of `filter`, in FFTW's interleaved complex numbers, `Lanes` floats at a
/// time.
using TFloats4 = float __attribute__((vector_size(16)));
using TFloats8 = float __attribute__((vector_size(32)));

template <class TLanes>
[[gnu::always_inline]] inline void MultiplyBins(fftwf_complex* spectrum, const fftwf_complex* filter, int bins) {
    constexpr int Lanes = sizeof(TLanes) / sizeof(float);
    float* const values = &spectrum[0][0];
    const float* const by = &filter[0][0];
    int i = 0;
    // There are two floats to a bin. The transforms here have an odd number of bins, so one is
    // left for the scalar loop: size 16 gives 9 bins, or 18 floats, which are two steps of eight
    // and a last pair.
    for (; i + Lanes <= 2 * bins; i += Lanes) {
        TLanes v, h;
        std::memcpy(&v, values + i, sizeof v);
        std::memcpy(&h, by + i, sizeof h);
        TLanes re, im, swapped, sign;
        // Spreads the real and the imaginary part of the filter over both places of a bin and
        // swaps those of the spectrum. For 1+2i times 3+4i, re is 3 3, im is 4 4, swapped is 2 1
        // and sign is -1 1, so the product is 3-8 and 6+4, which is -5+10i.
        for (int k = 0; k < Lanes; k += 2) {
            re[k] = re[k + 1] = h[k], im[k] = im[k + 1] = h[k + 1];
            swapped[k] = v[k + 1], swapped[k + 1] = v[k], sign[k] = -1, sign[k + 1] = 1;
        }
        const TLanes product = v * re + swapped * im * sign;
        std::memcpy(values + i, &product, sizeof product);
    }
    for (; i < 2 * bins; i += 2) {
        // Both parts are worked out before either is stored, because each needs the old values of
        // the two.
        const float re = values[i] * by[i] - values[i + 1] * by[i + 1];
        const float im = values[i] * by[i + 1] + values[i + 1] * by[i];
        values[i] = re, values[i + 1] = im;
    }
}

// The template is forced inline here, so its eight-lane vectors are compiled to AVX2 instructions.
// It must not be called on a processor without them.
[[gnu::target("avx2")]] void MultiplyBinsAvx2(fftwf_complex* spectrum, const fftwf_complex* filter, int bins) {
    MultiplyBins<TFloats8>(spectrum, filter, bins);
}

/// The linear convolution of each channel with the impulse by overlap-save, in blocks of three quarters of the
/// transform, as one would write it for speed: the channels apart in contiguous buffers, FFTW's real transforms, and
/// the bins multiplied in vectors.
class TOverlapSave {
public:
    // The transform is the first power of two that is at least four times the impulse: 132300
    // frames, three seconds, need 529200 and get 1048576.
    TOverlapSave(int impulseLength, int flags) : FImpulseLength(impulseLength) {
        while (FSize < 4 * impulseLength) FSize *= 2;
        FTime = fftwf_alloc_real(FSize);
        FSpectrum = fftwf_alloc_complex(FSize / 2 + 1);
        FImpulse = fftwf_alloc_complex(FSize / 2 + 1);
        // Planning with FFTW_MEASURE overwrites the buffers, so it is done here, before they hold
        // anything. The plans belong to these sizes and to the alignment that FFTW's own
        // allocation gives.
        FForward = fftwf_plan_dft_r2c_1d(FSize, FTime, FSpectrum, flags);
        FBackward = fftwf_plan_dft_c2r_1d(FSize, FSpectrum, FTime, flags);
    }
    ~TOverlapSave() {
        fftwf_destroy_plan(FForward), fftwf_destroy_plan(FBackward);
        fftwf_free(FTime), fftwf_free(FSpectrum), fftwf_free(FImpulse);
    }

    /// `output` has room for the input's length plus the impulse's, less one, frames.
    void Convolve(const float* input, int length, const float* impulse, int channels, float* output) {
        // Of each transform, the first FImpulseLength - 1 results are unusable, which leaves
        // `block` new frames. With the sizes above that is 916277, so the 2778299 frames of a
        // minute's output take four blocks.
        const int block = FSize - FImpulseLength + 1, outLength = length + FImpulseLength - 1;
        const int blocks = (outLength + block - 1) / block;
        // FFTW does not normalise: forward and back again multiplies by FSize. The factor goes
        // into the impulse, so it is applied once and not for each block.
        const float scale = 1.0f / float(FSize);
        // The channel's input with the impulse's length, less one, of silence before it and room for the last block
        // after it, so that every block is one contiguous copy.
        FInput.assign(size_t(FImpulseLength - 1) + size_t(blocks) * block + FSize, 0.0f);
        FOutput.resize(size_t(blocks) * block);
        const bool avx2 = __builtin_cpu_supports("avx2");
        for (int c = 0; c < channels; ++c) {
            // The buffer still holds the last block of the channel before, and the impulse must be
            // followed by silence.
            std::fill_n(FTime, FSize, 0.0f);
            for (int i = 0; i < FImpulseLength; ++i) FTime[i] = impulse[i * channels + c] * scale;
            // Runs the same plan into another buffer. FFTW allows that when size and alignment
            // match, as they do for two buffers from fftwf_alloc_complex.
            fftwf_execute_dft_r2c(FForward, FTime, FImpulse);
            float* const channel = FInput.data() + FImpulseLength - 1;
            for (int i = 0; i < length; ++i) channel[i] = input[ptrdiff_t{i} * channels + c];
            for (int b = 0; b < blocks; ++b) {
                // Neighbouring blocks overlap by FImpulseLength - 1 frames, the history that the
                // first new frame needs.
                std::memcpy(FTime, FInput.data() + ptrdiff_t{b} * block, FSize * sizeof(float));
                fftwf_execute_dft_r2c(FForward, FTime, FSpectrum);
                if (avx2)
                    MultiplyBinsAvx2(FSpectrum, FImpulse, FSize / 2 + 1);
                else
                    MultiplyBins<TFloats4>(FSpectrum, FImpulse, FSize / 2 + 1);
                // This transform destroys its input, which does no harm, as the next block
                // computes FSpectrum afresh.
                fftwf_execute_dft_c2r(FBackward, FSpectrum, FTime);
                // The transform convolves in a circle, so the first FImpulseLength - 1 frames are
                // mixed with the end of the block and are skipped. An impulse of 3 gives a
                // transform of 16, of which frames 2 to 15 are kept.
                std::memcpy(FOutput.data() + ptrdiff_t{b} * block, FTime + FImpulseLength - 1, block * sizeof(float));
            }
            // The last block may run past the end of the convolution; only outLength frames are
            // copied out.
            for (int i = 0; i < outLength; ++i) output[ptrdiff_t{i} * channels + c] = FOutput[size_t(i)];
        }
    }

private:
    int FImpulseLength, FSize = 1;
    float* FTime;
    fftwf_complex *FSpectrum, *FImpulse;
    fftwf_plan FForward, FBackward;
    std::vector<float> FInput, FOutput;
};

TEST(FFTFilter, AgainstFFmpegAndFFTW) {
    const TString folder = FreshFolder(), dry = folder + u"dry.wav", shortDry = folder + u"short.wav",
                  room = folder + u"room.wav";
    TTestSample(Noise(2 * 60 * Second), 2).SaveToFile(dry);
    TTestSample(Noise(2 * 6 * Second), 2).SaveToFile(shortDry);
    TTestSample(Noise(2 * 3 * Second), 2).SaveToFile(room);
    // Loads both files within the timed call, as the yardsticks read them too.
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
    // Made outside the timed call, since FFTW_MEASURE times trial transforms and takes long. An
    // untimed run just estimates. The impulse was loaded for its length, which must match the file
    // loaded in each run.
    TOverlapSave overlapSave(impulse.Length(), IsUntimed() ? FFTW_ESTIMATE : FFTW_MEASURE);
    std::vector<float> output;
    PrintRatio("Loading and convolving 60 s with 3 s / loading and an FFTW overlap-save", 2, convolve, [&] {
        TWAVSample sample, echo;
        LoadSampleFile(sample, dry);
        LoadSampleFile(echo, room);
        // The casts below read the frames as floats, which would be nonsense for another format.
        ASSERT_EQ(sample.Format(), TSampleFormat::Float32);
        output.resize(size_t(sample.Length() + echo.Length() - 1) * 2);
        overlapSave.Convolve(reinterpret_cast<const float*>(sample.GetFramePtr(0)), sample.Length(),
                             reinterpret_cast<const float*>(echo.GetFramePtr(0)), 2, output.data());
        KeepAlive(output);
        if (IsUntimed()) { // Checked once, where the sizes are small.
            const auto* in = reinterpret_cast<const float*>(sample.GetFramePtr(0));
            const auto* ir = reinterpret_cast<const float*>(echo.GetFramePtr(0));
            // The first frames, one in the middle, and the last, which lie in the first and the last block.
            const int last = sample.Length() + echo.Length() - 2;
            // With 6000 and 300 frames these are 0, 307, 3149 and 6298. The blocks have 1749
            // frames, so they fall in the first, first, second and fourth.
            for (const int frame : {0, echo.Length() + 7, last / 2, last}) {
                for (int c = 0; c < 2; ++c) {
                    double direct = 0;
                    // The limits keep frame - k inside the input. For the last frame, 6298, k is
                    // just 299, so a single product remains: the last frame of the input times the
                    // last of the impulse.
                    for (int k = std::max(0, frame - sample.Length() + 1); k < echo.Length() && k <= frame; ++k)
                        direct += double(in[(frame - k) * 2 + c]) * ir[k * 2 + c];
                    EXPECT_NEAR(output[size_t(frame) * 2 + c], direct, 1e-3) << frame << " " << c;
                }
            }
        }
    });
}

} // namespace kestrin
