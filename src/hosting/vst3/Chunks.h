#pragma once

// A minimal chunked container: each chunk is a 12-byte header {Int32 id; Int64 size} and its bytes. A header with id
// 0 is an envelope around the next one.

#include "base/Stream.h"

#include <cstdint>

namespace kestrin {

struct TChunk {
    int32_t Id = 0;
    int64_t Size = 0;
    int64_t DataPosition = 0;
    /// The envelope's, or the same as the chunk's when there is none.
    int32_t OuterId = 0;
    int64_t OuterSize = 0;
    int64_t OuterDataPosition = 0;
};

/// Writes a header and the bytes; answers the position of the header.
int64_t WriteChunk(TStream& stream, int32_t id, int64_t size, const void* data);

/// Reads the next header. False when it is cut short or claims more bytes than the stream holds after it, or when an
/// envelope's chunk does not fit inside the envelope; the position is then undefined.
bool ReadChunkHeader(TStream& stream, TChunk& chunk);

/// Reads at most `max` bytes of the chunk, zeroing the rest of the buffer first with `zeroFill`, and moves past the
/// chunk. Answers the bytes read.
int64_t ReadChunkData(TStream& stream, int64_t max, void* buffer, const TChunk& chunk, bool zeroFill);

/// Moves past the chunk and its envelope.
void SkipChunk(TStream& stream, const TChunk& chunk);

} // namespace kestrin
