/*
 * Loads fixture files of several formats, whole or damaged on purpose, and checks the sound, the
 * facts about it and the result code. Good files are compared with reference values; damaged ones
 * are made by patching single fields of a good file in memory. Some cases are written to a new
 * folder and go through LoadSampleFile, which chooses the reader by extension, while others call a
 * reader on the bytes directly. Options such as the load limit, mapping and the reading of
 * transients are set on the sample before it is loaded.
 */
#include "Fixtures.h"
#include "audio/formats/AIFFReader.h"
#include "audio/formats/SliceGrid.h"
#include "audio/formats/wav/WAVReader.h"
#include "audio/formats/wavpack/WavPackLibrary.h"
#include "base/Progress.h"

#include <cmath>
#include <cstring>

namespace kestrin {

using enum TSampleFormat;

TEST(Loading, FilesByOtherProgramsSoundAsFFmpegDecodesThem) {
    // Values have to match exactly except for the 8-bit AIFF and the Vorbis file, which have a
    // tolerance. The format depends on the reader too: 16 bits stay Int16 from WAV, AIFF and
    // WavPack but become Float32 from FLAC.
    ExpectLoadsAsFFmpegDecodes({{u"WAV/pcm16.wav", Int16},
                                {u"WAV/pcm24.wav", Float32},
                                {u"WAV/pcm32.wav", Float32},
                                {u"WAV/float.wav", Float32},
                                {u"WAV/extensible16.wav", Int16},
                                {u"WAV/extensible24.wav", Float32},
                                {u"WAV/extensible-float.wav", Float32},
                                {u"AIFF/pcm8.aiff", Float32, 0.5 / 126},
                                {u"AIFF/pcm16.aiff", Int16},
                                {u"AIFF/pcm24.aiff", Float32},
                                {u"AIFF/pcm32.aiff", Float32},
                                {u"AIFF/sowt.aif", Int16},
                                {u"Codec/pcm16.flac", Float32},
                                {u"Codec/pcm24.flac", Float32},
                                {u"WavPack/pcm8.wv", Int16},
                                {u"WavPack/pcm12.wv", Int16},
                                {u"WavPack/pcm16.wv", Int16},
                                {u"WavPack/pcm24.wv", Float32},
                                {u"WavPack/float.wv", Float32},
                                {u"Codec/vorbis.ogg", Float32, 1e-5}});
}

TEST(Loading, MoreChannelsThanTwoLeaveTheFrontPair) {
    ExpectLoadsAsFFmpegDecodes({{u"WAV/six16.wav", Int16}, {u"WAV/six24.wav", Float32}, {u"WavPack/six.wv", Int16}});
}

TEST(Loading, WavPackKeepsTheChunksAfterAnOddAmountOfAudio) {
    ExpectLoadsAsFFmpegDecodes({{u"WavPack/odd8.wv", Int16}, {u"WavPack/odd24.wv", Float32}});
    for (const TString name : {u"WavPack/odd8.wv", u"WavPack/odd24.wv"}) {
        TWAVSample sample;
        ASSERT_EQ(LoadSampleFile(sample, FixtureName(name)), FileOK);
        // The title is stored behind the audio, so it is found only if the odd length is stepped
        // over correctly.
        EXPECT_EQ(sample.Title(), u"Tromm\u00E9l") << ToUTF8(name);
    }
}

TEST(Loading, StopsAtTheFramesAskedFor) {
    const std::pair<TStringView, int> cases[] = {
        {u"Codec/silence.flac", 1 << 22}, {u"WavPack/silence.wv", 1 << 22}, {u"WAV/pcm16.wav", 1000},
        {u"WAV/six24.wav", 500},          {u"AIFF/pcm16.aiff", 1000},
    };
    for (const auto& [name, frames] : cases) {
        TWAVSample sample;
        // The limit counts frames, not values, and has to be set before loading. 1 << 22 is
        // 4194304 frames.
        sample.SetLoadLimit(frames);
        EXPECT_EQ(LoadSampleFile(sample, FixtureName(name)), FileOK) << ToUTF8(name);
        EXPECT_EQ(sample.Length(), frames) << ToUTF8(name);
    }
}

TEST(Loading, GoesByTheExtensionAndSaysWhatItDoes) {
    TTestSample sample({1});
    EXPECT_EQ(GetSampleFileKind(u"LOOP.Aiff"), TSampleFileKind::AIFF);
    EXPECT_EQ(GetSampleFileKind(u".wav"), TSampleFileKind::WAV);
    EXPECT_EQ(LoadSampleFile(sample, u"loop.aifc"), FileUnknownKind);
    // An unknown extension is refused before the sample is touched, so its single frame is still
    // there.
    EXPECT_EQ(sample.Length(), 1);

    const TString folder = FreshFolder();
    // A missing file is reported in two ways: the WAV reader returns a code, while the AIFF path
    // throws. Code that calls LoadSampleFile has to be ready for both.
    EXPECT_EQ(LoadSampleFile(sample, folder + u"Kick.WAV"), FileCannotOpen);
    EXPECT_EQ(ThreadProgress().StatusText(), u"Loading: kick.wav");
    EXPECT_THROW(LoadSampleFile(sample, folder + u"missing.aif"), EStreamError);

    const auto loadText = [&](const TString& name) {
        WriteFile(folder + name, AsBytes("This is no audio, whatever its name says."));
        return LoadSampleFile(sample, folder + name);
    };
    // Text under an audio extension gives a code for these four, but the last check shows that
    // WavPack throws an exception of its own.
    for (const TString name : {u"a.wav", u"a.aif", u"a.ogg", u"a.flac"}) EXPECT_EQ(loadText(name), FileBadStructure);
    EXPECT_EQ(loadText(u"a.mp3"), FileCannotOpen);
    EXPECT_THROW(loadText(u"a.wv"), EWavpackException);
}

TEST(Loading, FLACIsFoundBehindATagAndItsDamageIsReported) {
    const TString fileName = FreshFolder() + u"\u266B.ogg";
    TBytes file = FixtureBytes(u"Codec/pcm16.flac");
    // A complete ID3 tag of 12 bytes: ten of header, whose last four give a size of 2, and two of
    // content. The FLAC data follows it under an .ogg extension, so the reader has to go by
    // content here.
    file.insert(file.begin(), {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 2, 0, 0});
    WriteFile(fileName, file);
    TWAVSample sample;
    EXPECT_EQ(LoadSampleFile(sample, fileName), FileOK);
    EXPECT_EQ(std::pair(sample.Length(), ToUTF8(sample.Title())), std::pair(2205, std::string("Tromm\u00E9l")));

    // A single flipped bit in the last byte has to be noticed, even though all the audio before it
    // is intact.
    file.back() ^= 1;
    WriteFile(fileName, file);
    EXPECT_EQ(LoadSampleFile(sample, fileName), FileBadAudio);
}

namespace {

/// Where a chunk's payload starts in a RIFF file.
size_t PayloadOf(const TBytes& file, std::string_view id) {
    // Goes from chunk to chunk, starting behind the 12 bytes of RIFF, size and WAVE, so that the
    // same four letters inside some payload are not mistaken for an id. Payloads of odd size are
    // followed by a padding byte: one of 5 bytes at 12 puts the next chunk at 12 + 8 + 5 + 1 = 26.
    for (size_t at = 12; at + 8 <= file.size();) {
        uint32_t size;
        std::memcpy(&size, &file[at + 4], 4);
        if (std::string_view(reinterpret_cast<const char*>(&file[at]), 4) == id) return at + 8;
        at += 8 + size + (size & 1);
    }
    // A missing chunk fails the test but does not stop it; the caller goes on with offset 0.
    ADD_FAILURE() << "no " << id << " chunk";
    return 0;
}

template <class T>
void Poke(TBytes& file, size_t at, T value) {
    // Writes in place, unlike Patched, and the type of the value decides how many bytes change.
    // The whole value has to fit into the file from that offset on.
    std::memcpy(&file[at], &value, sizeof value);
}

} // namespace

TEST(WAVReader, TakesOnlyTempiThatMusicHas) {
    // The tempo itself, and a beat count that would make one.
    const TBytes original = FixtureBytes(u"WAV/annotated.wav");
    const size_t tempo = PayloadOf(original, "acid");
    const TString fileName = FreshFolder() + u"fast.wav";
    struct TCase {
        uint32_t Flags, Beats;
        float Tempo;
        double Expected;
    };
    // A tempo that is refused reads as 0, and 960 is still accepted. The last case has a sensible
    // 120 in the tempo field, yet 0 is expected, because with these flags the huge beat count is
    // what matters.
    for (const TCase c : {TCase{4, 4, 1e12f, 0}, TCase{4, 4, INFINITY, 0}, TCase{4, 4, -120, 0}, TCase{4, 4, 960, 960},
                          TCase{0, 0xFFFFFFFF, 120, 0}}) {
        TBytes file = original;
        Poke(file, tempo, c.Flags);
        Poke(file, tempo + 12, c.Beats);
        Poke(file, tempo + 20, c.Tempo);
        WriteFile(fileName, file);
        TWAVSample sample;
        ASSERT_EQ(LoadSampleFile(sample, fileName), FileOK);
        EXPECT_EQ(sample.Tempo(), c.Expected) << c.Tempo << " " << c.Beats;
    }
}

TEST(WAVReader, MakesNonFiniteFloatsSilent) {
    TBytes file = FixtureBytes(u"WAV/float.wav");
    const size_t data = PayloadOf(file, "data");
    // Floats take four bytes, so the offsets 0, 12 and 40 hit the values 0, 3 and 10 that are
    // checked below.
    Poke(file, data, NAN);
    Poke(file, data + 12, INFINITY);
    Poke(file, data + 40, -INFINITY);
    const TString fileName = FreshFolder() + u"broken.wav";
    WriteFile(fileName, file);
    // The file is loaded both into memory and mapped, since the values must be cleaned up on
    // either path.
    for (const bool mapped : {false, true}) {
        TWAVSample sample;
        sample.SetMapFile(mapped);
        ASSERT_EQ(LoadSampleFile(sample, fileName), FileOK);
        const TSignal values = ValuesOf(sample);
        EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); })) << mapped;
        EXPECT_EQ(std::tuple(values[0], values[3], values[10]), std::tuple(0.0f, 0.0f, 0.0f));
    }
}

TEST(WAVReader, UnderstandsEveryChunk) {
    TWAVSample sample;
    ASSERT_EQ(LoadSampleFile(sample, FixtureName(u"WAV/annotated.wav")), FileOK);
    EXPECT_EQ(std::tuple(sample.RootNote(), sample.FineTune(), sample.LowNote(), sample.HighVelocity()),
              std::tuple(64, 25.0, 36, 100));
    EXPECT_EQ(std::tuple(sample.Tempo(), sample.Looped(), sample.Flags().Bits()), std::tuple(600.0, true, 7));
    EXPECT_EQ(std::tuple(sample.Loop().End, sample.LoopMode(), sample.Loop().Name),
              std::tuple(199, TLoopMode::PingPong, "hold"));
    EXPECT_EQ(sample.Title(), u"Tromm\u00E9l");
    ASSERT_EQ(ExtentsOf(sample), (TExtents{{20, MarkerEnd}, {500, 549}}));
    const TWAVRegion& snare = sample.Regions()[1];
    EXPECT_EQ(std::tie(snare.Name, snare.Key, snare.Kind), std::tuple("snare", 38, TRegionKind::Region));

    // A slice by the user, a strong transient, and the eighths that are not too close to those.
    sample.SetReadTransients(true);
    LoadSampleFile(sample, sample.FileName());
    EXPECT_EQ(ExtentsOf(sample), (TExtents{{0, MarkerEnd}, {200, MarkerEnd}, {300, MarkerEnd}, {400, MarkerEnd}}));
}

TEST(WAVReader, DamageGivesItsCodeOrWhatIsLeft) {
    const TBytes good = FixtureBytes(u"WAV/annotated.wav");
    // Each of the 200000 lists claims a size of 0x7FFFFFFF and so seems to contain all that
    // follow. A reader that called itself for each level could run out of stack.
    TBytes nested = good;
    for (int i = 0; i < 200000; ++i)
        nested.insert(nested.end(), {'L', 'I', 'S', 'T', 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'd', 't', 'l'});

    // Each case gives a name, the bytes, the expected code and the expected length. Damage to the
    // frame of the file or to its format gives an error and no sound, while damage to cues,
    // triggers or slices leaves all 800 frames. An id is followed by four bytes of size, so offset
    // 10 after "fmt " is the channel count at 2 in the payload, and 12 is the rate.
    const std::tuple<const char*, TBytes, int, int> cases[] = {
        {"nothing", {}, FileEmpty, 0},
        {"cut in the data", TBytes(good.begin(), good.begin() + 288), FileOK, 100},
        {"unknown length", Patched(good, "RIFF", 4, -1), FileOK, 800},
        {"no length", Patched(good, "RIFF", 4, 0), FileBadStructure, 0},
        {"negative data", Patched(good, "data", 4, -8), FileBadStructure, 0},
        {"no channels", Patched(good, "fmt ", 10, int16_t{0}), FileBadAudio, 0},
        {"no rate", Patched(good, "fmt ", 12, 0), FileBadAudio, 0},
        {"endless cues", Patched(good, "cue ", 8, -1), FileOK, 800},
        {"endless triggers", Patched(Patched(good, "tlst", 8, -1), "tlst", 32, -24), FileOK, 800},
        {"slices elsewhere", Patched(good, "strc", 8, int64_t{-1}), FileOK, 800},
        {"endless grid", Patched(good, "strc", 32, 255), FileOK, 800},
        {"lists within lists", Patched(nested, "RIFF", 4, -1), FileOK, 800},
    };
    for (const auto& [name, bytes, result, length] : cases) {
        TWAVSample sample;
        // Without this the damaged trigger and slice chunks might not be looked at.
        sample.SetReadTransients(true);
        EXPECT_EQ(TParseWAV(sample).LoadFromMemory(bytes), result) << name;
        EXPECT_EQ(sample.Length(), length) << name;
    }
}

// Frames are read as far as they are whole, whether the file or its data chunk ends inside one; a file of no frames is
// an empty sound.
TEST(WAVReader, ReadsWholeFramesOnly) {
    const TBytes good = FixtureBytes(u"WAV/annotated.wav");
    uint32_t size = 0;
    std::memcpy(&size, &good.at(AsText(good).find("data") + 4), sizeof size);
    // A plain 16-bit stereo file with an empty data chunk, as a recorder leaves it when stopped at once.
    TBytes empty;
    // Appends the value's bytes as they lie in memory, so the type of each argument sets the width
    // of its field.
    const auto put = [&](auto value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        empty.insert(empty.end(), bytes, bytes + sizeof value);
    };
    // The RIFF size of 36 counts what follows it: 4 bytes for WAVE, 8 + 16 for the format chunk
    // and 8 for the header of the empty data chunk.
    empty = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0};
    // The fields have to agree with each other: two channels of 16 bits make a frame of 4 bytes,
    // and 48000 * 4 = 192000 bytes a second.
    put(uint16_t{1}), put(uint16_t{2}), put(uint32_t{48000}), put(uint32_t{192000}), put(uint16_t{4});
    put(uint16_t{16});
    empty.insert(empty.end(), {'d', 'a', 't', 'a', 0, 0, 0, 0});

    // The good file has 800 frames of 2 bytes, 1600 in all. 1599 bytes hold 799 whole frames and
    // 1597 hold 798.
    const std::tuple<const char*, TBytes, int> cases[] = {
        {"data a byte short of its frames", Patched(good, "data", 4, size - 1), 799},
        {"data three bytes short", Patched(good, "data", 4, size - 3), 798},
        {"no frames", empty, 0},
    };
    for (const auto& [name, bytes, length] : cases) {
        TWAVSample sample;
        EXPECT_EQ(TParseWAV(sample).LoadFromMemory(bytes), FileOK) << name;
        EXPECT_EQ(sample.Length(), length) << name;
    }
    TWAVSample sample;
    ASSERT_EQ(TParseWAV(sample).LoadFromMemory(empty), FileOK);
    // A file without frames still has to pass on its rate and channels.
    EXPECT_EQ(std::tuple(sample.SampleRate(), sample.Channels()), std::tuple(48000.0, 2));
}

TEST(WAVReader, RefusesACompressedFormatThatDoesNotAddUp) {
    // After the chunk's header: channels at 2, block align at 12, bits at 14, then the extra size, the samples per
    // block and, for MS ADPCM, the number of coefficients.
    const auto patched = [](TStringView name, size_t offset, uint16_t value) {
        // The 8 skips the chunk's id and size, so the offsets in the cases count from the start of
        // the payload.
        return Patched(FixtureBytes(name), "fmt ", 8 + offset, value);
    };
    const TStringView ms = u"WAV/msadpcm.wav", ima = u"WAV/ima.wav";
    // Each case breaks one field of a good file. The block sizes 13 and 7 are one byte too small
    // for stereo, where MS ADPCM needs a header of 7 bytes per channel and IMA one of 4. Setting
    // the extra size at 16 to 0 declares that the samples per block at 18 are not there.
    const std::pair<const char*, TBytes> cases[] = {
        {"no samples per block", patched(ms, 18, 0)},
        {"more samples than a block holds", patched(ms, 18, 60000)},
        {"fewer samples than a block holds", patched(ms, 18, 13)},
        {"a block shorter than its header", patched(ms, 12, 13)},
        {"no coefficients", patched(ms, 20, 0)},
        {"more coefficients than there are", patched(ms, 20, 300)},
        {"eight bits", patched(ms, 14, 8)},
        {"three channels", patched(ms, 2, 3)},
        {"IMA without samples per block", patched(ima, 16, 0)},
        {"IMA with samples that its blocks do not hold", patched(ima, 18, 2)},
        {"IMA with a block shorter than its header", patched(ima, 12, 7)},
        {"IMA with three bits", patched(ima, 14, 3)},
    };
    for (const auto& [name, bytes] : cases) {
        TWAVSample sample;
        EXPECT_EQ(TParseWAV(sample).LoadFromMemory(bytes), FileBadAudio) << name;
        // A refused file must not leave a length behind.
        EXPECT_EQ(sample.Length(), 0) << name;
    }
}

TEST(AIFFReader, UnderstandsEveryChunk) {
    TWAVSample sample;
    sample.SetReadTransients(true);
    ASSERT_EQ(LoadSampleFile(sample, FixtureName(u"AIFF/annotated.aiff")), FileOK);
    EXPECT_EQ(ValuesOf(sample), TSignal(800, 0.5f));
    EXPECT_EQ(std::tuple(sample.SampleRate(), sample.Tempo(), sample.RootNote(), sample.FineTune()),
              std::tuple(8000.0, 600.0, 64, -20.0));
    EXPECT_EQ(std::tuple(sample.LoopOn(), sample.Loop().Start, sample.Loop().End), std::tuple(true, 100, 200));
    EXPECT_EQ(ExtentsOf(sample), (TExtents{{50, MarkerEnd}, {600, MarkerEnd}}));
    // Title and region name are joined and compared as one string.
    EXPECT_EQ(sample.Title() + sample.GetRegionName(0), u"snarehit");
}

TEST(AIFFReader, DamageGivesItsCodeOrWhatIsLeft) {
    const TBytes good = FixtureBytes(u"AIFF/annotated.aiff");
    // AIFF stores numbers with the high byte first, but Patched writes them as they lie in memory.
    // So the channel count is changed through its low byte at 9, and -129, in memory 7F FF,
    // becomes the exponent 0x7FFF, which stands for infinity or no number. Writing 0 at offset 0
    // wipes out a chunk's id, so that the chunk is not found.
    const std::tuple<const char*, TBytes, int, int> cases[] = {
        {"cut in the data", TBytes(good.begin(), good.end() - 200), FileOK, 700},
        {"endless frames", Patched(good, "COMM", 10, -1), FileOK, 800},
        {"no frames", Patched(good, "COMM", 10, 0), FileEmpty, 0},
        {"no format", Patched(good, "COMM", 0, 0), FileBadStructure, 0},
        {"no sound", Patched(good, "SSND", 0, 0), FileBadAudio, 0},
        {"six channels", Patched(good, "COMM", 9, uint8_t{6}), FileBadAudio, 0},
        {"no number for a rate", Patched(good, "COMM", 16, int16_t{-129}), FileBadAudio, 0},
        {"sound elsewhere", Patched(good, "SSND", 8, -1), FileBadAudio, 0},
        {"compressed", Patched(good, "AIFF", 3, 'C'), FileBadAudio, 0},
    };
    for (const auto& [name, bytes, result, length] : cases) {
        TWAVSample sample;
        EXPECT_EQ(LoadAIFFFromMemory(sample, bytes), result) << name;
        EXPECT_EQ(sample.Length(), length) << name;
    }
}

TEST(SliceGrid, SlicesOnlyASampleWithoutRegions) {
    const TString folder = FreshFolder();
    const TBytes grid = FixtureBytes(u"SliceGrid/loop.KGR");
    // The grid has to lie beside the sound under the same name before the sound is loaded, because
    // LoadSampleFile picks it up by itself.
    WriteFile(folder + u"loop.KGR", grid);
    WriteFile(folder + u"loop.wav", FixtureBytes(u"WAV/pcm16.wav"));
    TWAVSample sample;
    LoadSampleFile(sample, folder + u"loop.wav");
    ASSERT_EQ(ExtentsOf(sample), (TExtents{{0, MarkerEnd}, {500, MarkerEnd}, {1500, MarkerEnd}}));
    EXPECT_EQ(std::tuple(sample.Regions()[1].Name, sample.Regions()[2].Text, sample.Tempo()),
              std::tuple("hat", "KGR slice #3", 133.0));

    // The sample has its three slices by now, so reading the grid again must not add them a second
    // time.
    ReadGridSideCar(sample, folder + u"loop.wav", true);
    EXPECT_EQ(sample.RegionCount(), 3);

    EXPECT_FALSE(ReadGridFile(Patched(grid, "Kavrel", 43, 0))) << "obsolete";
    EXPECT_FALSE(ReadGridFile(Patched(grid, "Kavrel", 60, -1))) << "endless positions";
    // The name's length stands in the four bytes before it, which the offset of -4 reaches.
    EXPECT_FALSE(ReadGridFile(Patched(grid, "hat", -4, -1))) << "an endless name";
}

} // namespace kestrin
