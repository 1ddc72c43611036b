#include "hosting/vst3/Chunks.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrin;
    TViewStream stream({data, size});
    // As a state is read: chunk after chunk until the end, each one's bytes taken whole.
    for (TChunk chunk; stream.Position() < stream.Size();) {
        if (!ReadChunkHeader(stream, chunk)) break;
        std::vector<uint8_t> bytes(static_cast<size_t>(chunk.Size));
        ReadChunkData(stream, static_cast<int64_t>(bytes.size()), bytes.data(), chunk, true);
        SkipChunk(stream, chunk);
        if (stream.Position() > static_cast<int64_t>(size)) __builtin_trap();
    }
    return 0;
}
