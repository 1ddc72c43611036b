#include "audio/formats/wavpack/WavPackFiles.h"

#include "audio/formats/ByteReader.h"
#include "audio/formats/FileAccess.h"
#include "audio/formats/wav/WAVReader.h"
#include "audio/formats/wav/WAVWriter.h"
#include "audio/formats/wavpack/WavPackLibrary.h"
#include "base/Progress.h"
#include "base/VectorTable.h"

#include <cstring>

namespace kestrin {

namespace {

constexpr int BlockFrames = 65536;
constexpr uint32_t UnknownLength = UINT32_MAX;

/// The library fills whole bytes, whatever the bits: 12-bit values come at the scale of 16 bits.
void StoreBlock(std::span<const int32_t> values, uint8_t* target, bool areFloats, int bytes) {
    const int count = int(values.size()), bits = 8 * bytes;
    if (areFloats)
        std::memcpy(target, values.data(), values.size_bytes());
    else if (bytes > 2)
        IPPFunctions.ippsConvert_32s32f_Sfs(values.data(), reinterpret_cast<float*>(target), count, bits - 1);
    else
        IPPFunctions.ippsConvert_32s16s_Sfs(values.data(), reinterpret_cast<int16_t*>(target), count, bits - 16);
}

/// The values that one frame takes while it is unpacked: the library clears room for all of the file's channels.
int UnpackedValues(const TWavpackDecoder& decoder) {
    return std::max(decoder.GetNumChannels(), decoder.GetReducedChannels());
}

/// Unpacks into the sample's own storage, which grows with the frames that really arrive, not with what the header
/// promises, and stops at the decode limit.
int DecodeFrames(TWavpackDecoder& decoder, TWAVSample& sample) {
    const bool areFloats = decoder.GetMode() & MODE_FLOAT;
    const int bytes = decoder.GetBytesPerSample(), channels = decoder.GetReducedChannels();
    if (!IsAllowedChannelCount(channels) || !InRange64(decoder.GetSampleRate(), 1, MaxInt)) return FileLibraryFailed;
    sample.SetFormat(channels, areFloats || bytes > 2 ? TSampleFormat::Float32 : TSampleFormat::Int16);
    sample.SetSampleRate(decoder.GetSampleRate());

    const int limit = DecodeLimit(sample);
    const int64_t expected = decoder.GetNumSamples() == UnknownLength ? 0 : MinInt64(decoder.GetNumSamples(), limit);
    std::vector<int32_t> block(BlockFrames * UnpackedValues(decoder));
    TSampleBuffer frames;
    int done = 0;
    for (int count = BlockFrames; count == BlockFrames && done < limit; done += count) {
        count = decoder.UnpackSamples(block.data(), BlockFrames);
        count = std::min(count, limit - done);
        if (size_t(done + count) << sample.FrameShift() > frames.Size()) {
            const int64_t room =
                std::max<int64_t>(done + count, MinInt64(8 * int64_t{done}, expected ? expected : limit));
            frames.Resize(room << sample.FrameShift());
        }
        if (count > 0)
            StoreBlock(std::span(block).first(count * channels), frames.Data() + (done << sample.FrameShift()),
                       areFloats, bytes);
        ReportProgress(&sample, done + count, std::max(int(expected), done + count));
    }
    sample.SetData(std::move(frames), done);
    return FileOK;
}

/// Whether the wrapper goes on after the data chunk's header, as it does once the trailing chunks have been read.
bool HasTrailer(TByteView wrapper) {
    TByteReader reader(wrapper);
    if (reader.Text(4) != "RIFF" || reader.Skip(4).Text(4) != "WAVE") return false;
    while (reader.Remaining() >= 8) {
        const std::string_view id = reader.Text(4);
        const auto size = reader.Little<uint32_t>();
        if (id == "data") return reader.Remaining() > 0;
        reader.Skip(uint64_t{size} + (size & 1));
    }
    return false;
}

void ReadWrapper(TWavpackDecoder& decoder, TWAVSample& sample) {
    // The trailing chunks come with the last block, or a search from the end of the file finds them; in a small file
    // the search can miss them, but reading on comes across them. Each way adds them again, so each is tried only
    // while they are missing.
    if (!HasTrailer(decoder.GetWrapper(false)) && !HasTrailer(decoder.GetWrapper(true))) {
        std::vector<int32_t> frame(UnpackedValues(decoder));
        decoder.UnpackSamples(frame.data(), 1);
    }
    TParseWAV parser(sample);
    parser.SkipData(true);
    parser.LoadFromMemory(decoder.GetWrapper(false));
    decoder.FreeWrapper();
}

WavpackConfig ConfigFor(const TWAVSample& sample, int mode) {
    constexpr int FrontCentre = 4, FrontPair = 3, UnitFloatExponent = 127;
    WavpackConfig config{};
    config.bytes_per_sample = sample.BytesPerSample();
    config.bits_per_sample = 8 * config.bytes_per_sample;
    config.float_norm_exp = sample.Format() == TSampleFormat::Float32 ? UnitFloatExponent : 0;
    config.num_channels = sample.Channels();
    config.channel_mask = sample.Channels() == 1 ? FrontCentre : FrontPair;
    config.sample_rate = Round(sample.SampleRate());
    config.bitrate = std::abs(float(mode));
    config.flags = CONFIG_VERY_HIGH_FLAG | (mode != 0 ? CONFIG_HYBRID_FLAG : 0) | (mode > 0 ? CONFIG_BITRATE_KBPS : 0);
    return config;
}

bool PackFrames(TWavpackEncoder& encoder, TWAVSample& sample) {
    std::vector<int32_t> values;
    bool packed = true;
    int done = 0;
    sample.ForEachBlock(0, sample.Length() - 1, [&](const uint8_t* frames, int count) {
        if (!packed) return;
        values.resize(count * sample.Channels());
        if (sample.Format() == TSampleFormat::Int16)
            std::copy_n(reinterpret_cast<const int16_t*>(frames), values.size(), values.data());
        else
            std::memcpy(values.data(), frames, values.size() * sizeof(float));
        packed = encoder.PackSamples(values.data(), count);
        ReportProgress(&sample, done += count, sample.Length());
    });
    return packed && encoder.FlushSamples();
}

} // namespace

int DecodeWavPackStream(TWAVSample& sample, TStream& stream) {
    sample.Reset();
    if (!LoadWavPackLibrary()) return FileLibraryFailed;
    const TForeignCodeScope foreign;
    TWavpackDecoder decoder(&stream, nullptr, OPEN_WRAPPER | OPEN_2CH_MAX);
    try {
        if (const int result = DecodeFrames(decoder, sample); result != FileOK) return result;
    } catch (const std::bad_alloc&) {
        sample.FreeData();
        return FileNoMemory;
    }
    ReadWrapper(decoder, sample);
    return FileOK;
}

int LoadWavPackFile(TWAVSample& sample, TStringView fileName) {
    const TString name(fileName); // It may be the sample's own, which the load clears.
    TFileStream file(name, fmOpenRead);
    const int result = DecodeWavPackStream(sample, file);
    if (result == FileOK) sample.SetFileName(name);
    return result;
}

int EncodeWavPackStream(TWAVSample& sample, TStream& stream, int mode) {
    if (!LoadWavPackLibrary()) return FileLibraryFailed;
    if (sample.Format() == TSampleFormat::Float64) {
        TWAVSample narrowed(sample, true);
        narrowed.ConvertToSupportedFormat();
        return EncodeWavPackStream(narrowed, stream, mode);
    }

    TMemoryStream chunks;
    const size_t headerSize = WriteWAVToStream(sample, chunks, 0, MaxInt, TWAVWriteFlag::NoFrames);
    const TByteView wrapper = chunks.Bytes();

    // The header stays with the first block of audio: in a block of its own it hides the trailer from readers.
    const TForeignCodeScope foreign;
    TWavpackEncoder encoder(&stream, nullptr);
    const bool written = encoder.SetConfiguration(ConfigFor(sample, mode), sample.Length()) &&
                         encoder.AddWrapper(wrapper.first(headerSize)) && PackFrames(encoder, sample) &&
                         encoder.AddWrapper(wrapper.subspan(headerSize)) && encoder.FlushSamples();
    return written ? FileOK : FileLibraryFailed;
}

int SaveWavPackFile(TWAVSample& sample, TStringView fileName, int mode) {
    return SaveFileOnSuccess(fileName, [&](TStream& file) { return EncodeWavPackStream(sample, file, mode); });
}

} // namespace kestrin
