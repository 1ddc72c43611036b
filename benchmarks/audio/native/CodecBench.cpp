#include "audio/FFTFilter.h"
#include "audio/formats/SampleLoader.h"
#include "audio/formats/wavpack/WavPackFiles.h"
#include "support/Benchmark.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/native/Programs.h"

#include <FLAC/stream_decoder.h>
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

TEST(FFTFilter, AgainstFFmpeg) {
    const TString dry = FreshFolder() + u"dry.wav", room = ExtractFilePath(dry) + u"room.wav";
    TTestSample(Noise(2 * 60 * Second), 2).SaveToFile(dry);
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
    PrintRatio("Loading and convolving 60 s with 3 s / a run of ffmpeg's afir", 2, convolve, [&] {
        OutputOf("ffmpeg -v error -i " + Quoted(dry) + " -i " + Quoted(room) +
                 " -filter_complex_threads 1 -lavfi afir -f null -");
    });
}

} // namespace kestrin
