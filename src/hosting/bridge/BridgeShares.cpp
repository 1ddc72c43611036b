#include "hosting/bridge/BridgeShares.h"

#include "base/Errors.h"
#include "hosting/bridge/Bridge.h"

#include <chrono>
#include <cstring>
#include <utility>

namespace kestrin {

using namespace bridge;

namespace {

int32_t NowInMilliseconds() {
    using namespace std::chrono;
    return static_cast<int32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

/// Milliseconds since a time of `NowInMilliseconds`, across the counter's wrap.
int64_t Since(int32_t then) {
    return static_cast<int32_t>(static_cast<uint32_t>(NowInMilliseconds()) - static_cast<uint32_t>(then));
}

} // namespace

void TShareGate::Enter() {
    std::unique_lock guard(FLock);
    FIdle.wait(guard, [&] { return !FChanging; });
    ++FViews;
}

void TShareGate::Leave() {
    std::lock_guard guard(FLock);
    if (--FViews == 0) FIdle.notify_all();
}

bool TShareGate::BeginChange(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock guard(FLock);
    if (!FIdle.wait_until(guard, deadline, [&] { return FViews == 0 && !FChanging; })) return false;
    FChanging = true;
    return true;
}

void TShareGate::EndChange() {
    std::lock_guard guard(FLock);
    FChanging = false;
    FIdle.notify_all();
}

TShareView& TShareView::operator=(TShareView&& other) noexcept {
    if (this != &other) {
        Reset();
        FGate = std::exchange(other.FGate, nullptr);
        FBytes = std::exchange(other.FBytes, {});
    }
    return *this;
}

void TShareView::Reset() {
    if (FGate) FGate->Leave();
    FGate = nullptr;
    FBytes = {};
}

void TBridgeMessage::Release() {
    if (--FReferences == 0) FShare.ReleaseMessage(*this);
}

void TBridgeShareThread::Start() {
    FThread = StartThread([this](std::stop_token stop) {
        FId = std::this_thread::get_id();
        Run(stop);
    });
}

void TBridgeShareThread::Stop() {
    FThread.request_stop();
    if (FThread.joinable()) FThread.join();
}

/// Reads the share's pipe and hands each message on; holds those that arrive before the connection.
class TBridgeReaderThread : public TBridgeShareThread {
public:
    using TBridgeShareThread::TBridgeShareThread;

    void Stop() override {
        FThread.request_stop();
        FShare.Reader().Abort();
        if (FThread.joinable()) FThread.join();
    }

protected:
    void Run(std::stop_token stop) override {
        std::vector<TBridgeMessage*> held;
        TBridge& bridge = FShare.Bridge();
        try {
            FShare.Preallocate(0);
            while (!stop.stop_requested()) {
                TBridgeMessage* message = FShare.AcquireMessage();
                if (!message) break;
                const std::span<std::byte> bytes = message->Bytes();
                const int64_t count = FShare.Reader().Read(bytes.data(), int64_t(bytes.size()), -1);
                if (!stop.stop_requested()) Deliver(*message, count, held);
                message->Release();
                if (count <= 0 && FShare.Reader().Broken()) {
                    bridge.RingBroken(FShare.Id());
                    break;
                }
            }
        } catch (...) {
            bridge.Report(u"EXCEPTION (TBridgeReaderThread.Execute): " + CurrentExceptionMessage(), true, true, true);
        }
        for (TBridgeMessage* message : held) message->Release();
        FShare.FreePool();
    }

private:
    void Deliver(TBridgeMessage& message, int64_t count, std::vector<TBridgeMessage*>& held) {
        TBridge& bridge = FShare.Bridge();
        if (bridge.Connected()) {
            for (TBridgeMessage* early : held) {
                bridge.Dispatch(FShare.Id(), *early);
                early->Release();
            }
            held.clear();
        }
        // What the other end sent is outside bytes: a message too short for its header is no message, and the rest of
        // a short one is not left over from the buffer's last use.
        if (count < HeaderSize) return;
        const std::span<std::byte> bytes = message.Bytes();
        std::memset(bytes.data() + count, 0, bytes.size() - static_cast<size_t>(count));
        const int32_t id = message.Header().Id;
        if (bridge.Connected() || id == miConnectRequest || id == miConnected) {
            bridge.Dispatch(FShare.Id(), message);
        } else {
            message.AddRef();
            held.push_back(&message);
        }
    }
};

/// Runs the queues of the records that the reader thread hands it.
class TBridgeProcessingThread : public TBridgeShareThread {
public:
    using TBridgeShareThread::TBridgeShareThread;

    void Queue(TWaitingThreadInfo& record) {
        if (TWaitingThreadInfo** slot = FJobs.GetWriteSlot()) {
            *slot = &record;
            FJobs.Publish();
        }
        FJob.Set();
    }

    void Stop() override {
        FThread.request_stop();
        FJob.Set();
        if (FThread.joinable()) FThread.join();
    }

    /// Waits until the thread has its record, so that nothing can be routed to a record that is missing.
    void WaitUntilStarted() { FStarted.Wait(); }

protected:
    void Run(std::stop_token stop) override {
        TBridge& bridge = FShare.Bridge();
        try {
            {
                std::lock_guard guard(bridge.FLock);
                bridge.WaitingInfoOf(std::this_thread::get_id());
            }
            FStarted.Set();
            while (!stop.stop_requested()) {
                FJob.Wait();
                while (TWaitingThreadInfo** job = FJobs.Consume()) {
                    if (stop.stop_requested()) break;
                    TWaitingThreadInfo& record = **job;
                    record.Signal.Set();
                    if (bridge.Connected() || !bridge.Disconnected()) {
                        if (record.Thread == bridge.FMainThreadId)
                            bridge.RunInOwnerThread();
                        else
                            bridge.ProcessMessagesInThread(record, FShare.Id());
                    }
                    record.Signal.Set();
                }
            }
        } catch (...) {
            FStarted.Set();
            bridge.Report(u"EXCEPTION (TBridgeProcessingThread.Execute): " + CurrentExceptionMessage(), true, true,
                          true);
        }
    }

private:
    TLFFIFO<TWaitingThreadInfo*> FJobs{64};
    TEvent FJob;
};

/// Reads the pings of the other end and watches its process.
class TBridgePingThread : public TBridgeReaderThread {
public:
    using TBridgeReaderThread::TBridgeReaderThread;

protected:
    void Run(std::stop_token stop) override {
        TBridge& bridge = FShare.Bridge();
        try {
            bool armed = !bridge.IsClient(), wasConnected = false;
            FShare.Preallocate(0);
            bridge.FLastPing = NowInMilliseconds();
            while (!stop.stop_requested()) {
                // The silence is counted from the connection, however long that took.
                if (bridge.Connected() && !wasConnected) bridge.FLastPing = NowInMilliseconds();
                wasConnected = bridge.Connected();
                if (bridge.Connected()) armed = true;
                TBridgeMessage* message = FShare.AcquireMessage();
                if (!message) break;
                const std::span<std::byte> bytes = message->Bytes();
                const int64_t count = FShare.Reader().Read(bytes.data(), int64_t(bytes.size()), PingReadTimeoutMs);
                message->Release();
                if (stop.stop_requested() || (armed && !bridge.Connected())) continue;
                if (count > 0) bridge.FLastPing = NowInMilliseconds();
                // A process that lives but has not pinged for that long is stuck as a whole: it counts as ended.
                const int limit = bridge.FPingLimit;
                const bool silent =
                    limit >= 0 && bridge.Connected() && !bridge.IsClient() && Since(bridge.FLastPing) > limit;
                if (silent) {
                    bridge.Report(u"The other end stopped pinging.", true, false, false);
                    if (bridge.Events.OnHung) bridge.Events.OnHung(bridge);
                }
                if (silent || bridge.PeerDead()) {
                    bridge.AbortAll();
                    bridge.FWindow->Post(PM_PeerEnded);
                    break; // Every pipe is aborted now; the disconnection follows on the main thread.
                }
            }
        } catch (...) {
            bridge.Report(u"EXCEPTION (TBridgePingThread.Execute): " + CurrentExceptionMessage(), true, true, true);
        }
        FShare.FreePool();
    }
};

/// Runs each processing request of share 4 and answers it, also after a failure, so that the sender never blocks. The
/// answer says whether the block was processed, and which block it answers: the sender's sequence number comes back.
class TBridgeWrapperProcessThread : public TBridgeReaderThread {
public:
    using TBridgeReaderThread::TBridgeReaderThread;

protected:
    void Run(std::stop_token stop) override {
        TBridge& bridge = FShare.Bridge();
        FShare.Preallocate(2);
        TBridgeMessage* message = FShare.AcquireMessage();
        bool failed = false;
        while (!stop.stop_requested()) {
            const std::span<std::byte> bytes = message->Bytes();
            if (FShare.Reader().Read(bytes.data(), int64_t(bytes.size()), -1) < HeaderSize) continue;
            TMessageHeader& header = message->Header();
            const int32_t sequence = header.WaitId;
            // The handler sets Arg1 to 1 once the block is processed; anything else is a failed block.
            header.Arg1 = 0;
            bool processed = false;
            if (!failed) try {
                    bridge.DoMessage(FShare.Id(), *message);
                    processed = header.Arg1 == 1;
                } catch (...) {
                    bridge.Report(u"EXCEPTION (TBridgeWrapperProcessThread): " + CurrentExceptionMessage(), true, false,
                                  false);
                    failed = true;
                    Guarded([&] { bridge.ProcessFailed(); });
                }
            const TMessageHeader answer{.Id = miReply, .WaitId = sequence, .Arg1 = processed ? 1 : 0};
            FShare.Reader().Answer(&answer, sizeof answer);
        }
        message->Release();
        FShare.FreePool();
    }
};

std::unique_ptr<TBridgeShareThread> TBridgeWrapperProcessShare::CreateReaderThread() {
    return std::make_unique<TBridgeWrapperProcessThread>(*this);
}

TBridgeMessageShare::~TBridgeMessageShare() {
    Close();
}

std::unique_ptr<TBridgeShareThread> TBridgeMessageShare::CreateReaderThread() {
    return std::make_unique<TBridgeReaderThread>(*this);
}

std::unique_ptr<TBridgeShareThread> TBridgeMessageShare::CreateProcessingThread() {
    return std::make_unique<TBridgeProcessingThread>(*this);
}

std::unique_ptr<TBridgeShareThread> TBridgePingShare::CreateReaderThread() {
    return std::make_unique<TBridgePingThread>(*this);
}

bool TBridgeMessageShare::Open() {
    FActive = true;
    FReader = CreateReader();
    FWriter = CreateWriter();
    FReaderThread = CreateReaderThread();
    FProcessingThread = CreateProcessingThread();
    const TEnd end = FIsClient ? TEnd::Client : TEnd::Host;
    const TString& name = FBridge.Name();
    if (!FReader->Open(PipeName(name, FId, end, true), FEntry.Size, FEntry.Count) ||
        !FWriter->Open(PipeName(name, FId, end, false), FEntry.Size, FEntry.Count))
        return false;
    if (FProcessingThread) {
        FProcessingThread->Start();
        static_cast<TBridgeProcessingThread&>(*FProcessingThread).WaitUntilStarted();
    }
    FReaderThread->Start();
    return true;
}

void TBridgeMessageShare::Close() {
    if (!FActive) return;
    if (FProcessingThread) FProcessingThread->Stop();
    if (FReaderThread) FReaderThread->Stop();
    for (auto* pipe : {FReader.get(), FWriter.get()})
        if (pipe) {
            pipe->Abort();
            pipe->Close();
        }
    FProcessingThread.reset();
    FReaderThread.reset();
    FReader.reset();
    FWriter.reset();
    FActive = false;
}

void TBridgeMessageShare::Wake() {
    if (FReader) FReader->Wake();
}

bool TBridgeMessageShare::IsValid() {
    return FReader && FWriter && FReader->IsValid() && FWriter->IsValid();
}

void TBridgeMessageShare::Abort() {
    if (FReader) FReader->Abort();
    if (FWriter) FWriter->Abort();
}

TBridgeMessage* TBridgeMessageShare::AcquireMessage() {
    TBridgeMessage* message = nullptr;
    {
        std::lock_guard guard(FPoolLock);
        for (auto& pooled : FPool)
            if (pooled->FReferences == 0) {
                message = pooled.get();
                break;
            }
        if (!message) message = FPool.emplace_back(std::make_unique<TBridgeMessage>(*this, FEntry.Size)).get();
        message->FReferences = 1;
    }
    message->Header() = {};
    return message;
}

void TBridgeMessageShare::ReleaseMessage(TBridgeMessage&) {
    // The message stays in the pool; a count of 0 marks it free.
}

void TBridgeMessageShare::Preallocate(int32_t count) {
    std::lock_guard guard(FPoolLock);
    const size_t wanted = static_cast<size_t>(count > 0 ? count : FEntry.Count);
    while (FPool.size() < wanted) FPool.push_back(std::make_unique<TBridgeMessage>(*this, FEntry.Size));
}

void TBridgeMessageShare::FreePool() {
    // Messages still referenced (held by a record of another thread) outlive their thread; the share frees them all.
}

std::thread::id TBridgeMessageShare::ProcessingThreadId() const {
    return FProcessingThread ? FProcessingThread->Id() : std::thread::id{};
}

void TBridgeMessageShare::QueueJob(TWaitingThreadInfo& record) {
    if (FProcessingThread) static_cast<TBridgeProcessingThread&>(*FProcessingThread).Queue(record);
}

bool TBridgeDataShare::Open() {
    FActive = true;
    return FMemory.Open(DataShareName(FBridge.Name(), FId), FEntry.Size);
}

void TBridgeDataShare::Close() {
    FMemory.Close();
    FActive = false;
}

std::unique_ptr<TBridgeShare> MakeShare(TBridge& bridge, bool isClient, const TShareEntry& entry) {
    switch (entry.Kind) {
    case TShareKind::Message: return std::make_unique<TBridgeMessageShare>(bridge, isClient, entry);
    case TShareKind::Ping: return std::make_unique<TBridgePingShare>(bridge, isClient, entry);
    case TShareKind::Data: return std::make_unique<TBridgeDataShare>(bridge, isClient, entry);
    case TShareKind::WrapperProcess: return std::make_unique<TBridgeWrapperProcessShare>(bridge, isClient, entry);
    }
    return nullptr;
}

} // namespace kestrin
