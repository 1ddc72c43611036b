#include "LoadedSample.h"
#include "audio/formats/wavpack/WavPackFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrin;
    MaxDecodeSeconds = 1; // A few bytes can honestly stand for hours of silence.
    TViewStream stream({data, size});
    return TryLoader(
        [&](TWAVSample& sample) { return GuardedOr(-1, [&] { return DecodeWavPackStream(sample, stream); }); });
}
