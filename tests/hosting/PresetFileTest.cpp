/*
 * Checks how class ids, stream windows and chunks are read, and on top of them how a preset file
 * reaches a loaded plug-in. MakePreset builds files in memory, and the fixture hands them to the
 * plug-in through LoadPresetFile. What got through is judged by the call counts in the test
 * module's probe, not by a return value. Damaged files are made by changing bytes of one good
 * file, so these tests depend on the exact layout that MakePreset writes.
 */
#include "hosting/vst3/PresetFile.h"
#include "hosting/HostingFixture.h"
#include "hosting/vst3/Chunks.h"
#include "support/Test.h"

#include <cstring>

namespace kestrin {
namespace {

using namespace vst3;

// Id must hold at least four characters, as MakePreset writes exactly four of them and no length.
struct TChunkSpec {
    const char* Id;
    TBytes Data;
};

/// A preset file as the published writer lays it out: header, the chunks' bytes, then the list.
TBytes MakePreset(const std::string& classText, const std::vector<TChunkSpec>& chunks) {
    TMemoryStream file;
    file.WriteBuffer("VST3", 4);
    file.WriteValue<int32_t>(1);
    // The class id is stored without a terminator, so classText must have at least 32 characters.
    file.WriteBuffer(classText.data(), 32);
    // Holds the place of the list's offset, which is known only once the chunks are written. It
    // stands at 4 + 4 + 32 = 40, so the chunks begin at 48.
    file.WriteValue<int64_t>(0);
    std::vector<int64_t> offsets;
    for (const TChunkSpec& chunk : chunks) {
        // Taken before the write, as an entry points to the first byte of its chunk.
        offsets.push_back(file.Position());
        file.WriteBytes(chunk.Data);
    }
    const int64_t list = file.Position();
    file.WriteBuffer("List", 4);
    file.WriteValue<int32_t>(static_cast<int32_t>(chunks.size()));
    for (size_t i = 0; i < chunks.size(); ++i) {
        file.WriteBuffer(chunks[i].Id, 4);
        file.WriteValue<int64_t>(offsets[i]);
        file.WriteValue<int64_t>(std::ssize(chunks[i].Data));
    }
    file.SetPosition(40);
    file.WriteValue<int64_t>(list);
    return file.Bytes();
}

template <class T>
TBytes BytesOf(const T& value) {
    // Copies the raw memory, so T must be trivially copyable. A double gives 8 bytes and a float
    // 4, the lengths the test plug-in reads back.
    TBytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

TEST(FUID, ReadsAndWritesTheFourWords) {
    FUID id;
    // The lower-case c is accepted, and ToString gives it back in upper case.
    ASSERT_TRUE(id.FromString("445046206173636c6E61675000000000"));
    EXPECT_EQ(id.Id, TUID::FromWords(0x44504620, 0x6173636C, 0x6E616750, 0));
    EXPECT_EQ(id.ToString(), "445046206173636C6E61675000000000");
    const TUID before = id.Id;
    // One digit short: 31 instead of 32.
    EXPECT_FALSE(id.FromString("445046206173636C6E6167500000000"));
    EXPECT_EQ(id.Id, before);
    // A text with other characters than hex digits is no class id, and leaves the one held as it was.
    for (const char* text :
         {"ZZZZZZZZ6173636C6E61675000000000", "445046206173636C6E6167500000000 ", "-45046206173636C6E61675000000000"}) {
        // The last two texts have the right length, and a lenient number parser would take the
        // space or the sign.
        EXPECT_FALSE(id.FromString(text)) << text;
        EXPECT_EQ(id.Id, before) << text;
    }
}

TEST(BStream, KeepsAWindowInsideItself) {
    TBytes bytes(200);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    TMemoryStream source(bytes);
    // The window covers bytes 50 to 149 of the source, and its own positions run from 0 to 100.
    TRef<TBStream> window = TBStream::Window(source, 50, 100);
    int64_t position = -1;
    window->seek(-10, kIBSeekSet, &position);
    EXPECT_EQ(position, 0);
    window->seek(20, kIBSeekEnd, &position);
    EXPECT_EQ(position, 100);
    window->seek(80, kIBSeekSet, &position);
    uint8_t buffer[50] = {};
    int32_t read = 0;
    // From position 80 only 20 of the 100 bytes are left, so the read is short but still succeeds.
    // Its first byte is the source's byte 50 + 80 = 130.
    EXPECT_EQ(window->read(buffer, 50, &read), kResultOk);
    EXPECT_EQ(read, 20);
    EXPECT_EQ(buffer[0], 130);
    EXPECT_EQ(window->write(buffer, 1, &read), kNotImplemented);
}

TEST(ChunkContainer, ReadsThroughAnEnvelopeAndSkipsItWhole) {
    TMemoryStream stream;
    stream.WriteValue<int32_t>(0);
    // The envelope has the id 0, and its 40 bytes hold a chunk header of 12 and data of 28, which
    // leaves no padding.
    stream.WriteValue<int64_t>(40);
    const TBytes inner(28, 7);
    WriteChunk(stream, 3, std::ssize(inner), inner.data());
    stream.WriteBytes(TBytes(40 - 12 - 28, 0));
    stream.WriteValue<int32_t>(9);
    stream.SetPosition(0);

    TChunk chunk;
    ASSERT_TRUE(ReadChunkHeader(stream, chunk));
    EXPECT_EQ(chunk.Id, 3);
    uint8_t data[32];
    // The buffer is larger than the chunk and was never set, so the zero at index 28 shows that
    // the rest is cleared.
    EXPECT_EQ(ReadChunkData(stream, sizeof data, data, chunk, true), 28);
    EXPECT_EQ(data[27], 7);
    EXPECT_EQ(data[28], 0);
    SkipChunk(stream, chunk);
    // 12 bytes of envelope header and 40 of content, which leaves the stream at the value 9.
    EXPECT_EQ(stream.Position(), 52);

    // A chunk that claims more than the stream holds, or an envelope too small for its chunk, is refused.
    TMemoryStream lying;
    WriteChunk(lying, 3, 4, "abcd");
    // Byte 4 is the low byte of the size, which now claims 5 bytes where 4 follow.
    lying.Bytes()[4] = 5;
    lying.SetPosition(0);
    EXPECT_FALSE(ReadChunkHeader(lying, chunk));
    TMemoryStream tight;
    tight.WriteValue<int32_t>(0);
    // The chunk inside needs 12 + 4 = 16 bytes, two more than the envelope declares.
    tight.WriteValue<int64_t>(14);
    WriteChunk(tight, 3, 4, "abcd");
    tight.SetPosition(0);
    EXPECT_FALSE(ReadChunkHeader(tight, chunk));
}

// The members are built in the order they stand: the plug-in needs the host, ProbeOf needs the
// loaded module, and Good needs the class text.
struct TSynthPresets : testing::Test {
    TOwned<TRecordingHost> Host = Make<TRecordingHost>();
    TOwned<TVST3Plugin> Plugin = LoadModule(u"TestSynth", Host.get());
    TTestProbe& Probe = ProbeOf(u"TestSynth");
    std::string ClassText = FUID{Plugin->Info().ClassId}.ToString();
    TBytes Good = MakePreset(ClassText, {{"Comp", BytesOf(0.125)}, {"Info", TBytes(5, 'x')}, {"Cont", BytesOf(0.75f)}});

    // Tells whether the file got as far as the component's setState, which counts each call even
    // if it then reads too little.
    bool Applies(const TBytes& file) {
        const int before = Probe.ComponentStates;
        TMemoryStream stream(file);
        Plugin->LoadPresetFile(stream);
        return Probe.ComponentStates != before;
    }
};

TEST_F(TSynthPresets, AppliesAPresetOfItsClass) {
    ASSERT_TRUE(Applies(Good));
    // Once at load and once for the preset.
    EXPECT_EQ(Probe.ControllerComponentStates, 2);
    EXPECT_EQ(Probe.ControllerStates, 1);
    // The float in "Cont" arrives through the controller's setState, the double in "Comp" through
    // its setComponentState.
    EXPECT_FLOAT_EQ(Plugin->GetParamValue(2), 0.75f);
    EXPECT_FLOAT_EQ(Plugin->GetParamValue(0), 0.125f);

    // Without "Cont" only the component's states are restored.
    EXPECT_TRUE(Applies(MakePreset(ClassText, {{"Comp", BytesOf(0.25)}})));
    EXPECT_EQ(Probe.ControllerStates, 1);
    EXPECT_FALSE(Applies(MakePreset(std::string(32, '0'), {{"Comp", BytesOf(0.25)}})));
}

TEST_F(TSynthPresets, RefusesEveryDamagedFileWhole) {
    for (size_t size = 0; size < Good.size(); ++size)
        EXPECT_FALSE(Applies(TBytes(Good.begin(), Good.begin() + static_cast<ptrdiff_t>(size)))) << size;

    // Every 64-bit field of the list in turn: an offset or a size that leads outside the file.
    const size_t list = Good.size() - 8 - 3 * 20;
    for (size_t entry = 0; entry < 3; ++entry)
        for (const int64_t value : {int64_t{-12}, int64_t{1} << 40, static_cast<int64_t>(Good.size())}) {
            for (const size_t field : {size_t{4}, size_t{12}}) {
                TBytes bad = Good;
                // An entry has its id at 0, its offset at 4 and its size at 12. Good is 133 bytes
                // long with the list at 65, so the size in entry 1 lies at 65 + 8 + 20 + 12 = 105.
                std::memcpy(bad.data() + list + 8 + entry * 20 + field, &value, 8);
                EXPECT_FALSE(Applies(bad)) << entry << " " << field << " " << value;
            }
        }
    // The offsets 0 and 12 lie inside the file, but "List" does not stand there.
    for (const int64_t listOffset : {int64_t{-12}, int64_t{0}, int64_t{12}, static_cast<int64_t>(Good.size())}) {
        TBytes bad = Good;
        std::memcpy(bad.data() + 40, &listOffset, 8);
        EXPECT_FALSE(Applies(bad)) << listOffset;
    }
    TBytes count = Good;
    count[list + 4] = 4; // More entries than there are.
    EXPECT_FALSE(Applies(count));
    EXPECT_EQ(Probe.ControllerStates, 0);
}

TEST(PresetFile, ReadsAtMostItsLimitOfEntries) {
    std::vector<TChunkSpec> many(500, TChunkSpec{"Info", TBytes(1, 0)});
    const TBytes bytes = MakePreset(std::string(32, 'A'), many);
    TMemoryStream stream(bytes);
    TVSTPresetFile file(stream);
    // A longer list is no error: the entries past the 128th are left out.
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.Entries().size(), 128u);
}

} // namespace
} // namespace kestrin
