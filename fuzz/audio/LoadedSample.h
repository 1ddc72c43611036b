#pragma once

#include "audio/formats/FileResults.h"
#include "audio/formats/wav/WAVWriter.h"
#include "support/Base.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrin::StartUpStagedBase();
    return 0;
}

namespace kestrin {

/// Runs a loader. What it accepts must be a sound sample, which can be drawn and saved.
inline int TryLoader(auto load) {
    TWAVSample sample;
    sample.SetReadTransients(true);
    if (load(sample) != FileOK) return 0;

    bool sound = sample.SampleRate() >= 1 && std::isfinite(sample.Tempo()) &&
                 (!sample.HasLoop() || sample.Loop().End < sample.Length());
    for (const TWAVRegion& region : sample.Regions())
        sound &= sample.IsValidPos(region.Start) && (region.IsMarker() || sample.IsValidPos(region.End));
    if (!sound) std::abort();

    sample.GetMipMap(256, MergedChannels);
    TMemoryStream file;
    WriteWAVToStream(sample, file, 0, 1000);
    return 0;
}

} // namespace kestrin
