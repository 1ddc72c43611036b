/*
 * Parses the input bytes as a WAV file and lets TryLoader check the sample.
 */
#include "LoadedSample.h"
#include "audio/formats/wav/WAVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrin;
    return TryLoader([&](TWAVSample& sample) { return TParseWAV(sample).LoadFromMemory({data, size}); });
}
