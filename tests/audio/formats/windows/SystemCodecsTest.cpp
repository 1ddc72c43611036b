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
    copy.Crop(CodecDelay, CodecDelay + sample.Length() - 1);
    EXPECT_LT(LargestError(ValuesOf(copy), ValuesOf(sample), 1000), 0.002);
}

TEST(SystemCodecs, CompressingToAHigherRateKeepsLateRegions) {
    constexpr uint16_t ALaw = 6;
    const TString fileName = FreshFolder() + u"a.wav";
    TCompressedWAVSample sample(TTestSample(Sine(100000, 50, 11025)), true);
    sample.SetSampleRate(11025);
    sample.AddRegion("late", 90000, 94999);
    sample.SetLoop(80000, 89999);
    sample.SetCompressedFormat(TWaveFormat::Linear(ALaw, 1, 22050, 8));
    ASSERT_TRUE(sample.Compress() && sample.Compress());
    sample.SaveToFile(fileName);

    TWAVSample copy;
    ASSERT_EQ(LoadSampleFile(copy, fileName), FileOK);
    EXPECT_NEAR(copy.Length(), 200000, 4);
    EXPECT_NEAR(copy.GetRMS(0, MaxInt), 0.5 * InvSqrt2, 0.005);
    EXPECT_EQ(ExtentsOf(copy), (TExtents{{180000, 189999}}));
    EXPECT_EQ(std::pair(copy.Loop().Start, copy.Loop().End), std::pair(160000, 179999));
}

TEST(REX, NeedsALibraryThatWeDoNotShip) {
    TWAVSample sample;
    EXPECT_EQ(REXInitialize(), TREXResult::NotFound);
    EXPECT_EQ(LoadSampleFile(sample, u"beat.rx2"), FileLibraryFailed);
}

} // namespace kestrin
