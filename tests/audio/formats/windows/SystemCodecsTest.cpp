/*
 * Sends audio through the system's codecs and compares it with a reference: FFmpeg's decoding, or
 * the signal the test started from. The round trips save a generated sine, load it into a second
 * sample and check signal, tags, regions and loop. The last test covers REX loading when its
 * library cannot be found.
 */
#include "../Fixtures.h"
#include "audio/formats/rex/REXLibrary.h"
#include "audio/formats/wav/CompressedWAVSample.h"

namespace kestrin {

using enum TSampleFormat;

TEST(SystemCodecs, DecodeAsFFmpegDoes) {
    ExpectLoadsAsFFmpegDecodes({{u"WAV/pcm8.wav", Int16, 1 / 128.0},
                                {u"WAV/alaw.wav", Int16},
                                {u"WAV/ulaw.wav", Int16},
                                {u"WAV/ima.wav", Int16, 0.002},
                                {u"WAV/msadpcm.wav", Int16, 0.002},
                                {u"MP3/tagged.mp3", Int16, 1e-4},
                                {u"MP3/mono.mp3", Int16, 1e-4}});
}

TEST(SystemCodecs, AnMP3OfOursComesBackWithItsTag) {
    const TString fileName = FreshFolder() + u"a.mp3";
    TTestSample sample(Sine(5 * 44100, 440)), copy({});
    sample.SetTitle(u"Tromm\u00E9l");
    sample.SetComment(u"odd");
    sample.SetTempo(97.5);
    ASSERT_EQ(sample.SaveToMP3File(fileName, 320), FileOK);
    ASSERT_EQ(LoadSampleFile(copy, fileName), FileOK);
    EXPECT_EQ(std::tuple(copy.Title(), copy.Comment(), copy.Tempo()),
              std::tuple(sample.Title(), sample.Comment(), 97.5));

    constexpr int CodecDelay = 1105;
    // The codec puts its delay in front and padding behind. Cropping to 1105 through 1105 + Length
    // - 1 lines both signals up frame by frame.
    copy.Crop(CodecDelay, CodecDelay + sample.Length() - 1);
    EXPECT_LT(LargestError(ValuesOf(copy), ValuesOf(sample), 1000), 0.002);

    // A tag's tempo beyond any music is none.
    sample.SetTempo(1e300);
    // The copy still holds 97.5 from the load before, so a refused tempo must also clear the old
    // one.
    ASSERT_EQ(sample.SaveToMP3File(fileName, 320), FileOK);
    ASSERT_EQ(LoadSampleFile(copy, fileName), FileOK);
    EXPECT_EQ(copy.Tempo(), 0);
}

TEST(SystemCodecs, CompressingToAHigherRateKeepsLateRegions) {
    constexpr uint16_t ALaw = 6;
    const TString fileName = FreshFolder() + u"a.wav";
    TCompressedWAVSample sample(TTestSample(Sine(100000, 50, 11025)), true);
    sample.SetSampleRate(11025);
    sample.AddRegion("late", 90000, 94999);
    sample.SetLoop(80000, 89999);
    sample.SetCompressedFormat(TWaveFormat::Linear(ALaw, 1, 22050, 8));
    // The rate doubles, so positions double too: the region 90000 to 94999 becomes 180000 to
    // 189999, its end being inclusive. These positions lie beyond the 100000 source frames, so
    // they must not be limited to the old length. A second Compress must succeed as well.
    ASSERT_TRUE(sample.Compress() && sample.Compress());
    sample.SaveToFile(fileName);

    TWAVSample copy;
    ASSERT_EQ(LoadSampleFile(copy, fileName), FileOK);
    EXPECT_NEAR(copy.Length(), 200000, 4);
    EXPECT_NEAR(copy.GetRMS(0, MaxInt), 0.5 * InvSqrt2, 0.005);
    EXPECT_EQ(ExtentsOf(copy), (TExtents{{180000, 189999}}));
    EXPECT_EQ(std::pair(copy.Loop().Start, copy.Loop().End), std::pair(160000, 179999));
}

TEST(SystemCodecs, IMAADPCMKeepsTheLastPartOfABlock) {
    // The 4-byte block header holds one sample and the other 508 bytes hold two each: 1 + 1016 =
    // 1017.
    constexpr int BlockFrames = 1017; // In 512 bytes at 22050 Hz
    const TString folder = FreshFolder();
    for (const int frames : {2000, 20011, 919}) {
        SCOPED_TRACE(frames);
        const TString fileName = folder + IntToStr(frames) + u".wav";
        const TSignal sine = Sine(frames, 440, 22050);
        TCompressedWAVSample sample(TTestSample(sine, 1, Int16), true);
        sample.SetSampleRate(22050);
        sample.AddRegion("hit", frames - 5);
        sample.SetLoop(100, frames - 1);
        // The two extra bytes are the frames per block, low byte first: 0x03F9 = 1017.
        sample.SetCompressedFormat({0x11, 1, 22050, 11100, 512, 4, {0xF9, 0x03}});
        ASSERT_NO_THROW(sample.SaveToFile(fileName));
        const TBytes file = ReadFileBytes(fileName).value();
        uint32_t factFrames = 0;
        // The count follows the four letters and the four-byte chunk size. It is the true length,
        // not the padded one.
        std::memcpy(&factFrames, &file.at(AsText(file).find("fact") + 8), sizeof factFrames);
        EXPECT_EQ(factFrames, frames);

        TWAVSample copy;
        ASSERT_EQ(LoadSampleFile(copy, fileName), FileOK);
        // Readers decode whole blocks; the last is filled up with silence.
        ASSERT_EQ(copy.Length(), (frames + BlockFrames - 1) / BlockFrames * BlockFrames);
        const TSignal values = ValuesOf(copy);
        EXPECT_LT(LargestError(TSignal(values.begin(), values.begin() + frames), sine, 50), 0.05);
        // Full level in the last 200 frames shows that the partial block was encoded and not
        // dropped.
        EXPECT_NEAR(copy.GetRMS(frames - 200, frames - 1), 0.5 * InvSqrt2, 0.02);
        EXPECT_EQ(ExtentsOf(copy), (TExtents{{frames - 5, MarkerEnd}}));
        EXPECT_EQ(std::pair(copy.Loop().Start, copy.Loop().End), std::pair(100, frames - 1));
    }
}

TEST(REX, NeedsALibraryThatWeDoNotShip) {
    TWAVSample sample;
    EXPECT_EQ(REXInitialize(), TREXResult::NotFound);
    EXPECT_EQ(LoadSampleFile(sample, u"beat.rx2"), FileLibraryFailed);
}

} // namespace kestrin
