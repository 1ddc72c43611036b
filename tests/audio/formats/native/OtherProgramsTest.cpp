/*
 * Writes one sample in several formats and lets command-line programs decode, verify and describe
 * the files, so an error shared by our own writer and reader can't hide. A second test drives the
 * codec library directly against a device that is full. The programs must be installed, and
 * /dev/full ties that test to Linux.
 */
#include "../Fixtures.h"
#include "audio/formats/wavpack/WavPackFiles.h"
#include "support/native/Programs.h"
#include "veskit/Veskit.h"

namespace kestrin {

TEST(OtherPrograms, ReadWhatWeWrite) {
    const TString folder = FreshFolder();
    TRichSample sample(TSampleFormat::Int16, 3001);
    sample.SaveToFile(folder + u"16.wav");
    sample.SaveToFileEx(folder + u"24.wav", true);
    // FileOK is 0, so the results joined by | equal it only if every save succeeded.
    ASSERT_EQ(sample.SaveToFlacFile(folder + u"a.flac", 16, 1) | sample.SaveToOggFile(folder + u"a.ogg", 0.5f) |
                  sample.SaveToMP3File(folder + u"a.mp3", 192) | SaveWavPackFile(sample, folder + u"a.wv", 0) |
                  SaveWavPackFile(sample, folder + u"lossy.wv", -3),
              FileOK);
    const auto run = [&](const std::string& command) { return OutputOf("cd " + Quoted(folder) + " && " + command); };

    // Only the lossless files are compared, and exactly, since a float holds each 16-bit value
    // without rounding.
    for (const TString name : {u"16.wav", u"24.wav", u"a.flac", u"a.wv"})
        EXPECT_EQ(FloatsFrom("ffmpeg -v error -i " + Quoted(folder + name) + " -f f32le -"), ValuesOf(sample))
            << ToUTF8(name);
    run("flac -s -t a.flac && wvunpack -q -v a.wv lossy.wv && ogginfo -q a.ogg");
    // cmp compares whole files, so the chunks around the audio must come back from WavPack too.
    run("wvunpack -q a.wv -o unpacked.wav && cmp unpacked.wav 16.wav");
    EXPECT_LT(GetFileSizeByName(folder + u"lossy.wv"), GetFileSizeByName(folder + u"a.wv") / 2);

    // ffprobe reports on the error stream, hence 2>&1. The MP3's title shows a question mark
    // because Latin-1 has no note sign.
    const std::pair<const char*, const char*> reports[] = {
        {"sndfile-info 16.wav", "Type :  1  Start :  1000  End :  1999"},
        {"sndfile-info 16.wav", "Tempo     : 97.5"},
        {"ffprobe 16.wav 2>&1", ": Downbeat"},
        {"ffprobe 24.wav 2>&1", "Tromm\u00E9l \u266B"},
        {"ffprobe a.flac 2>&1", "Tromm\u00E9l \u266B"},
        {"ffprobe a.ogg 2>&1", "Tromm\u00E9l \u266B"},
        {"ffprobe a.mp3 2>&1", "Tromm\u00E9l ?"},
        {"ffprobe a.mp3 2>&1", "44100 Hz, stereo, fltp, 192 kb/s"},
    };
    for (const auto& [command, expected] : reports) {
        const std::string report = run(command);
        EXPECT_NE(report.find(expected), report.npos) << expected << " is missing from " << report;
    }
}

TEST(CodecLibrary, ReportsAFullDisk) {
    const TSignal noise = Noise(100);
    for (const TVeskitFormat format : {VeskitVorbis, VeskitFLAC}) {
        const TVeskitSaveConfig config{.SampleRate = 44100, .Channels = 1, .Format = format};
        TVeskitEncoder* encoder = nullptr;
        // Without an encoder there is nothing to finish.
        if (VeskitSaveInit("/dev/full", &config, &encoder) != VeskitOK) continue;
        // The result isn't checked here, since data may still wait in a buffer; the finish has to
        // report the failure.
        VeskitSaveEncode(encoder, noise.data(), 100);
        EXPECT_EQ(VeskitSaveFinish(encoder), VeskitCannotWrite);
    }
}

} // namespace kestrin
