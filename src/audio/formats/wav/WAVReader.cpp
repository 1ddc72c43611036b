#include "audio/formats/wav/WAVReader.h"

#include "audio/Hooks.h"
#include "audio/formats/AudioClipboard.h"
#include "audio/formats/ByteReader.h"
#include "audio/formats/CodecFiles.h"

namespace kestrin {

namespace {

constexpr size_t ChunkHeaderSize = 8, RIFFHeaderSize = 12, SmallestImage = 16;

/// Real files nest lists once or twice.
constexpr int MaxListDepth = 8;

} // namespace

int TParseWAV::LoadFromFile(TStringView fileName) {
    if (!Guarded([&] {
            TFileStream file(fileName, fmOpenRead);
            FMapping = TFileMapping::Create(file);
        }))
        return FileCannotOpen;
    const TFinally letGo = [&] { FMapping.reset(); };
    const TMappedBytes image = FMapping ? FMapping->Map(0, FMapping->Size()) : TMappedBytes();
    if (!image) return FileNoMemory;

    const int result = Parse(image.Bytes());
    FSample.StartStreaming();
    return result;
}

int TParseWAV::LoadFromMemory(TByteView image) {
    return image.empty() ? FileEmpty : Parse(image);
}

int TParseWAV::LoadFromClipboard() {
    TMemoryStream data;
    if (AudioHooks.ClipboardHasFormat(WaveClipboardFormat)) AudioHooks.ReadClipboard(WaveClipboardFormat, data);
    return data.Bytes().empty() ? FileNotOnClipboard : Parse(data.Bytes());
}

const TWaveFormat* TParseWAV::ClaimData() {
    return FFormat && !std::exchange(FHadData, true) ? &*FFormat : nullptr;
}

int TParseWAV::Parse(TByteView image) {
    FImage = image;
    TByteReader header(image);
    const bool isRIFF = header.Text(4) == "RIFF";
    const uint32_t declared = header.Little<uint32_t>() + uint32_t{ChunkHeaderSize};

    int result = FileBadStructure;
    if (image.size() >= SmallestImage && isRIFF && header.Text(4) == "WAVE") {
        // A size that wraps around stands for "unknown", as streaming writers leave it.
        const size_t end = declared < ChunkHeaderSize ? image.size() : std::min<size_t>(declared, image.size());
        result = WalkChunks(TByteReader(image.first(end)).Skip(RIFFHeaderSize).Rest());
        if (!FHadData && !FSkipData) result = FileBadStructure;
    }
    FSample.ValidateRegions(false, true);
    FSample.FixTempo();
    return result;
}

int TParseWAV::WalkChunks(TByteView chunks) {
    // A chunk may be empty, so a header alone at the end is one too.
    for (TByteReader reader(chunks); reader.Remaining() >= ChunkHeaderSize;) {
        const std::string_view id = reader.Text(4);
        const auto size = reader.Little<int32_t>();
        const bool skipped = FSkipData && id == "data";
        if (skipped && FDataHeaderOnly) {
            // The audio is kept elsewhere, and its pad byte with it, or not at all: a chunk id never starts with 0.
            if (reader.Remaining() > 0 && reader.Rest()[0] == 0) reader.Skip(1);
            continue;
        }
        if (size < 0) break;
        const TByteView payload = reader.Take(size);
        if (const int result = skipped ? FileOK : VisitChunk(id, payload); result != FileOK) return result;
        reader.Skip(size & 1);
    }
    return FileOK;
}

int TParseWAV::VisitChunk(std::string_view id, TByteView payload) {
    if (id == "fmt " && !FFormat && !FSkipData) FFormat = TWaveFormat::FromBytes(payload);
    int result = FOnChunk(*this, id, payload);
    if (result == FileOK && id == "LIST" && FListDepth < MaxListDepth) {
        ++FListDepth;
        result = WalkChunks(TByteReader(payload).Skip(4).Rest());
        --FListDepth;
    }
    return result;
}

int LoadWAVFile(TWAVSample& sample, TStringView fileName) {
    const TString name(fileName); // It may be the sample's own, which the reset clears.
    sample.Reset();
    TParseWAV parser(sample);
    if (LoadCodecFile(sample, name) == FileOK) parser.SkipData();
    return parser.LoadFromFile(name);
}

} // namespace kestrin
