/*
 * Finds and decodes the four-byte headers of MPEG audio frames, and describes the stream to a
 * Layer-3 decoder. Two scans share one decoder for headers: the strict one believes a header only
 * when further frames follow where its length says, the lenient one is content with a frame that
 * fits. Sync bits also turn up by chance in other data, so the length, worked out from bit rate
 * and sample rate, is what the checks rest on.
 */
#include "audio/formats/mp3/MPEGFrames.h"

#include "audio/formats/ByteReader.h"
#include "base/Numbers.h"

namespace kestrin {

namespace {

constexpr size_t HeaderSize = 4;

/// By version (MPEG-1, then the others), layer and index; 0 is not valid.
constexpr int16_t Bitrates[2][3][16] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
                                        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};

/// Of MPEG-1; each later version halves them.
constexpr int SampleRates[4] = {44100, 48000, 32000, 0};

TByteView From(TByteView data, size_t offset) {
    // The limit keeps subspan within the data; past the end the result is empty and decodes to no
    // header.
    return data.subspan(std::min(offset, data.size()));
}

bool StartsWithSync(TByteView bytes) {
    // A frame starts with eleven set bits: a full byte and the top three of the next.
    return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] >= 0xE0;
}

// Layer 2 allows the high rates only in stereo and some low ones only in mono.
bool IsForbiddenInLayer2(int bitrate, int channels) {
    return channels == 1 ? bitrate >= 224 : bitrate == 32 || bitrate == 48 || bitrate == 56 || bitrate == 80;
}

int FrameLengthOf(const TMPEGHeader& h) {
    // Layer 1 counts in slots of four bytes, padding included.
    if (h.Layer == 1) return (12000 * h.Bitrate / h.SampleRate + h.Padded) * 4;
    const bool halfSize = h.Layer == 3 && h.Version != TMPEGHeader::TVersion::MPEG1;
    // Multiplying first keeps the precision. 128 kbit/s at 44100 Hz gives 144000 * 128 / 44100 =
    // 417 bytes, or 418 when padded.
    return (halfSize ? 72000 : 144000) * h.Bitrate / h.SampleRate + h.Padded;
}

void AverageOverFile(TMPEGHeader& header, TByteView frame, size_t dataSize) {
    constexpr size_t InfoOffset = 36;
    constexpr uint8_t AllFieldsPresent = 15;
    TByteReader info(From(frame, InfoOffset));
    // The reads move on through the block, so their order counts: the name, three bytes of flags,
    // then the last flag byte.
    if (info.Text(4) != "Xing" || info.Skip(3).Byte() != AllFieldsPresent) return;
    const auto frames = info.Big<int32_t>();
    // For example, 4180000 bytes in 10000 frames are 418 a frame, and 418 * 44100 / 144000 gives
    // 128 kbit/s. A count of 0 or less ends in a rate that is not positive and leaves the header
    // alone.
    const int length = frames > 0 ? uint16_t(dataSize / frames) : 0;
    const int bitrate = Trunc(float(double(length) * header.SampleRate / 144000)) - header.Padded;
    if (bitrate <= 0) return;
    header.FrameLength = length;
    header.Bitrate = bitrate;
}

} // namespace

std::optional<TMPEGHeader> TMPEGHeader::Decode(TByteView b) {
    constexpr int ReservedVersion = 1, SingleChannel = 3;
    if (b.size() < HeaderSize || !StartsWithSync(b)) return {};
    // The layer is stored backwards: 3 is Layer 1 and 1 is Layer 3. The reserved 0 becomes 4 and
    // must be refused before `layer - 1` serves as an index.
    const int versionBits = b[1] >> 3 & 3, layer = 4 - (b[1] >> 1 & 3);
    if (versionBits == ReservedVersion || layer > 3) return {};

    const TVersion version = versionBits == 3 ? TVersion::MPEG1 : versionBits == 2 ? TVersion::MPEG2 : TVersion::MPEG25;
    // The order of TVersion matters, as its value is the shift: 44100 becomes 22050 for MPEG2 and
    // 11025 for MPEG25. The bytes FF FB 90 00 decode to MPEG-1, Layer 3, 128 kbit/s, 44100 Hz and
    // two channels.
    TMPEGHeader header{.Version = version,
                       .Layer = layer,
                       .HasCRC = (b[1] & 1) == 0,
                       .Bitrate = Bitrates[version != TVersion::MPEG1][layer - 1][b[2] >> 4],
                       .SampleRate = SampleRates[b[2] >> 2 & 3] >> int(version),
                       .Padded = (b[2] & 2) != 0,
                       .Channels = b[3] >> 6 == SingleChannel ? 1 : 2};
    // Bit rate index 15 is missing from the table's rows and so is 0 too. The sample rate must not
    // be 0 when the length is worked out.
    if (header.Bitrate == 0 || header.SampleRate == 0) return {};
    if (layer == 2 && IsForbiddenInLayer2(header.Bitrate, header.Channels)) return {};
    header.FrameLength = FrameLengthOf(header);
    return header;
}

TWaveFormat TMPEGHeader::WaveFormat() const {
    constexpr uint16_t MPEGId = 1, FramesPerBlock = 1, CodecDelay = 1393;
    constexpr uint32_t PaddingOff = 2;
    TMemoryStream extra;
    // Windows expects these twelve bytes in this order. Writing them one by one avoids the padding
    // of a struct.
    extra.WriteValue<uint16_t>(MPEGId);
    extra.WriteValue<uint32_t>(PaddingOff);
    for (const uint16_t field : {uint16_t(FrameLength), FramesPerBlock, CodecDelay}) extra.WriteValue<uint16_t>(field);
    return {TWaveFormat::MPEGLayer3,
            uint16_t(Channels),
            uint32_t(SampleRate),
            uint32_t(Bitrate * 1000 / 8),
            1,
            0,
            extra.Bytes()};
}

std::optional<TMPEGHeader> ScanMPEGFrames(TByteView data) {
    for (; data.size() >= HeaderSize; data = data.subspan(1)) {
        const auto first = TMPEGHeader::Decode(data);
        const auto second = first ? TMPEGHeader::Decode(From(data, first->FrameLength)) : std::nullopt;
        // For the third frame the sync bits are enough. With frames of 417 bytes they must stand
        // at 834, so shorter data finds nothing here.
        if (second && StartsWithSync(From(data, first->FrameLength + second->FrameLength))) return first;
    }
    return {};
}

std::optional<TMPEGHeader> ScanMPEGData(TByteView data) {
    for (TByteView rest = data; rest.size() >= HeaderSize;) {
        auto header = TMPEGHeader::Decode(rest);
        // The signed size lets the difference go below zero. A frame without a checksum may run
        // over the end by one byte.
        if (!header || std::ssize(rest) - header->FrameLength + (header->HasCRC ? 0 : 2) <= 0) {
            rest = rest.subspan(header ? HeaderSize : 1);
            continue;
        }
        // The frame must leave more than four bytes behind it: one of 417 needs at least 422.
        // Otherwise the search ends with nothing.
        if (header->FrameLength + HeaderSize >= rest.size()) break;
        // The average needs the size of all the data, not of the rest.
        AverageOverFile(*header, rest, data.size());
        return header;
    }
    return {};
}

} // namespace kestrin
