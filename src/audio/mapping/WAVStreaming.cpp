/*
 * Brings the pages of mapped samples into memory ahead of their play positions. Streams register
 * with one shared thread, which the first of them starts and the last one stops. The thread asks
 * the streams for work, maps and touches one step for the first that has any, and sleeps when none
 * has. InstanceLock guards the thread's life and FLock its list of streams; where both are taken,
 * InstanceLock comes first.
 */
#include "audio/mapping/WAVStreaming.h"

#include "audio/Platform.h"
#include "audio/WAVSample.h"
#include "base/Threads.h"

namespace kestrin {

class TWAVStreamingThread {
public:
    static void Register(TWAVStreaming& stream) {
        const std::scoped_lock lock(InstanceLock);
        std::unique_ptr<TWAVStreamingThread> fresh(Instance ? nullptr : new TWAVStreamingThread);
        (fresh ? *fresh : *Instance).Add(stream);
        // Published after Add has succeeded: if Add throws, `fresh` ends the new thread again and
        // Instance stays null.
        if (fresh) Instance = fresh.release();
    }

    /// Returns once the thread can no longer touch the stream.
    static void Unregister(TWAVStreaming& stream) {
        const std::scoped_lock lock(InstanceLock);
        // The delete joins the thread while InstanceLock is held. That cannot deadlock, because
        // the thread's own loop takes FLock and not InstanceLock.
        if (Instance->Remove(stream) == 0) delete std::exchange(Instance, nullptr);
    }

    // Without a stop callback: one that is ending while the stop runs it can wait for ever, with the runtime that the
    // Windows build links.
    ~TWAVStreamingThread() {
        FThread.request_stop();
        FWake.Set();
        FThread.join();
    }

    static bool IsRunning() {
        const std::scoped_lock lock(InstanceLock);
        return Instance != nullptr;
    }

private:
    void Add(TWAVStreaming& stream) {
        const std::scoped_lock lock(FLock);
        FStreams.push_back(&stream);
        FWake.Set();
    }

    size_t Remove(TWAVStreaming& stream) {
        const std::scoped_lock lock(FLock);
        std::erase(FStreams, &stream);
        return FStreams.size();
    }

    /// One step for one stream, the newest first.
    bool Pass() {
        // Held for the whole step, so that Remove waits for a step in progress and the stream can
        // be destroyed afterwards.
        const std::scoped_lock lock(FLock);
        return std::any_of(FStreams.rbegin(), FStreams.rend(), [](TWAVStreaming* s) { return s->ReadAhead(); });
    }

    void Run(std::stop_token stop) {
        LowerThreadPriority();
        // SetReadPos does not set FWake, so the timed wait is what notices that a player has moved
        // on.
        while (!stop.stop_requested())
            if (!Pass()) FWake.WaitFor(std::chrono::milliseconds(100));
    }

    static inline constinit TStaticLock InstanceLock;
    static inline constinit TWAVStreamingThread* Instance = nullptr;

    std::vector<TWAVStreaming*> FStreams;
    TMutex FLock;
    TEvent FWake;
    // Declared last, since the thread starts at once and uses the list, the lock and the event
    // above.
    std::jthread FThread = StartThread([this](std::stop_token stop) { Run(stop); });
};

namespace {

constexpr double WindowMs = 10000, StepMs = 300;

void TouchPages(TByteView bytes) {
    constexpr size_t PageSize = 4096;
    for (size_t i = 0; i < bytes.size(); i += PageSize) {
        // The volatile read keeps the compiler from dropping a load whose value nobody uses.
        [[maybe_unused]] const uint8_t touched = static_cast<const volatile uint8_t&>(bytes[i]);
    }
}

} // namespace

TWAVStreaming::TWAVStreaming(const TWAVSample& sample)
    : FMapping(sample.Mapping()), FDataOffset(sample.MapDataOffset()), FLength(sample.Length()),
      FFrameShift(sample.FrameShift()), FWindow(Clamp(Round(sample.MsToFrames(WindowMs)), 1 << 10, 1 << 20)),
      FStepBytes(std::max(DownToGranularity(int64_t{Round(sample.MsToFrames(StepMs))} << FFrameShift),
                          TFileMapping::Granularity())) {
    // The thread may call ReadAhead from here on, so the members must be complete by now.
    TWAVStreamingThread::Register(*this);
}

TWAVStreaming::~TWAVStreaming() {
    TWAVStreamingThread::Unregister(*this);
}

bool TWAVStreaming::IsThreadRunning() {
    return TWAVStreamingThread::IsRunning();
}

bool TWAVStreaming::ReadAhead() {
    if (!FMapping || FLength == 0) return false;
    const auto offsetOf = [&](int64_t frame) { return FDataOffset + (ClampInt64(frame, 0, FLength) << FFrameShift); };
    const int64_t position = FReadPos.load(std::memory_order_relaxed), touched = FTouchedOffset;
    const int64_t windowEnd = UpToGranularity(offsetOf(position + FWindow));

    // Walk on from the last step, unless the player has jumped back before it.
    int64_t offset = DownToGranularity(offsetOf(position));
    // With steps of 65536 and the last one at 131072, the next is 196608. At the window's end the
    // offset stays equal to the last one, which the next line takes as nothing left to do.
    if (touched >= 0 && windowEnd >= touched) offset = std::min(std::max(offset, touched + FStepBytes), windowEnd);
    if (offset == touched) return false;

    FView = FMapping->Map(offset, std::min(FStepBytes, offsetOf(FLength) - offset));
    TouchPages(FView.Bytes());
    // Recorded even if the mapping failed, so that the next call goes on from here instead of
    // trying the same step again.
    FTouchedOffset = offset;
    return bool(FView);
}

} // namespace kestrin
