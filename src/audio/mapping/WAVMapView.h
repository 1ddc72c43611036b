#pragma once

#include "audio/mapping/FileMapping.h"

namespace kestrin {

class TWAVSample;

/// A window onto a sample's frames that moves as it is asked for them. Each reader keeps one of its own. For a sample
/// in memory it maps nothing and never changes.
class TWAVMapView {
public:
    /// Frame `start`, readable up to frame `end` until the next call; null when the frames cannot be mapped. The range
    /// is clamped into the sample first.
    const uint8_t* Map(const TWAVSample& sample, int start, int end);
    void Unmap() { *this = {}; }
    bool IsMapped() const { return bool(FWindow); }

private:
    std::shared_ptr<const TFileMapping> FMapping;
    TMappedBytes FWindow;
    int64_t FOffset = 0;
};

} // namespace kestrin
