#pragma once

// The shares of a bridge: message shares with their pipes, pooled messages and threads, and data shares, which are
// one named mapping each. A share's id is its place in the bridge's list.

#include "base/LFFIFO.h"
#include "base/Threads.h"
#include "hosting/bridge/BridgeProtocol.h"
#include "hosting/bridge/Pipes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace kestrin {

class TBridge;
class TBridgeMessageShare;
struct TWaitingThreadInfo;

/// One message: exactly its share's message size, the header and then the payload. Counted references bring it back
/// to its share's pool.
class TBridgeMessage {
public:
    TBridgeMessage(TBridgeMessageShare& share, int64_t size) : FBytes(static_cast<size_t>(size)), FShare(share) {}

    bridge::TMessageHeader& Header() { return *reinterpret_cast<bridge::TMessageHeader*>(FBytes.data()); }
    std::span<std::byte> Bytes() { return FBytes; }
    std::span<std::byte> Payload() { return std::span(FBytes).subspan(bridge::HeaderSize); }
    TString Text() { return bridge::GetText(Payload()); }
    void SetText(TStringView text) { bridge::SetText(Payload(), text); }
    /// Turns the request into its reply.
    void MakeReply() { Header() = bridge::MakeReply(Header()); }

    void AddRef() { ++FReferences; }
    void Release();
    TBridgeMessageShare& Share() { return FShare; }

private:
    friend class TBridgeMessageShare;
    std::vector<std::byte> FBytes;
    std::atomic<int32_t> FReferences = 0;
    TBridgeMessageShare& FShare;
};

/// Who is using a data share's mapping. A view enters and leaves; the mapping is replaced (closed and opened again)
/// only between a `BeginChange` that found no view left and its `EndChange`. A thread may hold several views at once,
/// also of one share, since a view never waits for a change that waits for views.
class TShareGate {
public:
    void Enter();
    void Leave();
    /// Waits until no view is held, at most until `deadline`; false, and nothing changed, when views outlived it.
    bool BeginChange(std::chrono::steady_clock::time_point deadline);
    void EndChange();

private:
    std::mutex FLock;
    std::condition_variable FIdle;
    int32_t FViews = 0;
    bool FChanging = false;
};

/// The bytes of a data share, kept mapped for as long as the view lives. Keep it in a named variable for the whole
/// use: a span taken from a temporary view is not guarded once the view is gone, so none converts from one.
class TShareView {
public:
    TShareView() = default;
    ~TShareView() { Reset(); }
    TShareView(TShareView&& other) noexcept : FGate(other.FGate), FBytes(other.FBytes) {
        other.FGate = nullptr;
        other.FBytes = {};
    }
    TShareView& operator=(TShareView&& other) noexcept;
    TShareView(const TShareView&) = delete;
    TShareView& operator=(const TShareView&) = delete;

    /// Lets the mapping go before the view's end.
    void Reset();

    std::byte* data() const { return FBytes.data(); }
    size_t size() const { return FBytes.size(); }
    bool empty() const { return FBytes.empty(); }
    std::byte& operator[](size_t index) const { return FBytes[index]; }
    std::span<std::byte> Bytes() const& { return FBytes; }
    std::span<std::byte> Bytes() const&& = delete;
    operator std::span<std::byte>() const& { return FBytes; }
    operator std::span<const std::byte>() const& { return FBytes; }
    operator std::span<std::byte>() const&& = delete;
    operator std::span<const std::byte>() const&& = delete;

private:
    friend class TBridgeShare;
    /// Takes over a gate that the caller has entered.
    TShareView(TShareGate& gate, std::span<std::byte> bytes) : FGate(&gate), FBytes(bytes) {}

    TShareGate* FGate = nullptr;
    std::span<std::byte> FBytes;
};

class TBridgeShare {
public:
    TBridgeShare(TBridge& bridge, bool isClient, const bridge::TShareEntry& entry)
        : FIsClient(isClient), FBridge(bridge), FId(entry.Id), FEntry(entry) {}
    virtual ~TBridgeShare() = default;

    virtual bool Open() {
        FActive = true;
        return true;
    }
    virtual void Close() { FActive = false; }
    virtual void Wake() {}
    virtual bool IsValid() { return true; }
    virtual TBridgeMessage* AcquireMessage() { return nullptr; }
    virtual void ReleaseMessage(TBridgeMessage&) {}
    virtual void Abort() {}
    virtual bool CanResize() const { return false; }
    virtual void Resize(int64_t size) {
        if (CanResize()) FEntry.Size = size;
    }
    /// A data share's memory as mapped; empty for others and while closed. Only under the gate: see `View`.
    virtual std::span<std::byte> Memory() const { return {}; }
    /// The memory, kept mapped while the view lives.
    TShareView View() {
        FGate.Enter();
        return TShareView(FGate, Memory());
    }
    TShareGate& Gate() { return FGate; }
    std::timed_mutex& ResizeLock() { return FResizeLock; }

    int32_t Id() const { return FId; }
    int64_t Size() const { return FEntry.Size; }
    const bridge::TShareEntry& Entry() const { return FEntry; }
    bool Active() const { return FActive; }

protected:
    const bool FIsClient;
    std::atomic<bool> FActive = false;
    TBridge& FBridge;
    const int32_t FId;
    bridge::TShareEntry FEntry;
    TShareGate FGate;
    std::timed_mutex FResizeLock;
};

/// A thread of a message share: `Run` until asked to stop.
class TBridgeShareThread {
public:
    explicit TBridgeShareThread(TBridgeMessageShare& share) : FShare(share) {}
    virtual ~TBridgeShareThread() = default;
    void Start();
    /// Asks the thread to end, wakes it and waits for it.
    virtual void Stop();
    std::thread::id Id() const { return FId; }

protected:
    virtual void Run(std::stop_token stop) = 0;
    TBridgeMessageShare& FShare;
    std::jthread FThread;
    std::atomic<std::thread::id> FId;
    TEvent FStarted;
};

class TBridgeMessageShare : public TBridgeShare {
public:
    using TBridgeShare::TBridgeShare;
    ~TBridgeMessageShare() override;

    bool Open() override;
    void Close() override;
    void Wake() override;
    bool IsValid() override;
    TBridgeMessage* AcquireMessage() override;
    void ReleaseMessage(TBridgeMessage& message) override;
    void Abort() override;

    /// Fills the pool with `count` messages (0: the share's count) before a thread's work.
    void Preallocate(int32_t count);
    void FreePool();

    TInterProcessPipe& Reader() { return *FReader; }
    TInterProcessPipe& Writer() { return *FWriter; }
    TBridge& Bridge() { return FBridge; }
    /// The thread that runs this share's queue; the default id when there is none.
    std::thread::id ProcessingThreadId() const;
    /// Hands a record with new messages to the processing thread.
    void QueueJob(TWaitingThreadInfo& record);

protected:
    virtual std::unique_ptr<TInterProcessPipe> CreateReader() { return std::make_unique<TMultiMessageReader>(); }
    virtual std::unique_ptr<TInterProcessPipe> CreateWriter() { return std::make_unique<TMultiMessageWriter>(); }
    virtual std::unique_ptr<TBridgeShareThread> CreateReaderThread();
    virtual std::unique_ptr<TBridgeShareThread> CreateProcessingThread();

private:
    std::vector<std::unique_ptr<TBridgeMessage>> FPool;
    std::mutex FPoolLock;
    std::unique_ptr<TBridgeShareThread> FReaderThread, FProcessingThread;
    std::unique_ptr<TInterProcessPipe> FReader, FWriter;
};

class TBridgePingShare : public TBridgeMessageShare {
public:
    using TBridgeMessageShare::TBridgeMessageShare;

protected:
    std::unique_ptr<TInterProcessPipe> CreateReader() override { return std::make_unique<TSingleMessageReader>(true); }
    std::unique_ptr<TInterProcessPipe> CreateWriter() override { return std::make_unique<TSingleMessageWriter>(); }
    std::unique_ptr<TBridgeShareThread> CreateReaderThread() override;
    std::unique_ptr<TBridgeShareThread> CreateProcessingThread() override { return nullptr; }
};

/// Share 4: the processing request, which the reader acknowledges once the block is processed.
class TBridgeWrapperProcessShare : public TBridgeMessageShare {
public:
    using TBridgeMessageShare::TBridgeMessageShare;

protected:
    std::unique_ptr<TInterProcessPipe> CreateReader() override { return std::make_unique<TSingleMessageReader>(false); }
    std::unique_ptr<TInterProcessPipe> CreateWriter() override { return std::make_unique<TSingleMessageWriter>(); }
    std::unique_ptr<TBridgeShareThread> CreateReaderThread() override;
    std::unique_ptr<TBridgeShareThread> CreateProcessingThread() override { return nullptr; }
};

class TBridgeDataShare : public TBridgeShare {
public:
    using TBridgeShare::TBridgeShare;
    bool Open() override;
    void Close() override;
    bool CanResize() const override { return true; }
    std::span<std::byte> Memory() const override { return {FMemory.Memory(), static_cast<size_t>(FMemory.Size())}; }

private:
    TSharedMemory FMemory;
};

/// Makes the share of a table entry.
std::unique_ptr<TBridgeShare> MakeShare(TBridge& bridge, bool isClient, const bridge::TShareEntry& entry);

} // namespace kestrin
