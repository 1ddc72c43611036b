#include "LoadedSample.h"
#include "audio/formats/CodecFiles.h"

#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrin;
    MaxDecodeSeconds = 1; // A few bytes can honestly stand for hours of silence.

    // The library wants a name, so the bytes go into a file that lives in memory.
    static const int file = memfd_create("input", 0);
    if (ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != ssize_t(size)) std::abort();
    return TryLoader([](TWAVSample& sample) { return LoadCodecFile(sample, u"/proc/self/fd/" + IntToStr(file)); });
}
