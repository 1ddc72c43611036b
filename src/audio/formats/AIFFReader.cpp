/*
 * Decodes AIFF and AIFF-C audio from a byte buffer into a sample. One pass over the chunks gathers
 * views of their payloads and lists of markers and transients, so the order of the chunks does not
 * matter. Then the frames are converted, and the loop, beats and regions are applied to a sample
 * whose length is known. The instrument data must come before the regions, since it tells which
 * markers bound the loop. The views point into the caller's buffer, which must stay alive during
 * the load.
 */
#include "audio/formats/AIFFReader.h"

#include "audio/Platform.h"
#include "audio/WAVSample.h"
#include "audio/formats/ByteReader.h"
#include "audio/formats/FileAccess.h"

namespace kestrin {

namespace {

struct TCommon {
    int Channels;
    uint32_t Frames;
    int Bits;
    double Rate;
    std::string_view Compression;
};

struct TMarker {
    int Id, Position;
    std::string_view Name;
};

/// An 80-bit extended float.
double ReadExtended(TByteReader& reader) {
    constexpr int ExponentBias = 16383 + 63;
    // The mantissa is a 64-bit integer, hence the extra 63 in the bias. For 44100 the exponent is
    // 16398 and the mantissa 44100 * 2^48; 16398 - 16446 = -48 scales it back to 44100.
    const int signAndExponent = reader.Big<uint16_t>();
    const double magnitude = std::ldexp(double(reader.Big<uint64_t>()), (signAndExponent & 0x7FFF) - ExponentBias);
    return signAndExponent & 0x8000 ? -magnitude : magnitude;
}

/// Converts values of `Size` bytes, each handed over in the top bits of an integer.
template <int Size, class T>
void ReadValues(const uint8_t* source, std::span<T> target, bool littleEndian, auto convert) {
    for (T& value : target) {
        uint32_t bits = 0;
        // The most significant byte goes to bits 24 to 31, whichever end it comes from. The
        // little-endian pair 34 12 (hex) becomes 0x12340000, so the sign is right for every size
        // and unused low bits are 0.
        for (int i = 0; i < Size; ++i) bits |= uint32_t{source[littleEndian ? Size - 1 - i : i]} << (24 - 8 * i);
        value = convert(int32_t(bits));
        source += Size;
    }
}

class TAIFFReader {
public:
    explicit TAIFFReader(TWAVSample& sample) : FSample(sample) {}

    int Load(TByteView bytes) {
        TByteReader file(bytes);
        const bool isForm = file.Text(4) == "FORM";
        const std::string_view type = file.Skip(4).Text(4);
        if (!isForm || (type != "AIFF" && type != "AIFC") || !WalkChunks(file) || !FCommon) return FileBadStructure;
        if (type == "AIFC" && !IsLittleEndian()) return FileBadAudio;
        // Tested before `ReadFrames`, which fails on a count of 0 and would turn an empty file
        // into bad audio.
        if (FCommon->Frames == 0) return FileEmpty;
        if (!ReadFrames()) return FileBadAudio;

        FSample.SetLoopOn(false);
        if (FInstrument) ApplyInstrument(TByteReader(*FInstrument));
        if (FBeats) ApplyBeats(TByteReader(*FBeats));
        if (FSample.ReadRegions()) AddRegions();
        // Comes last because positions from the file are stored unchecked, and the sample may hold
        // fewer frames than the file declares.
        FSample.ValidateRegions(false, true);
        return FileOK;
    }

private:
    bool IsLittleEndian() const { return FCommon->Compression == "sowt"; }

    bool WalkChunks(TByteReader file) {
        while (file.Remaining() >= 8) {
            const std::string_view id = file.Text(4);
            const auto size = file.Big<uint32_t>();
            // Markers get a reader of their own over the rest of the file, so a name that overruns
            // the chunk does not shift the walk, which still advances by `size`.
            if (id == "MARK" && size <= file.Remaining() && !ReadMarkers(TByteReader(file.Rest()), size)) return false;
            const TByteView payload = file.Take(size);
            // Taken before the check for a short payload: a file cut off within its sound still
            // plays as far as it goes. Any other payload cut short is ignored, and the walk ends
            // there.
            if (id == "SSND" && !FSound) FSound = payload;
            if (payload.size() < size) break;

            TByteReader chunk(payload);
            if (id == "COMM")
                FCommon = {chunk.Big<int16_t>(), chunk.Big<uint32_t>(), chunk.Big<int16_t>(), ReadExtended(chunk),
                           chunk.Text(4)};
            if (id == "NAME") FSample.SetTitle(FromANSI(UpToZero(payload)));
            if (id == "INST") FInstrument = payload;
            if (id == "basc") FBeats = payload;
            if (id == "trns") ReadTransients(chunk);
            // Chunks are padded to an even size, and the pad byte is not counted in `size`.
            file.Skip(size & 1);
        }
        return true;
    }

    /// The last name may reach beyond the chunk, but not beyond the file.
    bool ReadMarkers(TByteReader rest, size_t chunkSize) {
        const size_t afterChunk = rest.Remaining() - chunkSize;
        for (auto count = rest.Big<uint16_t>(); count > 0 && rest.Remaining() > afterChunk; --count) {
            const TMarker marker{rest.Big<int16_t>(), rest.Big<int32_t>(), rest.Text(rest.Byte())};
            if (rest.Overran()) return false;
            FMarkers.push_back(marker);
            // The length byte and the name together fill an even number of bytes. A name of 4
            // letters takes 1 + 4 = 5, so one pad byte follows; a name of 3 needs none.
            if (marker.Name.size() % 2 == 0 && rest.Remaining() > 0) rest.Skip(1);
        }
        return true;
    }

    void ReadTransients(TByteReader chunk) {
        constexpr size_t CountOffset = 74, RecordSize = 24;
        FSample.IncludeFlags(TSampleFlag::HadTransients);
        // The flag above is set even when the caller wants no transients; only their positions are
        // skipped.
        if (!FSample.ReadTransients()) return;
        FTransients.clear();
        for (auto count = chunk.Skip(CountOffset).Big<uint16_t>(); count > 0 && chunk.Remaining() >= RecordSize;
             --count)
            FTransients.push_back(TByteReader(chunk.Take(RecordSize)).Skip(4).Big<int32_t>());
    }

    bool ReadFrames() {
        const auto [channels, declaredFrames, bits, rate, compression] = *FCommon;
        // The bounds on the rate also turn away infinity, which a huge exponent yields, and ensure
        // that it does not round to 0.
        if (!FSound || !IsAllowedChannelCount(channels) || bits < 1 || bits > 32 || !(rate > 0.5 && rate < MaxInt))
            return false;
        TByteReader sound(*FSound);
        const auto offset = sound.Big<uint32_t>();
        const uint8_t* const source = sound.Skip(4).Skip(offset).Rest().data();

        // Odd widths occupy whole bytes: 12 bits are read as 2 bytes, 20 bits as 3.
        const int size = (bits + 7) / 8;
        FSample.SetFormat(channels, size == 2 ? TSampleFormat::Int16 : TSampleFormat::Float32);
        FSample.SetSampleRate(Round(rate));
        // The declared count is not relied on. If 150 stereo frames of 24 bits are declared but
        // 600 bytes are left, 600 / (3 * 2) = 100 are read. The 64-bit type keeps large unsigned
        // counts from turning negative.
        const int64_t frames =
            std::min<int64_t>({declaredFrames, int64_t(sound.Remaining() / (size * channels)), DecodeLimit(FSample)});
        if (frames == 0 || !FSample.SetLength(int(frames), false)) return false;

        const bool little = IsLittleEndian();
        const auto toFloat = [](int32_t v) { return float(v) * 0x1p-31f; };
        switch (size) {
        case 1:
            ReadValues<1>(source, FSample.Values<float>(), little, [](int32_t v) { return float(v >> 24) / 127; });
            break;
        case 2:
            ReadValues<2>(source, FSample.Values<int16_t>(), little, [](int32_t v) { return int16_t(v >> 16); });
            break;
        case 3: ReadValues<3>(source, FSample.Values<float>(), little, toFloat); break;
        default: ReadValues<4>(source, FSample.Values<float>(), little, toFloat); break;
        }
        return true;
    }

    int MarkerPosition(int id, int fallback) const {
        const auto found = std::ranges::find(FMarkers, id, &TMarker::Id);
        return found != FMarkers.end() ? found->Position : fallback;
    }

    void ApplyInstrument(TByteReader chunk) {
        const auto [note, cents, lowNote, highNote, lowVelocity, highVelocity] = chunk.Little<std::array<int8_t, 6>>();
        if (chunk.Overran()) return;
        FSample.SetRootNote(note);
        FSample.SetFineTune(cents);
        FSample.SetNoteRange(lowNote, highNote);
        FSample.SetVelocityRange(lowVelocity, highVelocity);

        // A play mode of 0 means no loop; the marker ids that follow are then left unread and
        // `FLoopMarkers` keeps its -1s.
        FSample.SetLoopOn(chunk.Skip(2).Big<int16_t>() != 0);
        if (!FSample.LoopOn()) return;
        FLoopMarkers = {chunk.Big<int16_t>(), chunk.Big<int16_t>()};
        FSample.SetLoop(MarkerPosition(FLoopMarkers[0], 0), MarkerPosition(FLoopMarkers[1], FSample.Length()));
    }

    void ApplyBeats(TByteReader chunk) {
        constexpr uint16_t OneShot = 2;
        // The beat count lies at offset 4 and the one-shot field at 4 + 4 + 8 = 16.
        FSample.SetBeatCount(chunk.Skip(4).Big<uint32_t>());
        FSample.SetLooped(chunk.Skip(8).Big<uint16_t>() != OneShot);
    }

    void AddRegions() {
        for (const TMarker& marker : FMarkers) {
            // Markers that bound the loop do not become regions as well. The range check keeps a
            // marker with the id -1 from matching the initial `FLoopMarkers`.
            const bool boundsLoop = InRange64(marker.Id, 0, 255) && std::ranges::count(FLoopMarkers, marker.Id) > 0;
            if (!boundsLoop) FSample.Regions().push_back({.Start = marker.Position, .Name = std::string(marker.Name)});
        }
        for (const int position : FTransients) FSample.Regions().push_back({.Start = position});
    }

    TWAVSample& FSample;
    std::optional<TCommon> FCommon;
    std::optional<TByteView> FSound, FInstrument, FBeats;
    std::vector<TMarker> FMarkers;
    std::vector<int> FTransients;
    std::array<int, 2> FLoopMarkers{-1, -1};
};

} // namespace

int LoadAIFFFromMemory(TWAVSample& sample, TByteView bytes) {
    return TAIFFReader(sample).Load(bytes);
}

int LoadAIFFFile(TWAVSample& sample, TStringView fileName) {
    return LoadFromFileBytes(sample, fileName, LoadAIFFFromMemory);
}

} // namespace kestrin
