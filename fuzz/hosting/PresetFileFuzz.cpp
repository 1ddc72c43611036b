#include "hosting/vst3/PresetFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrin;
    using namespace kestrin::vst3;
    TViewStream stream({data, size});
    TVSTPresetFile file(stream);
    if (!file.Read()) return 0;
    // Every chunk that the list names must lie inside the file, so reading each whole never leaves it.
    for (const TVSTPresetFile::TEntry& entry : file.Entries()) {
        TRef<TBStream> window = TBStream::Window(stream, entry.Offset, entry.Size);
        uint8_t buffer[4096];
        int32_t read = 0;
        for (int64_t left = entry.Size; left > 0; left -= read) {
            if (window->read(buffer, sizeof buffer, &read) != kResultOk || read <= 0) __builtin_trap();
        }
    }
    return 0;
}
