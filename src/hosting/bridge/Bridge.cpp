#include "hosting/bridge/Bridge.h"

#include "base/Errors.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace kestrin {

using namespace bridge;

namespace {

constexpr auto WaitStep = std::chrono::milliseconds(300), MainWaitStep = std::chrono::milliseconds(10);

// How long a resize waits for the readers of a share's old mapping to finish with it.
constexpr auto ShareChangeWait = std::chrono::milliseconds(2000);

template <class T>
bool Contains(const std::vector<T>& items, const T& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

void TWaitingThreadInfo::Enqueue(TBridgeMessage& message) {
    message.AddRef();
    std::lock_guard guard(QueueLock);
    Queue.push_back(&message);
}

TBridgeMessage* TWaitingThreadInfo::Dequeue() {
    std::lock_guard guard(QueueLock);
    if (Queue.empty()) return nullptr;
    TBridgeMessage* next = Queue.front();
    Queue.erase(Queue.begin());
    return next;
}

void TWaitingThreadInfo::ReleaseQueue() {
    std::lock_guard guard(QueueLock);
    for (TBridgeMessage* message : Queue) message->Release();
    Queue.clear();
}

TBridge::TBridge(TStringView name, int64_t payloadSize, std::thread::id mainThread)
    : FName(name.empty() ? NewBridgeName() : TString(name)), FIsClient(!name.empty()),
      FMainThreadId(mainThread == std::thread::id{} ? std::this_thread::get_id() : mainThread) {
    {
        std::lock_guard guard(FLock);
        WaitingInfoOf(FMainThreadId);
    }
    FWindow = std::make_unique<TBridgeWindow>(
        [this](uint32_t message, uintptr_t wParam, intptr_t lParam) { HandleWindowMessage(message, wParam, lParam); });
    std::array<TShareEntry, 3> shares{WrapperShares[0], WrapperShares[1], WrapperShares[2]};
    shares[0].Size = HeaderSize + payloadSize;
    AddShares(shares);
}

TBridge::~TBridge() {
    Shutdown();
    std::lock_guard guard(FLock);
    for (auto& [thread, record] : FWaiting) {
        record->ReleaseQueue();
    }
}

void TBridge::Shutdown() {
    if (FShutDown.exchange(true)) return;
    Report(u"TBridge.Destroy", true, true, true);
    FClosing = true;
    Disconnect(drDestroyed);
    FMainDone.Set();
    for (auto share = FShares.rbegin(); share != FShares.rend(); ++share) (*share)->Close();
}

void TBridge::AddShares(std::span<const TShareEntry> entries) {
    for (const TShareEntry& entry : entries) {
        TShareEntry placed = entry;
        placed.Id = static_cast<int32_t>(FShares.size());
        FShares.push_back(MakeShare(*this, FIsClient, placed));
    }
}

TWaitingThreadInfo& TBridge::WaitingInfoOf(std::thread::id thread) {
    auto& record = FWaiting[thread];
    if (!record) {
        record = std::make_unique<TWaitingThreadInfo>();
        record->Thread = thread;
    }
    return *record;
}

void TBridge::Connect() {
    for (auto& share : FShares)
        if (share && !share->Open()) Report(u"A share of the bridge could not be opened.", true, false, false);
    // Share 1 never resizes: its address stays good for the connection's life.
    const std::span<std::byte> counter = Share(shCallIds).Memory();
    if (counter.size() >= sizeof(int32_t)) {
        auto* address = reinterpret_cast<int32_t*>(counter.data());
        std::atomic_ref<int32_t>(*address).store(0);
        FCallCounter = address;
    }
    if (FIsClient) SendControl(miConnectRequest);
}

void TBridge::WriteDisconnect() {
    auto* messages = dynamic_cast<TBridgeMessageShare*>(&Share(shMessages));
    TBridgeMessage* message = AcquireMessage();
    if (!messages || !message) return;
    message->Header().Id = miDisconnect;
    message->Header().Flags = MessageFlags(miDisconnect);
    const std::span<std::byte> bytes = message->Bytes();
    if (messages->Active()) messages->Writer().Write(bytes.data(), int64_t(bytes.size()), 0);
    message->Release();
}

void TBridge::SendControl(int32_t id, int timeout) {
    if (TBridgeMessage* message = AcquireMessage()) {
        message->Header().Id = id;
        message->Header().Flags = MessageFlags(id);
        Send(shMessages, *message, true, timeout);
    }
}

int32_t TBridge::NextCallId() {
    int32_t* counter = FCallCounter;
    return counter ? std::atomic_ref<int32_t>(*counter).fetch_add(1) + 1 : 0;
}

TBridgeMessage* TBridge::AcquireMessage(int32_t share) {
    if (share < 0 || share >= ShareCount() || !FShares[static_cast<size_t>(share)]) return nullptr;
    return Share(share).AcquireMessage();
}

bool TBridge::Send(int32_t share, TBridgeMessage& message, bool releaseAfter, int timeout) {
    TMessageHeader& header = message.Header();
    bool result = false;
    auto* messages = dynamic_cast<TBridgeMessageShare*>(share >= 0 && share < ShareCount() ? &Share(share) : nullptr);
    if (messages && messages->Active() && (FConnected || header.Id == miConnectRequest)) {
        // One deadline for the write and the reply together, which nothing that arrives meanwhile moves.
        const TDeadline deadline(timeout);
        const bool synchronous = header.Flags & mfSynchronous;
        if (header.Id != miReply) header.WaitId = synchronous ? NextCallId() : 0;
        TWaitingThreadInfo* record = nullptr;
        if (synchronous) {
            // Recorded before it is written, so that its reply always finds it; the lock is not held while the write
            // blocks, since the other end may be waiting for us meanwhile.
            std::lock_guard guard(FLock);
            record = &WaitingInfoOf(std::this_thread::get_id());
            record->Outstanding.push_back(&message);
            record->HasWaiting = true;
        }
        const std::span<std::byte> bytes = message.Bytes();
        const bool written = messages->Writer().Write(bytes.data(), int64_t(bytes.size()),
                                                      header.Id == miPing ? 0 : deadline.Left()) > 0;
        if (!written && messages->Writer().Broken()) RingBroken(share);
        if (record && !written) {
            std::lock_guard guard(FLock);
            std::erase(record->Outstanding, &message);
            record->HasWaiting = !record->Outstanding.empty();
        }
        // A message that was not taken is not delivered, whatever the other end does later.
        result = written && (record ? WaitReply(share, *record, message, deadline) : true);
        const bool hung = synchronous && !result && FConnected && deadline.Passed();
        if (hung) PeerHung();
        // The hand-shake's own messages leave that to the connection's waits and the ping share's reader.
        const bool control = header.Id == miConnectRequest || header.Id == miConnected || header.Id == miPing ||
                             header.Id == miDisconnect;
        if (!result && !control) CheckPeerAfterFailure();
    }
    if (releaseAfter) message.Release();
    return result;
}

bool TBridge::WaitReply(int32_t share, TWaitingThreadInfo& record, TBridgeMessage& message, const TDeadline& deadline) {
    const int32_t waitId = message.Header().WaitId;
    const auto forget = [&] {
        std::lock_guard guard(FLock);
        std::erase(record.Outstanding, &message);
        std::erase(record.Answered, waitId);
        record.HasWaiting = !record.Outstanding.empty();
    };
    // The main thread wakes often, to run what the other end's windows send to ours meanwhile.
    const bool onMain = OnMainThread();
    for (;;) {
        record.Signal.WaitFor(std::min<std::chrono::milliseconds>(onMain ? MainWaitStep : WaitStep, deadline.Rest()));
        if (onMain) DeliverSentMessages();
        ProcessMessagesInThread(record, share);
        {
            std::lock_guard guard(FLock);
            if (Contains(record.Answered, waitId)) {
                std::erase(record.Answered, waitId);
                record.HasWaiting = !record.Outstanding.empty();
                return true;
            }
        }
        // Checked after every wake, signalled or not: a stream of other messages does not push the deadline back.
        if (!FConnected || PeerDead() || deadline.Passed()) {
            forget();
            return false;
        }
    }
}

void TBridge::CheckPeerAfterFailure() {
    if (FConnected && PeerDead()) Disconnect(drPeerEnded);
}

void TBridge::PeerHung() {
    Report(u"The other end did not answer in time.", true, false, false);
    if (Events.OnHung) Events.OnHung(*this);
    Disconnect(drPeerEnded);
}

void TBridge::RingBroken(int32_t share) {
    // Positions or sizes that no ring can hold: the other end wrote over the ring, and nothing it sends is believed.
    Report(u"A message ring of the bridge is broken (share " + IntToStr(share) + u").", true, false, false);
    AbortAll();
    Disconnect(drPeerEnded);
}

void TBridge::WaitForConnection(int timeout) {
    TWaitingThreadInfo* record;
    {
        std::lock_guard guard(FLock);
        const auto found = FWaiting.find(FMainThreadId);
        if (found == FWaiting.end()) return;
        record = found->second.get();
    }
    const auto start = std::chrono::steady_clock::now();
    while (!FConnected) {
        if (!record->Signal.WaitFor(WaitStep)) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeout)) return;
            continue;
        }
        ProcessMessagesInThread(*record, shMessages);
    }
}

void TBridge::Dispatch(int32_t share, TBridgeMessage& message) {
    if (message.Header().Id == miResizeShare) return AnswerResize(share, message);
    auto& messages = static_cast<TBridgeMessageShare&>(Share(share));
    const std::thread::id key = message.Header().Flags & mfMainThread ? FMainThreadId : messages.ProcessingThreadId();
    TWaitingThreadInfo& record = FindWaitingInfo(message, key);
    record.Enqueue(message);
    record.Signal.Set();
    messages.QueueJob(record);
}

void TBridge::AnswerResize(int32_t share, TBridgeMessage& message) {
    // A request that fails its checks is answered too, with a failure, so that its sender does not wait for ever.
    bool lost = false;
    const TMessageHeader reply =
        AnswerResizeRequest(message.Header(), ShareEntries(), [&](const TResizeRequest& request) {
            TBridgeShare& target = Share(request.Share);
            if (!target.CanResize()) return false;
            // Not while a thread of ours reads the old mapping: that reader finishes first, or the resize is refused.
            if (!target.Gate().BeginChange(std::chrono::steady_clock::now() + ShareChangeWait)) {
                Report(u"A share stayed in use; its resize was refused.", true, false, false);
                return false;
            }
            target.Close();
            target.Resize(request.Size);
            const bool opened = target.Open();
            if (!opened) target.Close();
            target.Gate().EndChange();
            DoShareChanged(request.Share);
            lost = !opened;
            return opened;
        });
    if (TBridgeMessage* answer = AcquireMessage(share)) {
        answer->Header() = reply;
        Send(share, *answer, true);
    }
    if (lost) ShareLost(static_cast<int32_t>(message.Header().Arg1));
}

void TBridge::ShareLost(int32_t share) {
    // A share that cannot be mapped again leaves nothing to speak through: the connection is dead.
    Report(u"A share of the bridge could not be mapped again (share " + IntToStr(share) + u").", true, false, false);
    Disconnect(drPeerEnded);
}

std::vector<TShareEntry> TBridge::ShareEntries() const {
    std::vector<TShareEntry> entries;
    for (const auto& share : FShares) entries.push_back(share->Entry());
    return entries;
}

TWaitingThreadInfo& TBridge::FindWaitingInfo(const TBridgeMessage& message, std::thread::id key) {
    std::lock_guard guard(FLock);
    TBridgeMessage& m = const_cast<TBridgeMessage&>(message);
    if (m.Header().Id == miReply) {
        const int32_t waitId = m.Header().WaitId;
        for (auto& [thread, record] : FWaiting)
            for (TBridgeMessage* request : record->Outstanding)
                if (request->Header().WaitId == waitId) return *record;
    }
    // A thread without a record (none here: the processing thread has its own before the reader starts) gets the main
    // thread's, which every bridge has.
    const auto found = FWaiting.find(key);
    return found != FWaiting.end() ? *found->second : *FWaiting.at(FMainThreadId);
}

void TBridge::ProcessMessagesInThread(TWaitingThreadInfo& record, int32_t share) {
    // Both the thread of the record and the processing thread may run here at once: each takes its own messages.
    struct TTaken {
        TBridgeMessage* Message;
        ~TTaken() { Message->Release(); }
    };
    try {
        while (TBridgeMessage* message = record.Dequeue()) {
            const TTaken taken{message};
            TMessageHeader& header = message->Header();
            switch (header.Id) {
            case miConnectRequest:
                if (!FConnected) {
                    DoConnected();
                    SendControl(miConnected);
                }
                break;
            case miConnected: DoConnected(); break;
            case miDisconnect:
                if (!FClosing) Disconnect(drPeerClosed);
                break;
            case miReply: {
                std::lock_guard guard(FLock);
                const int32_t waitId = header.WaitId;
                for (TBridgeMessage* request : record.Outstanding)
                    if (request->Header().WaitId == waitId) {
                        const std::span<std::byte> from = message->Bytes(), to = request->Bytes();
                        std::memcpy(to.data(), from.data(), std::min(from.size(), to.size()));
                        std::erase(record.Outstanding, request);
                        record.Answered.push_back(waitId);
                        break;
                    }
                break;
            }
            default: break;
            }
            if (header.Id == miReply) continue;
            DoMessage(share, *message);
            if (header.Flags & mfSynchronous) {
                message->MakeReply();
                Send(share, *message, false);
            }
        }
    } catch (...) {
        Report(u"EXCEPTION (ProcessMessagesInThread idx=" + IntToStr(share) + u"): " + CurrentExceptionMessage(), true,
               false, false);
        Disconnect(drHandlerFailed);
    }
    if (record.Thread == FMainThreadId) FMainDone.Set();
}

void TBridge::RunInOwnerThread() {
    if (OnMainThread()) {
        HandleWindowMessage(PM_ProcessMessages, 0, 0);
        return;
    }
    if (!FWindow->Post(PM_ProcessMessages)) {
        // Left in the main thread's queue, which its next wait or post runs.
        Report(u"PostMessage(PM_ProcessMessages) failed.", true, false, false);
        return;
    }
    FMainDone.Wait();
}

void TBridge::HandleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t) {
    Guarded([&] {
        switch (message) {
        case PM_ProcessMessages: {
            TWaitingThreadInfo* record;
            {
                std::lock_guard guard(FLock);
                record = &WaitingInfoOf(FMainThreadId);
            }
            ProcessMessagesInThread(*record, shMessages);
            record->Signal.Set();
            break;
        }
        case PM_PeerEnded: Disconnect(drPeerEnded); break;
        case PM_Posted: DeliverPosted(); break;
        case PM_Disconnected: DoDisconnected(static_cast<int32_t>(wParam)); break;
        default: break;
        }
    });
}

/// A peer may say the same thing much faster than the main thread can hear it; posting each time would keep that
/// thread from the end of its queue.
void TBridge::PostToOwner(uintptr_t wParam, intptr_t lParam) {
    {
        const std::lock_guard guard(FPostedLock);
        const auto same = std::ranges::find(FPosted, wParam, &std::pair<uintptr_t, intptr_t>::first);
        if (same != FPosted.end()) {
            same->second = lParam;
            return;
        }
        FPosted.emplace_back(wParam, lParam);
        if (FPosted.size() > 1) return;
    }
    if (!FWindow->Post(PM_Posted)) {
        const std::lock_guard guard(FPostedLock);
        FPosted.clear();
    }
}

/// Takes all that waits before telling the owner, so that what comes meanwhile posts anew, once.
void TBridge::DeliverPosted() {
    std::vector<std::pair<uintptr_t, intptr_t>> posted;
    {
        const std::lock_guard guard(FPostedLock);
        posted.swap(FPosted);
    }
    for (const auto& [wParam, lParam] : posted) DoPostedMessage(wParam, lParam);
}

bool TBridge::PeerDead() const {
    return (FConnected || FIsClient) && ProcessHasEnded(FPeerProcess);
}

void TBridge::Disconnect(int32_t reason) {
    Report(u"Disconnect - reason=" + IntToStr(reason), true, false, false);
    // Only the first of several at once, also of nested ones, does the work.
    const bool wasConnected = FConnected.exchange(false);
    const bool tell = wasConnected || FIsClient;
    if (wasConnected) {
        // The other end hears of it unless it told us, also when we gave it up: one that only seemed dead stops
        // waiting for us. Never waited for, since a hung end does not read.
        if (reason != drPeerClosed) WriteDisconnect();
        FDisconnected = true;
        std::lock_guard guard(FLock);
        // Every wait ends with False; the requests still belong to their senders.
        for (auto& [thread, record] : FWaiting) {
            record->ReleaseQueue();
            record->Outstanding.clear();
            record->HasWaiting = false;
            record->Signal.Set();
        }
        FCallCounter = nullptr;
    }
    if (!tell) return;
    if (OnMainThread())
        DoDisconnected(reason);
    else
        FWindow->Post(PM_Disconnected, static_cast<uintptr_t>(reason));
}

bool TBridge::ResizeShare(int32_t share, int64_t size, bool keepData) {
    if (share < 0 || share >= ShareCount() || share == shCallIds || !Share(share).CanResize()) return false;
    TBridgeShare& target = Share(share);
    // One resize of a share at a time from this end; the other end's are answered on the reader thread.
    std::unique_lock resizing(target.ResizeLock(), std::defer_lock);
    if (!resizing.try_lock_for(ShareChangeWait)) return false;
    std::vector<std::byte> kept;
    if (!target.Gate().BeginChange(std::chrono::steady_clock::now() + ShareChangeWait)) return false;
    if (keepData) {
        const std::span<std::byte> memory = target.Memory();
        kept.assign(memory.begin(), memory.end());
    }
    // Closed while the other end maps the new size, so that the name is free for it.
    target.Close();
    target.Gate().EndChange();
    bool resized = false;
    if (TBridgeMessage* request = AcquireMessage()) {
        request->Header().Id = miResizeShare;
        request->Header().Flags = mfSynchronous;
        request->Header().Arg1 = share;
        request->Header().Arg2 = size;
        // The other end answers a refused request with a failure rather than not at all.
        resized = Send(shMessages, *request, false, FCallTimeout) && request->Header().Arg1 == ResizeDone;
        request->Release();
    }
    // Views taken meanwhile saw a closed share, and are short.
    bool opened = false;
    if (target.Gate().BeginChange(std::chrono::steady_clock::now() + ShareChangeWait)) {
        if (resized) target.Resize(size);
        opened = target.Open();
        if (!opened) target.Close();
        if (opened && keepData) {
            const std::span<std::byte> memory = target.Memory();
            std::memcpy(memory.data(), kept.data(), std::min(kept.size(), memory.size()));
        }
        target.Gate().EndChange();
    }
    DoShareChanged(share);
    if (!opened) {
        ShareLost(share);
        return false;
    }
    return resized;
}

bool TBridge::EnsureShareSize(int32_t share, int64_t size, bool keepData) {
    return ShareSize(share) >= size || ResizeShare(share, size, keepData);
}

int64_t TBridge::ShareSize(int32_t share) {
    return static_cast<int64_t>(ShareMemory(share).size());
}

TShareView TBridge::ShareMemory(int32_t share) {
    return share >= 0 && share < ShareCount() ? Share(share).View() : TShareView{};
}

void TBridge::DoMessage(int32_t share, TBridgeMessage& message) {
    Events.OnMessage(*this, share, message);
}

void TBridge::DoConnected() {
    Report(u"DoConnected", true, false, false);
    FConnected = true;
    FClosing = false;
    Events.OnConnected(*this);
    for (auto& share : FShares) share->Wake();
}

void TBridge::DoDisconnected(int32_t reason) {
    Report(u"DoDisconnected", true, false, false);
    Events.OnDisconnected(*this, reason);
}

void TBridge::DoPostedMessage(uintptr_t wParam, intptr_t lParam) {
    Events.OnPostedMessage(*this, wParam, lParam);
}

void TBridge::DoShareChanged(int32_t share) {
    Events.OnShareChanged(*this, share);
}

void TBridge::AbortAll() {
    for (auto& share : FShares) share->Abort();
}

void TBridge::Report(TStringView text, bool flag1, bool flag2, bool flag3) {
    Events.OnReport(*this, text, flag1, flag2, flag3);
}

} // namespace kestrin
