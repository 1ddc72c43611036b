/*
 * Saves one short stereo sample in several formats and reads the files back with external programs
 * and with the project's own loader. Lossless formats must return the exact values, while Ogg and
 * MP3 are judged by length and energy. The folder is shared through the test, so the later checks
 * depend on the files written in the first loop.
 */
#include "audio/formats/SampleLoader.h"
#include "editor/commands/SampleFiles.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/native/Programs.h"
#include "tools/sample/ExportOptions.h"

namespace kestrin {
namespace {

// Sums the squares in double, as a float total would lose small contributions over many values.
double Energy(const TSignal& values) {
    double sum = 0;
    for (const float value : values) sum += double(value) * value;
    return sum;
}

// Has ffmpeg write headerless 32-bit little-endian floats to standard output, with the channels
// interleaved as in ValuesOf.
std::vector<float> Decoded(const TString& file) {
    return FloatsFrom("ffmpeg -v error -i " + Quoted(file) + " -f f32le -");
}

TEST(SampleSaves, EveryKindDecodesWithFfmpegAsTheDialogsAsked) {
    const TString folder = FreshFolder();
    TTestSample sample(Sine(8820, 440, 44100, 0.25), 2, TSampleFormat::Int16);
    sample.AddRegion("Kick", 0, 999);
    sample.AddRegion("Snare", 2205);
    sample.SetLoop(100, 3999);
    const TSignal original = ValuesOf(sample);

    // The dialogs' defaults: lossless WavPack, FLAC of level 5 in 16 bits, Ogg at 0.5, MP3 at 160 kbit/s.
    const struct {
        TStringView Name;
        TExportChoice Options;
        bool Lossless;
    } saves[] = {
        {u"a.wav", {}, true},
        {u"a.wv", {.Quality = ExportQuality(emWavPack, 25)}, true},
        {u"a.flac", {.Quality = ExportQuality(emFlac, 5), .BitDepth = ExportBitDepth(emFlac, 0)}, true},
        {u"a.ogg", {.Quality = ExportQuality(emOgg, 5000)}, false},
        {u"a.mp3", {.Bitrate = MP3Export::DefaultBitrate}, false},
    };
    for (const auto& save : saves) {
        const TString file = folder + TString(save.Name);
        const TSaveOutcome outcome = WriteSampleFile(sample, file, ChooseSaveKind(file, 1), save.Options);
        ASSERT_TRUE(outcome.Saved) << ToUTF8(save.Name);
        const TSignal decoded = Decoded(file);
        // Exact equality is possible because 16-bit values convert to float without rounding.
        if (save.Lossless) {
            EXPECT_EQ(decoded, original) << ToUTF8(save.Name);
        } else {
            // The lossy codecs pad with silence, but keep the energy within half a decibel.
            EXPECT_NEAR(double(decoded.size()), double(original.size()), 2 * 2 * 1152) << ToUTF8(save.Name);
            // Ten times the logarithm, since energy is already squared. The length check before it
            // allows 4608 values: two MP3 frames of 1152 samples in two channels.
            EXPECT_NEAR(10 * std::log10(Energy(decoded) / Energy(original)), 0, 0.5) << ToUTF8(save.Name);
        }
    }
    // The formats' own tools test the files too, so the result doesn't rest on ffmpeg alone.
    OutputOf("flac -s -t " + Quoted(folder + u"a.flac") + " && wvunpack -q -v " + Quoted(folder + u"a.wv") +
             " && oggdec -Q -o /dev/null " + Quoted(folder + u"a.ogg"));

    // 24 bits hold each 16-bit value exactly, so this file has to decode to the original as well.
    ASSERT_TRUE(ExportSample24Bit(sample, folder + u"24.wav").Saved);
    EXPECT_EQ(Decoded(folder + u"24.wav"), original);
    EXPECT_NE(OutputOf("ffprobe -v error -show_streams " + Quoted(folder + u"24.wav")).find("bits_per_sample=24"),
              std::string::npos);

    // A sample of floats is written as floats, exactly.
    TTestSample floats(Sine(2000, 440, 44100, 0.3), 2, TSampleFormat::Float32);
    ASSERT_TRUE(WriteSampleFile(floats, folder + u"float.wav", TSaveKind::WAV, {}).Saved);
    EXPECT_EQ(Decoded(folder + u"float.wav"), ValuesOf(floats));
    EXPECT_NE(OutputOf("ffprobe -v error -show_streams " + Quoted(folder + u"float.wav")).find("codec_name=pcm_f32le"),
              std::string::npos);

    for (const TStringView name : {u"a.wav", u"24.wav", u"a.wv"}) {
        TWAVSample loaded;
        // Has to be set before loading, since the regions are read along with the file.
        loaded.SetReadRegions(true);
        ASSERT_EQ(LoadSampleFile(loaded, folder + TString(name)), FileOK);
        EXPECT_EQ(loaded.Loop().Start, 100) << ToUTF8(name);
        EXPECT_EQ(loaded.Loop().End, 3999) << ToUTF8(name);
        ASSERT_EQ(loaded.RegionCount(), 2) << ToUTF8(name);
        EXPECT_EQ(loaded.GetRegionName(0), u"Kick");
        EXPECT_EQ(loaded.GetRegionEnd(0), 999);
        EXPECT_EQ(loaded.Regions()[1].Start, 2205);
    }
}

} // namespace
} // namespace kestrin
