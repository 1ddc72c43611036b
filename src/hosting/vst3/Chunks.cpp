/*
 * Writes and reads chunks that carry their length in front. ReadChunkHeader fills a TChunk with
 * absolute stream positions, and ReadChunkData and SkipChunk seek by them, so a TChunk is only
 * good for the stream it came from.
 */
#include "hosting/vst3/Chunks.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

namespace {

constexpr int64_t ChunkHeaderSize = 12;
// Caps one stream call at 2 GiB less a byte; longer data goes in several pieces.
constexpr int64_t LargestPiece = 0x7FFFFFFF;

bool ReadHeader(TStream& stream, int32_t& id, int64_t& size) {
    uint8_t header[ChunkHeaderSize];
    if (stream.Read(header, sizeof header) != sizeof header) return false;
    std::memcpy(&id, header, 4);
    // The size sits at offset 4, which is not aligned for an int64_t, hence the memcpy.
    std::memcpy(&size, header + 4, 8);
    return size >= 0 && size <= stream.Remaining();
}

} // namespace

int64_t WriteChunk(TStream& stream, int32_t id, int64_t size, const void* data) {
    const int64_t position = stream.Position();
    stream.WriteValue<int32_t>(id);
    stream.WriteValue<int64_t>(size);
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int64_t done = 0; done < size;) {
        const int64_t piece = std::min(size - done, LargestPiece);
        stream.WriteBuffer(bytes + done, static_cast<size_t>(piece));
        done += piece;
    }
    return position;
}

bool ReadChunkHeader(TStream& stream, TChunk& chunk) {
    chunk = {};
    if (!ReadHeader(stream, chunk.OuterId, chunk.OuterSize)) return false;
    chunk.OuterDataPosition = stream.Position();
    chunk.Id = chunk.OuterId;
    chunk.Size = chunk.OuterSize;
    chunk.DataPosition = chunk.OuterDataPosition;
    if (chunk.Id != 0) return true;
    if (chunk.OuterSize < ChunkHeaderSize || !ReadHeader(stream, chunk.Id, chunk.Size)) return false;
    chunk.DataPosition = stream.Position();
    // The inner header counts too: an envelope of 32 bytes holds an inner chunk of at most 20, as
    // 12 + 20 = 32.
    return chunk.DataPosition + chunk.Size <= chunk.OuterDataPosition + chunk.OuterSize;
}

int64_t ReadChunkData(TStream& stream, int64_t max, void* buffer, const TChunk& chunk, bool zeroFill) {
    if (chunk.Id == 0) return 0;
    if (zeroFill && max > 0) std::memset(buffer, 0, static_cast<size_t>(max));
    const int64_t wanted = std::min(max, chunk.Size);
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (int64_t done = 0; done < wanted;) {
        const int64_t piece = std::min(wanted - done, LargestPiece);
        const size_t read = stream.Read(bytes + done, static_cast<size_t>(piece));
        if (read == 0) break;
        done += static_cast<int64_t>(read);
    }
    // Seeks by the size in the header, not by what was read, so a small `max` still ends at the
    // chunk's end.
    stream.SetPosition(chunk.DataPosition + chunk.Size);
    return wanted;
}

void SkipChunk(TStream& stream, const TChunk& chunk) {
    stream.SetPosition(chunk.OuterDataPosition + chunk.OuterSize);
}

} // namespace kestrin
