#pragma once

// One end of the bridge: it owns the shares, pools the message buffers, sends requests and waits for their replies, and
// runs the threads that read the pipes and hand each incoming message to the right thread of this process. The same
// class serves both ends; the end made without a name is the host end, which makes the name.
//
// A request from the other end may arrive while a thread of ours is itself waiting for a reply (the plug-in asks the
// host something while the host waits for the plug-in). Such nested requests are handled by the waiting thread
// itself, so neither end dead-locks: a waiting thread wakes every 300 ms, and whenever something for it arrives, and
// handles what is addressed to it before it looks for its reply.
//
// Threads: each message share has a reader thread, share 0 a processing thread, and the ping share's reader watches the
// other process. Messages for the main thread run on the main thread only: through the bridge's window, or while the
// main thread itself waits. Every thread catches what is thrown in it and reports it.

#include "base/Delegate.h"
#include "hosting/bridge/BridgeProtocol.h"
#include "hosting/bridge/BridgeShares.h"
#include "hosting/bridge/BridgeWindow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrin {

class TBridge;

/// A point in time after a number of milliseconds; -1 never comes.
class TDeadline {
public:
    explicit TDeadline(int timeout)
        : FEndless(timeout < 0),
          FAt(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeout, 0))) {}
    bool Passed() const { return !FEndless && std::chrono::steady_clock::now() >= FAt; }
    /// What is left, for a wait; -1 without a limit.
    int Left() const {
        if (FEndless) return -1;
        // Rounded up, so that a wait of what is left ends at the deadline, not just before it.
        const auto rest = std::chrono::ceil<std::chrono::milliseconds>(FAt - std::chrono::steady_clock::now());
        return static_cast<int>(std::clamp<int64_t>(rest.count(), 0, INT32_MAX));
    }
    std::chrono::milliseconds Rest() const {
        return FEndless ? std::chrono::milliseconds::max() : std::chrono::milliseconds(Left());
    }

private:
    bool FEndless;
    std::chrono::steady_clock::time_point FAt;
};

/// Why a bridge disconnected.
enum TDisconnectReason : int32_t {
    drPeerEnded = 0,     ///< The other process has ended, or the ping share's reader found it so.
    drPeerClosed = 1,    ///< The other end sent 0x102.
    drDestroyed = 2,     ///< This end is being destroyed.
    drHandlerFailed = 3, ///< A message handler threw.
};

/// The messages of the bridge's window.
enum TBridgeWindowMessage : uint32_t {
    PM_ProcessMessages = 0x401, ///< Run the main thread's queue.
    PM_PeerEnded = 0x402,       ///< Disconnect with reason 0.
    PM_Posted = 0x403,          ///< Hand the owner what `PostToOwner` holds for it.
    PM_Disconnected = 0x404,    ///< Tell the owner of a disconnection that happened on another thread.
};

/// One thread that receives messages or waits for replies.
struct TWaitingThreadInfo {
    std::thread::id Thread;
    std::mutex QueueLock;
    std::vector<TBridgeMessage*> Queue;       // Incoming, in arrival order; each holds a reference.
    std::vector<TBridgeMessage*> Outstanding; // Our synchronous requests; guarded by the bridge lock.
    std::vector<int32_t> Answered;            // Their wait ids once answered; guarded by the bridge lock.
    TEvent Signal;
    bool HasWaiting = false;

    void Enqueue(TBridgeMessage& message);
    /// The next message with its reference, which the caller releases.
    TBridgeMessage* Dequeue();
    void ReleaseQueue();
};

class TBridge {
public:
    struct TEvents {
        TDelegate<void(TBridge& sender, int32_t share, TBridgeMessage& message)> OnMessage;
        TDelegate<void(TBridge& sender)> OnConnected;
        TDelegate<void(TBridge& sender, TStringView text, bool flag1, bool flag2, bool flag3)> OnReport;
        TDelegate<void(TBridge& sender, int32_t reason)> OnDisconnected;
        TDelegate<void(TBridge& sender, uintptr_t wParam, intptr_t lParam)> OnPostedMessage;
        TDelegate<void(TBridge& sender, int32_t share)> OnShareChanged;
        /// A call got no answer within its time-out though the other process lives; the bridge disconnects next.
        TDelegate<void(TBridge& sender)> OnHung;
    };

    /// On the thread that is the bridge's main thread unless `mainThread` names another. An empty name makes the host
    /// end with a new name. The bridge has shares 0 to 2, share 0 carrying `payloadSize` bytes after each header.
    TBridge(TStringView name, int64_t payloadSize, std::thread::id mainThread = {});
    virtual ~TBridge();
    TBridge(const TBridge&) = delete;
    TBridge& operator=(const TBridge&) = delete;

    TEvents Events;

    const TString& Name() const { return FName; }
    bool IsClient() const { return FIsClient; }
    bool Connected() const { return FConnected; }
    bool Disconnected() const { return FDisconnected; }
    void SetClosing(bool closing) { FClosing = closing; }
    /// The other end's process, watched while connected (and by the client also before). Not owned.
    void SetPeerProcess(void* process) { FPeerProcess = process; }
    int32_t LastPing() const { return FLastPing; }

    /// Opens every share; the client then asks to connect.
    virtual void Connect();
    /// The owner's thread, after starting the other end: waits up to `timeout` ms for the connection.
    void WaitForConnection(int timeout);

    /// A message of share 0 (or another message share) to fill, with its header cleared; null when there is none.
    TBridgeMessage* AcquireMessage(int32_t share = bridge::shMessages);
    /// Sends the message; a synchronous one returns once its reply stands in it, or False when none will come. False
    /// too when the message could not be written: the other end is gone, or did not take it within `timeout` ms (-1:
    /// no limit), or did not answer it within as long again. Before the connection only 0x100 is written. Any thread.
    bool Send(int32_t share, TBridgeMessage& message, bool releaseAfter, int timeout = -1);

    /// Resizes a data share at both ends, keeping its first bytes when asked. Any thread but the reader's.
    /// A view of the share is replaced only once no thread of this end holds one: a thread that holds a view must not
    /// resize that share. A share that cannot be mapped again ends the connection.
    bool ResizeShare(int32_t share, int64_t size, bool keepData);
    bool EnsureShareSize(int32_t share, int64_t size, bool keepData);
    int64_t ShareSize(int32_t share);
    /// The memory of a data share with its real size, kept mapped while the view lives; empty while closed.
    TShareView ShareMemory(int32_t share);
    /// How long a synchronous call of this end waits for the other end, in milliseconds (-1: no limit). A call that
    /// takes longer fails, and `OnHung` tells the owner.
    void SetCallTimeout(int milliseconds) { FCallTimeout = milliseconds; }
    int CallTimeout() const { return FCallTimeout; }
    /// How long the host end waits for a ping before the other end counts as ended, in milliseconds (-1: for ever).
    void SetPingLimit(int milliseconds) { FPingLimit = milliseconds; }
    int32_t ShareCount() const { return static_cast<int32_t>(FShares.size()); }

    /// Posts to the owner, who receives it on the main thread. However often the same `wParam` comes before the main
    /// thread gets to it, the owner hears of it once, with the newest `lParam`: one message waits for all of them.
    void PostToOwner(uintptr_t wParam, intptr_t lParam);
    /// The main thread, where no system loop runs: delivers what was posted to the bridge's window.
    int PumpPosted() { return FWindow->Pump(); }

    void Disconnect(int32_t reason);

protected:
    /// A call got no answer in time though the other end lives: the owner hears of it, and the bridge disconnects.
    void PeerHung();
    /// Whether the other end's process has ended.
    bool PeerDead() const;
    /// After a call that failed: a peer found dead disconnects at once, so that the caller and whoever asks next see
    /// it gone, rather than only once the main thread has heard of it.
    void CheckPeerAfterFailure();
    virtual void DoMessage(int32_t share, TBridgeMessage& message);
    virtual void DoConnected();
    virtual void DoDisconnected(int32_t reason);
    virtual void DoPostedMessage(uintptr_t wParam, intptr_t lParam);
    virtual void DoShareChanged(int32_t share);
    virtual void AbortAll();
    virtual void Report(TStringView text, bool flag1, bool flag2, bool flag3);
    /// The processing share's handler failed; from then on its requests are only acknowledged.
    virtual void ProcessFailed() {}

    /// Disconnects and stops every thread; the first call does it. A subclass calls it from its destructor, so that no
    /// thread of the bridge reaches the subclass's members once they are gone.
    void Shutdown();
    /// Adds shares from a table, in id order, each through its kind.
    void AddShares(std::span<const bridge::TShareEntry> entries);
    TBridgeShare& Share(int32_t id) { return *FShares[static_cast<size_t>(id)]; }
    const TBridgeShare& Share(int32_t id) const { return *FShares[static_cast<size_t>(id)]; }
    std::mutex& Lock() { return FLock; }

private:
    friend class TBridgeMessageShare;
    friend class TBridgeReaderThread;
    friend class TBridgeProcessingThread;
    friend class TBridgePingThread;
    friend class TBridgeWrapperProcessThread;

    void Dispatch(int32_t share, TBridgeMessage& message);
    void AnswerResize(int32_t share, TBridgeMessage& message);
    void ShareLost(int32_t share);
    std::vector<bridge::TShareEntry> ShareEntries() const;
    TWaitingThreadInfo& FindWaitingInfo(const TBridgeMessage& message, std::thread::id key);
    TWaitingThreadInfo& WaitingInfoOf(std::thread::id thread); // Under the lock.
    void ProcessMessagesInThread(TWaitingThreadInfo& record, int32_t share);
    bool WaitReply(int32_t share, TWaitingThreadInfo& record, TBridgeMessage& message, const TDeadline& deadline);
    void RingBroken(int32_t share);
    void RunInOwnerThread();
    void HandleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void DeliverPosted();
    void Delivered(TWaitingThreadInfo& record, int32_t share);
    int32_t NextCallId();
    void SendControl(int32_t id, int timeout = -1);
    /// Tells the other end that we disconnect, without waiting and whatever our state.
    void WriteDisconnect();
    bool OnMainThread() const { return std::this_thread::get_id() == FMainThreadId; }

    TString FName;
    std::atomic<bool> FConnected = false, FDisconnected = false, FClosing = false, FShutDown = false;
    const bool FIsClient;
    std::atomic<int32_t> FLastPing = 0;
    std::map<std::thread::id, std::unique_ptr<TWaitingThreadInfo>> FWaiting;
    std::mutex FLock;
    std::thread::id FMainThreadId;
    std::atomic<int32_t*> FCallCounter = nullptr;
    std::unique_ptr<TBridgeWindow> FWindow;
    /// What `PostToOwner` holds for the main thread, in the order of first arrival. Not empty while its message waits.
    std::vector<std::pair<uintptr_t, intptr_t>> FPosted;
    std::mutex FPostedLock;
    TEvent FMainDone{true};
    std::atomic<void*> FPeerProcess = nullptr;
    std::vector<std::unique_ptr<TBridgeShare>> FShares;
    std::atomic<int> FCallTimeout = -1, FPingLimit = 10000;
};

} // namespace kestrin
