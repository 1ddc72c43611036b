#pragma once

#include "audio/mapping/FileMapping.h"

#include <atomic>

namespace kestrin {

class TWAVSample;

/// Keeps a player from waiting for the disk: while this object lives, a shared thread of low priority touches the
/// pages of a mapped sample that lie ahead of the play position. The thread ends with the last of them.
class TWAVStreaming {
public:
    explicit TWAVStreaming(const TWAVSample& sample);
    TWAVStreaming(const TWAVStreaming&) = delete;
    TWAVStreaming& operator=(const TWAVStreaming&) = delete;
    ~TWAVStreaming();

    /// Any thread; it takes no lock.
    void SetReadPos(int frame) { FReadPos.store(frame, std::memory_order_relaxed); }

    /// The frames that are kept ahead.
    int Window() const { return FWindow; }

    /// The file offset of the step last touched; negative before the first.
    int64_t TouchedOffset() const { return FTouchedOffset; }

    static bool IsThreadRunning();

private:
    friend class TWAVStreamingThread;

    /// Touches the next step of the window. False when there is none left.
    bool ReadAhead();

    // The thread works on these copies and never sees the sample.
    const std::shared_ptr<const TFileMapping> FMapping;
    const int64_t FDataOffset;
    const int FLength, FFrameShift, FWindow;
    const int64_t FStepBytes;

    std::atomic<int> FReadPos = 0;
    std::atomic<int64_t> FTouchedOffset = -1;
    TMappedBytes FView;
};

} // namespace kestrin
