/*
 * Saves samples as WAV, WavPack, FLAC, Vorbis and MP3 and through the clipboard, then loads them
 * back or checks how a failure is reported. TSmallDisk and TFakeClipboard stand in for a full disk
 * and the system's clipboard, the latter through the global AudioHooks. TopChunks lists a WAV
 * file's chunks, so that the writer's layout can be checked apart from the reader.
 */
#include "Fixtures.h"
#include "audio/Hooks.h"
#include "audio/formats/AudioClipboard.h"
#include "audio/formats/mp3/MP3Files.h"
#include "audio/formats/wav/CompressedWAVSample.h"
#include "audio/formats/wav/WAVReader.h"
#include "audio/formats/wav/WAVWriter.h"
#include "audio/formats/wavpack/WavPackFiles.h"

namespace kestrin {

using enum TSampleFormat;

namespace {

/// A disk that is full after so many bytes.
struct TSmallDisk : TMemoryStream {
    int64_t Capacity;

    explicit TSmallDisk(int64_t capacity) : Capacity(capacity) {}
    // Cuts the write short instead of throwing: with a capacity of 10, five bytes at position 8
    // become two. The limit goes by position, not by bytes written, so a writer may still seek
    // back and patch its header.
    size_t Write(const void* buffer, size_t count) override {
        return TMemoryStream::Write(buffer, ClampInt64(Capacity - Position(), 0, count));
    }
};

/// Holds one item, and refuses those above a size.
struct TFakeClipboard {
    size_t Capacity;
    // Stays 0 until a write is accepted, so pasting before the first copy finds no audio.
    unsigned Format = 0;
    TBytes Data;

    // The hooks hold this object's address, so it must stay where it is while they are set.
    explicit TFakeClipboard(size_t capacity) : Capacity(capacity) {
        AudioHooks.ClipboardHasFormat = [this](unsigned format) { return format == Format; };
        AudioHooks.ReadClipboard = [this](unsigned, TMemoryStream& data) { data.Bytes() = Data; };
        AudioHooks.WriteClipboard = [this](unsigned format, const TMemoryStream& data) {
            // A refusal leaves the former item in place and tells the caller to try something
            // smaller.
            if (data.Bytes().size() > Capacity) return false;
            std::tie(Format, Data) = std::tie(format, data.Bytes());
            return true;
        };
    }
    // Clears all hooks, not just the three set here, so two of these must not live at the same
    // time.
    ~TFakeClipboard() { AudioHooks = {}; }
};

} // namespace

TEST(Saving, EverythingSurvivesWAVAndWavPack) {
    const TString folder = FreshFolder();
    for (const TSampleFormat format : {Int16, Float32}) {
        for (const int frames : {3000, 65536, 70001}) {
            SCOPED_TRACE(frames);
            TRichSample sample(format, frames);
            sample.SaveToFile(folder + u"a.wav");
            ASSERT_EQ(SaveWavPackFile(sample, folder + u"a.wv", 0), FileOK);
            for (const TString name : {u"a.wav", u"a.wv"}) {
                // A new object for each file, so that nothing left from an earlier load can pass
                // for loaded data.
                TWAVSample copy;
                ASSERT_EQ(LoadSampleFile(copy, folder + name), FileOK);
                sample.ExpectSurvivedIn(copy);
            }
        }
    }
}

TEST(Saving, EverythingSurvivesTheClipboardAlsoWhenItIsTooSmall) {
    // At 300 bytes the clipboard refuses the sound itself, and the copy must fall back to the
    // format that stands for an audio file.
    for (const size_t capacity : {100000, 300}) {
        const TFakeClipboard clipboard(capacity);
        TRichSample sample;
        TWAVSample copy;
        EXPECT_EQ(copy.PasteFromClipboard(), FileNotOnClipboard);
        EXPECT_TRUE(sample.CopyToClipboard(0, 2999) && ClipboardHasAudio());
        EXPECT_EQ(clipboard.Format, capacity > 300 ? WaveClipboardFormat : AudioFileClipboardFormat());
        EXPECT_EQ(copy.PasteFromClipboard(), FileOK);
        sample.ExpectSurvivedIn(copy);
    }
    // The fallback leaves its file in the shared temporary folder, outside the test's own.
    RemoveFile(GetTempFolder() + u"Audio clipboard.wav");
}

/// The ids of a RIFF file's top chunks, in order, with the size of each.
std::vector<std::pair<std::string, uint32_t>> TopChunks(TByteView file) {
    std::vector<std::pair<std::string, uint32_t>> chunks;
    TByteReader reader(file);
    // Passes "RIFF", the file's size and "WAVE", four bytes each.
    reader.Skip(12);
    while (reader.Remaining() >= 8) {
        const std::string id(reader.Text(4));
        const auto size = reader.Little<uint32_t>();
        chunks.emplace_back(id, size);
        // Chunks start at even offsets, so an odd size has a padding byte that it doesn't count:
        // after 5 bytes of data, 6 are skipped.
        reader.Skip(size + (size & 1));
    }
    return chunks;
}

// A sound that carries nothing but its frames, as sox writes a 24-bit file, comes back as its floats with a
// well-formed header and no chunk that would hold only what a reader assumes anyway.
TEST(WAVWriter, WritesAWellFormedFloatHeaderAndNoEmptyChunks) {
    const TString folder = FreshFolder();
    TWAVSample source;
    ASSERT_EQ(LoadSampleFile(source, FixtureName(u"WAV/pcm24.wav")), FileOK);
    ASSERT_EQ(source.Format(), Float32);
    source.SaveToFile(folder + u"float.wav");
    const TBytes bytes = ReadFileBytes(folder + u"float.wav").value();
    using TChunks = std::vector<std::pair<std::string, uint32_t>>;
    const TChunks chunks = TopChunks(bytes);
    ASSERT_EQ(chunks.size(), 3u);
    // 16 bytes of basic format and two for the size of the extension, which a format other than
    // PCM carries even when it is empty.
    EXPECT_EQ(chunks[0], (std::pair<std::string, uint32_t>("fmt ", 18)));
    EXPECT_EQ(chunks[1].first, "fact");
    EXPECT_EQ(chunks[2].first, "data");
    // The format's data starts at 20, after the 12 bytes of the file's header and the 8 of the
    // chunk's. The tag takes 2 bytes, and 14 more lead to the extension's size.
    TByteReader format(TByteView(bytes).subspan(20));
    EXPECT_EQ(format.Little<uint16_t>(), TWaveFormat::IEEEFloat);
    EXPECT_EQ(format.Skip(14).Little<uint16_t>(), 0) << "the size of an empty extension";

    // Each thing that a chunk holds brings its chunk back.
    TWAVSample copy;
    ASSERT_EQ(LoadSampleFile(copy, folder + u"float.wav"), FileOK);
    EXPECT_EQ(ValuesOf(copy), ValuesOf(source));
    // Changes a copy, so that source stays bare and each list shows the effect of one change
    // alone.
    const auto idsAfter = [&](auto change) {
        TWAVSample changed(source, true);
        change(changed);
        changed.SaveToFile(folder + u"changed.wav");
        std::vector<std::string> ids;
        for (const auto& chunk : TopChunks(ReadFileBytes(folder + u"changed.wav").value())) ids.push_back(chunk.first);
        return ids;
    };
    using TIds = std::vector<std::string>;
    EXPECT_EQ(idsAfter([](TWAVSample& s) { s.SetRootNote(48); }), (TIds{"fmt ", "fact", "data", "smpl", "inst"}));
    EXPECT_EQ(idsAfter([](TWAVSample& s) { s.SetLoop(10, 20); }), (TIds{"fmt ", "fact", "data", "smpl"}));
    EXPECT_EQ(idsAfter([](TWAVSample& s) { s.SetNoteRange(36, 72); }), (TIds{"fmt ", "fact", "data", "inst"}));
    EXPECT_EQ(idsAfter([](TWAVSample& s) { s.SetTempo(120); }), (TIds{"fmt ", "fact", "data", "acid"}));
    EXPECT_EQ(idsAfter([](TWAVSample& s) { s.SetTitle(u"kick"); }), (TIds{"fmt ", "fact", "data", "LIST"}));
    EXPECT_EQ(idsAfter([](TWAVSample& s) { s.AddRegion("a", 10, 20); }),
              (TIds{"fmt ", "fact", "data", "strc", "cue ", "LIST"}));
}

TEST(WAVWriter, APartCarriesWhatLiesInsideIt) {
    using enum TWAVWriteFlag;
    TRichSample sample;
    // The file can store only an upward fraction of a note, so 30 cents below one note return as
    // 70 above the next lower one, and the root note as 47.
    sample.SetFineTune(-30);
    const auto reloaded = [&](int start, int end, TWAVWriteFlags flags, bool format24 = false) {
        TMemoryStream stream;
        stream.WriteValue<uint8_t>(0); // The padding counts from where the writer starts.
        WriteWAVToStream(sample, stream, start, end, flags, format24);
        auto copy = std::make_unique<TWAVSample>();
        EXPECT_EQ(TParseWAV(*copy).LoadFromMemory(TByteView(stream.Bytes()).subspan(1)), FileOK);
        return copy;
    };
    // The end belongs to the part: 400 to 2000 makes 1601 frames. Positions count from the part's
    // start, so the loop at 1000 moves to 600.
    const auto part = reloaded(400, 2000, {}, true);
    EXPECT_EQ(std::tuple(part->Length(), part->Format(), part->Loop().Start, part->RootNote()),
              std::tuple(1601, Float32, 600, 47));
    EXPECT_NEAR(part->FineTune(), 70, 1e-6);
    EXPECT_EQ(part->GetValue(0, 1), sample.GetValue(400, 1));
    // The region starts at 500 in the whole sample and here ends on the part's last frame, 700 -
    // 400 = 300.
    EXPECT_EQ(ExtentsOf(*reloaded(400, 700, {})), (TExtents{{100, 300}}));
    // This part begins after the loop's start at 1000, and a loop that isn't wholly inside is
    // dropped.
    EXPECT_FALSE(reloaded(1500, 2999, {})->HasLoop());
    EXPECT_FALSE(reloaded(0, 2999, NoLoop)->HasLoop());
    EXPECT_EQ(reloaded(0, 2999, NoRegions)->RegionCount(), 0);
    EXPECT_EQ(reloaded(0, 2999, NoMetadata)->Title(), u"");
}

TEST(Saving, FLACIsExactAndVorbisClose) {
    const TString folder = FreshFolder();
    TRichSample sample(Int16, 16385);
    // The two ends of the range, where a wrong scale or an overflow would show.
    sample.SetValue(0, 0, -1);
    sample.SetValue(0, 1, 1);
    TWAVSample copy;
    for (const int bits : {16, 24}) {
        ASSERT_EQ(sample.SaveToFlacFile(folder + u"\u266B.flac", bits, 0.625f), FileOK);
        ASSERT_EQ(LoadSampleFile(copy, folder + u"\u266B.flac"), FileOK);
        EXPECT_EQ(LargestError(ValuesOf(copy), ValuesOf(sample)), 0);
        EXPECT_EQ(copy.Title() + copy.Comment(), sample.Title() + sample.Comment());
    }

    const TTestSample tone(Sine(20000, 440));
    ASSERT_EQ(tone.SaveToOggFile(folder + u"low.ogg", -0.1f), FileOK);
    // -1 lies below Vorbis's lowest quality, -0.1, yet must give the larger file, so it can't
    // simply be clamped to that.
    ASSERT_EQ(tone.SaveToOggFile(folder + u"high.ogg", -1), FileOK);
    EXPECT_GT(GetFileSizeByName(folder + u"high.ogg"), GetFileSizeByName(folder + u"low.ogg"));
    ASSERT_EQ(LoadSampleFile(copy, folder + u"high.ogg"), FileOK);
    EXPECT_LT(LargestError(ValuesOf(copy), ValuesOf(tone), 500), 0.02);
}

TEST(Saving, AFullDiskIsReportedWhereverItStrikes) {
    // The WAV writer returns nothing, so the comma supplies a 0, which equals FileOK. It can
    // report a failure only by throwing.
    const std::function<int(TWAVSample&, TStream&)> writers[] = {
        [](TWAVSample& sample, TStream& stream) { return WriteWAVToStream(sample, stream, 0, MaxInt), 0; },
        [](TWAVSample& sample, TStream& stream) { return WriteWAVToStream(sample, stream, 0, MaxInt, {}, true), 0; },
        [](TWAVSample& sample, TStream& stream) { return EncodeWavPackStream(sample, stream, 0); },
        [](TWAVSample& sample, TStream& stream) { return EncodeMP3Stream(sample, stream, 128, 128); },
    };
    TRichSample sample;
    for (const auto& write : writers) {
        TMemoryStream whole;
        ASSERT_EQ(write(sample, whole), FileOK);
        // No room at all, room for half, and one byte too few, which only the very last byte
        // written can reveal.
        for (const int64_t capacity : {int64_t{0}, whole.Size() / 2, whole.Size() - 1}) {
            TSmallDisk disk(capacity);
            // An exception becomes -1, so thrown and returned errors pass the same check.
            EXPECT_NE(GuardedOr(-1, [&] { return write(sample, disk); }), FileOK)
                << &write - writers << " " << capacity;
        }
    }
}

TEST(Saving, AFailureLeavesTheOldFileAndNothingElse) {
    const TString folder = FreshFolder(), fileName = folder + u"song";
    WriteFile(fileName, AsBytes("precious"));
    TCompressedWAVSample sample(TRichSample(), true);
    sample.SetCompressedFormat({.Tag = 0x7777, .Channels = 2, .SampleRate = 44100, .BlockAlign = 1});
    EXPECT_THROW(sample.SaveToFile(fileName), EStreamError);

    // Rates that the encoders can't take make them fail after the save has begun on a name that
    // already exists.
    TTestSample impossible(Noise(100));
    impossible.SetSampleRate(0.1);
    EXPECT_EQ(impossible.SaveToMP3File(fileName, 128), FileLibraryFailed);
    EXPECT_EQ(SaveWavPackFile(impossible, fileName, 0), FileLibraryFailed);
    impossible.SetSampleRate(1e9);
    EXPECT_EQ(impossible.SaveToOggFile(fileName, 0.5f), FileLibraryFailed);
    EXPECT_EQ(impossible.SaveToFlacFile(fileName, 16, 0.5f), FileLibraryFailed);

    EXPECT_EQ(AsText(ReadFileBytes(fileName).value()), "precious");
    // Only the old file is there, so no half-written or temporary one stayed behind.
    EXPECT_EQ(ReadFolder(folder).size(), 1u);
}

} // namespace kestrin
