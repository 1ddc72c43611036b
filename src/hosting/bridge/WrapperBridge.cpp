/*
 * Drives a plug-in that lives in the loader: most senders fill a message, wait for its reply and
 * take Arg1 from it, while bulk data travels in the shares. Audio blocks go straight over the pipe
 * of the process share instead, with a sequence number that pairs answers with requests;
 * PrepareProcessBlock must lay the block out before SendBlock asks for it. The arrays found in
 * share 3 are cached under a lock and looked up anew after a connection, a resize or a refresh.
 */
#include "hosting/bridge/WrapperBridge.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace kestrin {

using namespace bridge;

namespace {

// Writes nothing unless the whole value lies within the bytes: an Int32 at 12 needs 16 of them.
template <class T>
void PutAt(std::span<std::byte> bytes, int64_t at, T value) {
    if (at >= 0 && at + int64_t(sizeof value) <= int64_t(bytes.size()))
        std::memcpy(bytes.data() + at, &value, sizeof value);
}

} // namespace

TWrapperBridge::TWrapperBridge(TStringView name, std::thread::id mainThread)
    : TBridge(name, WrapperPayloadSize, mainThread) {
    AddShares(std::span(WrapperShares).subspan(shInfo));
    // The host's calls into the loader are bounded; the loader's calls into the host wait as long as the host takes.
    if (!IsClient()) SetCallTimeout(CallTimeoutMs);
}

void TWrapperBridge::Connect() {
    TBridge::Connect();
    // The arrays are looked up only while connected, so a change reported before this point left
    // them empty.
    DoShareChanged(shInfo);
}

void TWrapperBridge::DoConnected() {
    TBridge::DoConnected();
    DoShareChanged(shInfo);
}

void TWrapperBridge::DoShareChanged(int32_t share) {
    {
        // The arrays lie in share 3 and move with it: they are found again after every change of it, and only once the
        // loader, which writes them, is connected.
        std::lock_guard guard(FShareLock);
        if (share == shInfo || share == shRequest) {
            // Emptied first, so that a lost connection or a failed lookup leaves no stale arrays
            // behind.
            FInfoArrays = {};
            if (Connected()) {
                const TShareView info = ShareMemory(shInfo);
                if (const auto arrays = LocateInfoArrays(info)) FInfoArrays = *arrays;
            }
        }
    }
    // Runs after the guard is gone: FShareLock is not recursive, and InfoArrays takes it too.
    TBridge::DoShareChanged(share);
}

std::array<TInfoArray, 6> TWrapperBridge::InfoArrays() {
    std::lock_guard guard(FShareLock);
    return FInfoArrays;
}

int64_t TWrapperBridge::PrepareProcessBlock(int64_t frames, int64_t channels, int64_t events) {
    const std::optional<TBlockLayout> layout = BlockLayout(frames, channels, events);
    if (!layout) return 0;
    // The share only grows here; a smaller block later reuses the larger share.
    if (ShareSize(shBlock) < layout->Size) {
        std::array<std::byte, BlockKeptSize> header{};
        {
            // The braces end this view before the resize, which waits for every live view and
            // would otherwise wait for this one.
            const TShareView before = Block();
            std::copy_n(before.data(), std::min<size_t>(before.size(), header.size()), header.begin());
        }
        if (!EnsureShareSize(shBlock, layout->Size, false)) return 0;
        const TShareView after = Block();
        std::copy_n(header.begin(), std::min(header.size(), after.size()), after.data());
    }
    const TShareView block = Block();
    PutAt<int32_t>(block, BlockEventCountAt, static_cast<int32_t>(events));
    PutAt<int32_t>(block, BlockEventsOffsetAt, static_cast<int32_t>(layout->EventsAt));
    // Set only on success, so after an answer of 0 it still describes the previous layout.
    FEventsAt = layout->EventsAt;
    return layout->Size;
}

template <class TFill>
TWrapperBridge::TCall TWrapperBridge::CallWith(int32_t id, TFill&& fill, int32_t share, std::optional<int> timeout) {
    TCall call;
    TBridgeMessage* message = AcquireMessage(share);
    if (!message) return call;
    message->Header().Id = id;
    message->Header().Flags = MessageFlags(id);
    fill(*message);
    call.Answered = Send(share, *message, false, timeout.value_or(CallTimeout()));
    // The reply comes back in the message that carried the request, so Arg1 is read before the
    // message is released. It means something only when Answered is true, which is why the senders
    // that use it test that first.
    call.Result = message->Header().Arg1;
    message->Release();
    return call;
}

TWrapperBridge::TCall TWrapperBridge::Call(int32_t id, int64_t arg1, int64_t arg2, int64_t arg3) {
    return CallWith(id, [&](TBridgeMessage& message) {
        message.Header().Arg1 = arg1;
        message.Header().Arg2 = arg2;
        message.Header().Arg3 = arg3;
    });
}

bool TWrapperBridge::SendLoadPlugin() {
    const TCall call = CallWith(
        miLoadPlugin, [](TBridgeMessage&) {}, shMessages, FLoadTimeout.load());
    return call.Answered && call.Result == 1;
}

bool TWrapperBridge::SendClosePlugin(int timeout) {
    SetClosing(true);
    return CallWith(
               miClosePlugin, [](TBridgeMessage&) {}, shMessages, timeout)
        .Answered;
}

void TWrapperBridge::SendOpenEditor(int64_t parentWindow, int64_t mode, int32_t left, int32_t top) {
    {
        // The view ends before the call, since the loader could not resize the share while it is
        // held.
        const TShareView info = Info();
        // The parent window takes bytes 0 to 7, left 8 to 11 and top 12 to 15. The position
        // travels only here, not in the message, so it must be stored before the call.
        if (info.size() >= 16) {
            std::atomic_ref<int64_t>(*reinterpret_cast<int64_t*>(info.data())).store(parentWindow);
            std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(info.data() + 8)).store(left);
            std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(info.data() + 12)).store(top);
        }
    }
    Call(miOpenEditor, parentWindow, mode);
}

void TWrapperBridge::SendCloseEditor() {
    Call(miCloseEditor);
    const TShareView info = Info();
    // Clears the window and position that SendOpenEditor stored, even when the call went
    // unanswered.
    std::fill_n(info.data(), std::min<size_t>(16, info.size()), std::byte{0});
}

void TWrapperBridge::SendShowEditor(int64_t value) {
    Call(miShowEditor, value);
}

int64_t TWrapperBridge::SendSaveState(int32_t kind) {
    const TCall call = Call(miSaveState, kind);
    // The loader's count, which the reader checks against what share 6 holds when it reads.
    return call.Answered ? std::max<int64_t>(call.Result, 0) : 0;
}

void TWrapperBridge::SendLoadState(int32_t kind, int64_t size) {
    Call(miLoadState, kind, size);
}

TWrapperBridge::TBlockOutcome TWrapperBridge::SendBlock(int timeout) {
    auto* share = dynamic_cast<TBridgeMessageShare*>(&Share(shProcess));
    if (!share || !share->Active() || !Connected()) return TBlockOutcome::NoAnswer;
    // One deadline covers the write and every wait after it, so stale answers cannot stretch the
    // total time.
    const TDeadline deadline(timeout);
    // Runs from 1 to INT32_MAX and then starts at 1 again, which avoids overflow and keeps 0
    // unused, so a header left zeroed never matches.
    FBlockSequence = FBlockSequence == INT32_MAX ? 1 : FBlockSequence + 1;
    const TMessageHeader request{.Id = miProcess, .WaitId = FBlockSequence, .Flags = MessageFlags(miProcess)};
    TInterProcessPipe& writer = share->Writer();
    bool acknowledged = writer.Write(&request, sizeof request, deadline.Left()) > 0;
    while (acknowledged) {
        TMessageHeader answer{};
        writer.ReadAnswer(&answer, sizeof answer);
        // Both the id and the number must match. While block 7 is awaited, an answer numbered 6 is
        // dropped and the wait goes on with the time that is left.
        if (answer.Id == miReply && answer.WaitId == FBlockSequence)
            return answer.Arg1 == 1 ? TBlockOutcome::Processed : TBlockOutcome::NotProcessed;
        // A late or repeated answer to an earlier block: this block's own is still to come.
        acknowledged = Connected() && writer.AwaitAnswer(deadline.Left());
    }
    // Only a peer that is still connected when the time has run out counts as hung; a write that
    // fails early goes to the check below alone.
    if (Connected() && deadline.Passed()) PeerHung();
    CheckPeerAfterFailure();
    return TBlockOutcome::NoAnswer;
}

void TWrapperBridge::SendSetActive(bool active, const TProcessSetup& setup) {
    CallWith(miSetActive, [&](TBridgeMessage& message) {
        message.Header().Arg1 = active ? 1 : 0;
        std::memcpy(message.Payload().data(), &setup, sizeof setup);
    });
}

void TWrapperBridge::SendEditorHook9() {
    Call(miEditorHook9);
}

void TWrapperBridge::SendHook83(int64_t value) {
    Call(miHook83, value);
}

void TWrapperBridge::SendRefreshInfo(int32_t parts) {
    Call(miRefreshInfo, parts);
    // The loader may have rewritten the information block, so the cached arrays are found again
    // once the call is over, answered or not.
    DoShareChanged(shInfo);
}

void TWrapperBridge::SendReset() {
    Call(miReset);
}

void TWrapperBridge::SendSetProgram(int32_t index) {
    Call(miSetProgram, index);
}

void TWrapperBridge::SendProgramName(int32_t index, TStringView name) {
    CallWith(miProgramName, [&](TBridgeMessage& message) {
        message.Header().Arg1 = index;
        message.SetText(name);
    });
}

void TWrapperBridge::SendParamValue(int32_t index, float value, int32_t flags) {
    Call(miParamValue, index, SingleToArg(value), flags);
}

bool TWrapperBridge::SendMouseWheel(int32_t delta) {
    const TCall call = Call(miMouseWheel, delta);
    return call.Answered && call.Result == 1;
}

void TWrapperBridge::SendFlushParamChanges() {
    Call(miFlushParamChanges);
}

void TWrapperBridge::SendProcessFailed(int64_t value) {
    Call(miProcessFailed, value);
}

int64_t TWrapperBridge::SendDispatcherCall(int32_t opcode, int32_t index, int64_t value, void* data) {
    const bool block = opcode == OpcodeValuesFromLoader || opcode == OpcodeValuesToLoader;
    if (block && (index < 0 || !data)) return 0;
    // For the block opcodes index counts 32-bit values, so 256 of them need 1024 bytes in share 7.
    // Other opcodes leave that share alone.
    const int64_t bytes = block ? 4 * int64_t(index) : 0;
    if (block && !EnsureShareSize(shValues, bytes, false)) return 0;
    // The values must be in place before the request goes out, and the view must end before the
    // call.
    if (opcode == OpcodeValuesToLoader) {
        const TShareView values = Values();
        if (int64_t(values.size()) < bytes) return 0;
        std::memcpy(values.data(), data, static_cast<size_t>(bytes));
    }
    const TCall call = CallWith(miDispatcherCall, [&](TBridgeMessage& message) {
        message.Header().Arg1 = opcode;
        message.Header().Arg2 = index;
        // The loader never follows these: they are addresses in this process.
        message.Header().Arg3 = value;
        message.Header().Arg4 = reinterpret_cast<intptr_t>(data);
    });
    if (opcode == OpcodeValuesFromLoader && call.Answered) {
        // The view is taken anew, since the share may have changed during the call. The copy stops
        // at what the share now holds; values beyond that stay as the caller had them.
        const TShareView values = Values();
        std::memcpy(data, values.data(), static_cast<size_t>(std::min<int64_t>(bytes, int64_t(values.size()))));
    }
    return call.Answered ? call.Result : 0;
}

void TSimpleBridgeEventBuffer::Add(const TEventRecord& event) {
    std::lock_guard guard(FLock);
    FItems.push_back(event);
}

int32_t TSimpleBridgeEventBuffer::Drain(std::span<std::byte> destination, int32_t max) {
    std::lock_guard guard(FLock);
    // Only whole records are moved: 100 bytes have room for two of 44, so with max 5 and three
    // events queued, two go out and one stays.
    const auto room = static_cast<int64_t>(destination.size()) / EventRecordSize;
    const auto count = static_cast<int32_t>(std::min<int64_t>({max, room, static_cast<int64_t>(FItems.size())}));
    // Covers an empty queue, too little room and a max of zero or less; the destination stays
    // untouched.
    if (count <= 0) return 0;
    std::memcpy(destination.data(), FItems.data(), static_cast<size_t>(count) * EventRecordSize);
    FItems.erase(FItems.begin(), FItems.begin() + count);
    return count;
}

int32_t TSimpleBridgeEventBuffer::Count() {
    std::lock_guard guard(FLock);
    return static_cast<int32_t>(FItems.size());
}

} // namespace kestrin
