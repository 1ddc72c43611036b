/*
 * Builds, parses and serialises the format record of a WAV file. Reading and writing share one
 * packed 18-byte struct, copied as raw bytes, so its field order and packing are the record's
 * layout. Whatever follows those fields travels untouched in `Extra`, and is looked into only when
 * an extensible record is asked for its encoding.
 */
#include "audio/WaveFormat.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kestrin {

namespace {

#pragma pack(push, 1)
struct TCommonFields {
    uint16_t Tag, Channels;
    uint32_t SampleRate, BytesPerSecond;
    uint16_t BlockAlign, BitsPerSample, ExtraSize;
};
#pragma pack(pop)
static_assert(sizeof(TCommonFields) == 18);

/// A sub-format is a tag followed by these bytes. It comes after the valid bits and the channel mask.
constexpr std::array<uint8_t, 14> SubFormatTail{0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
constexpr size_t SubFormatOffset = 6;

} // namespace

TWaveFormat TWaveFormat::Linear(uint16_t tag, int channels, int rate, int bits) {
    const auto blockAlign = uint16_t(channels * bits / 8);
    return {tag, uint16_t(channels), uint32_t(rate), uint32_t(rate) * blockAlign, blockAlign, uint16_t(bits)};
}

TWaveFormat TWaveFormat::FromBytes(TByteView record) {
    TCommonFields f{};
    // A 16-byte record ends before the size field, which stays 0, so there are no extra bytes. A
    // declared size beyond the record's end is cut to what is there.
    const size_t common = std::min(record.size(), sizeof f);
    std::copy_n(record.data(), common, reinterpret_cast<uint8_t*>(&f));
    const TByteView extra = record.subspan(common, std::min(size_t{f.ExtraSize}, record.size() - common));
    return {f.Tag,
            f.Channels,
            f.SampleRate,
            f.BytesPerSecond,
            f.BlockAlign,
            f.BitsPerSample,
            TBytes(extra.begin(), extra.end())};
}

TBytes TWaveFormat::ToBytes() const {
    const TCommonFields fields{
        Tag, Channels, SampleRate, BytesPerSecond, BlockAlign, BitsPerSample, uint16_t(Extra.size())};
    TBytes record(sizeof fields + Extra.size());
    std::memcpy(record.data(), &fields, sizeof fields);
    std::ranges::copy(Extra, record.begin() + sizeof fields);
    return record;
}

uint16_t TWaveFormat::Encoding() const {
    // The sub-format needs 6 + 2 + 14 = 22 extra bytes; with fewer, the plain tag is the answer.
    if (Tag != Extensible || Extra.size() < SubFormatOffset + sizeof Tag + SubFormatTail.size()) return Tag;
    const uint8_t* const subFormat = &Extra[SubFormatOffset];
    const auto inner = uint16_t(subFormat[0] | subFormat[1] << 8);
    const bool standard = std::equal(SubFormatTail.begin(), SubFormatTail.end(), subFormat + sizeof Tag);
    return standard && (inner == PCM || inner == IEEEFloat) ? inner : Tag;
}

} // namespace kestrin
