/*
 * Builds MPEG frames and ID3 tags byte by byte, or takes a fixture, and checks what the scanners,
 * the encoder and the tag classes make of them. TagOf wraps hand-written frames in a tag header
 * for the ID3v2 reading test. The last test rewrites both kinds of tag in one file, each step
 * building on the bytes that the one before left.
 */
#include "Fixtures.h"
#include "audio/formats/mp3/ID3v1.h"
#include "audio/formats/mp3/ID3v2.h"
#include "audio/formats/mp3/MP3Files.h"
#include "audio/formats/mp3/MPEGFrames.h"

namespace kestrin {

using namespace std::string_literals;

// The size fills the last two bytes of the ten-byte header, seven bits in each, so the frames must
// stay below 16384 bytes: 322 becomes 2 and 66.
static TID3v2 TagOf(char version, const std::string& frames) {
    TID3v2 tag;
    tag.ReadFromMemory(
        AsBytes("ID3"s + version + "\0\0\0\0"s + char(frames.size() >> 7) + char(frames.size() & 127) + frames));
    return tag;
}

TEST(MPEGFrames, AreFoundAfterGarbageAndInShortFiles) {
    const std::string frame = "\xFF\xFB\x90\x00"s + std::string(413, 0);
    // The garbage opens with a plausible header of its own, 32 kbit/s and so 104 bytes long, but
    // no frame follows 104 bytes later.
    const auto header = ScanMPEGFrames(AsBytes("\xFF\xFB\x10\xC0 garbage" + frame + frame + frame));
    ASSERT_TRUE(header);
    EXPECT_EQ(std::tuple(header->Bitrate, header->SampleRate, header->Channels, header->FrameLength),
              std::tuple(128, 44100, 2, 417));

    EXPECT_FALSE(ScanMPEGFrames(AsBytes(frame + frame)));
    EXPECT_TRUE(ScanMPEGData(AsBytes(frame + frame)));
    EXPECT_FALSE(ScanMPEGData(AsBytes(frame)));

    // 100 frames of 1152 samples last 2.61 s, so 41800 bytes make about 16000 a second. The 64
    // kbit/s of the first header would give 8000.
    std::string variable = "\xFF\xFB\x50\x00"s + std::string(32, 0) + "Xing\0\0\0\x0F\0\0\0\x64"s;
    variable.resize(41800);
    EXPECT_EQ(ScanMPEGData(AsBytes(variable)).value().WaveFormat().BytesPerSecond, 16000u);
}

TEST(MP3Encoder, TakesAnyBitRateAndSampleRate) {
    for (const auto& [rate, asked, outputRate, bitrate] : {std::tuple{8000, 400, 32000, 320},
                                                           {22050, 33, 32000, 32},
                                                           {44100, 150, 44100, 160},
                                                           {96000, 128, 48000, 128}}) {
        TTestSample sample(Noise(rate / 2), 2);
        sample.SetSampleRate(rate);
        TMemoryStream stream;
        ASSERT_EQ(EncodeMP3Stream(sample, stream, asked, asked), FileOK) << rate;
        const TMPEGHeader header = ScanMPEGFrames(stream.Bytes()).value();
        EXPECT_EQ(std::pair(header.SampleRate, header.Bitrate), std::pair(outputRate, bitrate));
        EXPECT_NEAR(stream.Size() * 8.0 / (bitrate * 1000), 0.32, 0.07) << "a quarter of a second, and the padding";
    }
}

TEST(ID3v2, ReadsBothVersionsAndAllEncodings) {
    // The literal is split before "7/12" because \0 would otherwise take the 7 as another octal
    // digit.
    const TID3v2 tag =
        TagOf(3, "TIT2\0\0\0\7\0\0\1\xFE\xFF\0A\0B"s +
                     "TRCK\0\0\0\5\0\0\0"
                     "7/12"s +
                     "TCON\0\0\0\x08\0\0\0(13)Pop"s + "COMM\0\0\0\x10\0\0\1eng\xFF\xFEx\0\0\0\xFF\xFEh\0i\0"s);
    EXPECT_EQ(std::tuple(tag.Title(), tag.Track(), tag.Genre(), tag.Comment()), std::tuple("AB", 7, "Pop", "hi"));

    // Version 2 has three-letter ids and three-byte sizes without flags: 0x00012C is 300, the
    // encoding byte and 299 letters, of which the title keeps 249.
    const TID3v2 old = TagOf(2, "TT2\0\1\x2C\0"s + std::string(299, 'a') + "COM\0\0\x0A\0eng\0hello"s);
    EXPECT_EQ(std::pair(old.Title().size(), old.Comment()), std::pair(size_t{249}, "hello"s));

    EXPECT_TRUE(TagOf(4, "TIT2\0\0\0\2\0\0\0A"s).Exists() && TagOf(4, "TIT2\0\0\0\2\0\0\0A"s).Title().empty());
    EXPECT_EQ(TagOf(3, "TIT2\xFF\xFF\xFF\xF6\0\0\0A"s).Title(), "A")
        << "a size that would lead back to the frame's start";
}

TEST(ID3, RewritingTagsKeepsTheAudioAndItsNeighbours) {
    const TString fileName = FreshFolder() + u"a.mp3";
    const TBytes original = FixtureBytes(u"MP3/tagged.mp3");
    WriteFile(fileName, original);
    WriteFile(fileName + u"~", AsBytes("a backup"));

    TID3v2 tag;
    ASSERT_TRUE(tag.ReadFromFile(fileName));
    EXPECT_EQ(std::pair(tag.Title(), tag.Tempo()), std::pair("Tromm\xE9l"s, "123.5"s));
    tag.ResetData();
    // Without its spaces the name leaves a tag of 25 bytes: 10 of tag header, 10 of frame header,
    // the encoding and four letters.
    tag.SetEncoder(" LAME ");
    ASSERT_TRUE(tag.SaveToFile(fileName));
    EXPECT_TRUE(std::ranges::equal(TByteView(ReadFileBytes(fileName).value()).subspan(25), WithoutID3v2(original)));
    EXPECT_EQ(GetFileSizeByName(fileName + u"~"), 8);

    TID3Tag oldTag;
    oldTag.SetFileName(fileName);
    for (const char* title : {"first", "a title that is too long for its field"}) {
        oldTag.SetTitle(title);
        ASSERT_TRUE(oldTag.SaveToFile());
        // Reading again makes the next checks see the file, not the values just set. The second
        // save must replace the first one's 128 bytes.
        oldTag.Reread();
    }
    EXPECT_EQ(std::pair(oldTag.Title(), oldTag.Genre()), std::pair("a title that is too long for i"s, "Unknown"s));
    EXPECT_EQ(GetFileSizeByName(fileName), 25 + std::ssize(WithoutID3v2(original)) + 128);
}

} // namespace kestrin
