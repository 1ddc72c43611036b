// The frame scans and the tags. The decoder is the system's, and not part of this build.

#include "audio/formats/mp3/ID3v1.h"
#include "audio/formats/mp3/ID3v2.h"
#include "audio/formats/mp3/MPEGFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrin;
    const TByteView file(data, size), audio = WithoutID3v2(file);
    for (const auto& header : {ScanMPEGFrames(audio), ScanMPEGData(audio)})
        if (header) header->WaveFormat();

    TID3v2 tag;
    tag.ReadFromMemory(file);
    tag.ToBytes();
    TID3Tag().ReadFromMemory(file);
    return 0;
}
