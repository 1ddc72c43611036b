/*
 * Applies the input bytes as a slice grid to a sample of length 2000, which TryLoader then checks.
 */
#include "LoadedSample.h"
#include "audio/formats/SliceGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrin;
    return TryLoader([&](TWAVSample& sample) {
        sample.SetLength(2000);
        ApplyGrid(sample, {data, size}, 1);
        return FileOK;
    });
}
