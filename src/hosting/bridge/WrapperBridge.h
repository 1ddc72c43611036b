#pragma once

// The bridge that runs a plug-in inside the loader: shares 3 to 7 on top of a plain bridge, their addresses kept up to
// date through every resize, the layout of the processing block, and one sender for each message of the plug-in
// wrapper. Senders that find no message, no connection or no reply answer False or 0. Every call has a deadline: the
// call time-out (10 s, settable), and a longer one for loading a plug-in, since slow loads are legitimate.

#include "hosting/bridge/Bridge.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace kestrin {

class TWrapperBridge : public TBridge {
public:
    /// Dispatcher opcodes that move a block of 32-bit values through share 7: out of it after the reply, into it before
    /// the request.
    static constexpr int32_t OpcodeValuesFromLoader = 0x75920001, OpcodeValuesToLoader = 0x75920002;

    /// How long the host waits for the loader to close its plug-in.
    static constexpr int CloseTimeoutMs = 3000;
    /// How long a call waits for its answer unless set otherwise, and how long loading a plug-in may take.
    static constexpr int CallTimeoutMs = 10000, LoadTimeoutMs = 60000;

    /// What became of a processing request.
    enum class TBlockOutcome {
        Processed,    ///< The loader processed the block.
        NotProcessed, ///< The loader answered, but did not process it: its plug-in failed or the block was refused.
        NoAnswer,     ///< Gone, or no answer in time; a loader that lives but did not answer counts as hung.
    };

    explicit TWrapperBridge(TStringView name, std::thread::id mainThread = {});
    ~TWrapperBridge() override { Shutdown(); }

    void Connect() override;

    /// Lays out a block of `frames` over `channels` channels with `events` events, growing share 5 when it must and
    /// keeping its header. Answers the bytes that the block needs; 0 when it cannot have them.
    int64_t PrepareProcessBlock(int64_t frames, int64_t channels, int64_t events);

    /// The shares' memory, kept mapped while the view lives; a resize by either end waits for it. Hold a view only
    /// while reading or writing, never across a call to the loader.
    TShareView Info() { return ShareMemory(bridge::shInfo); }
    TShareView Block() { return ShareMemory(bridge::shBlock); }
    TShareView Request() { return ShareMemory(bridge::shRequest); }
    TShareView Values() { return ShareMemory(bridge::shValues); }
    /// How long loading a plug-in may take, in milliseconds.
    void SetLoadTimeout(int milliseconds) { FLoadTimeout = milliseconds; }
    /// The six arrays of the information block; all empty before the connection or when their counts lie.
    std::array<bridge::TInfoArray, 6> InfoArrays();
    /// Where the events of the current block begin in share 5.
    int64_t EventsAt() const { return FEventsAt; }

    bool SendLoadPlugin();
    /// Waits `timeout` ms at most for the loader to take the request and as long for its answer: one that hangs is not
    /// waited for. False when it did not answer.
    bool SendClosePlugin(int timeout = CloseTimeoutMs);
    void SendOpenEditor(int64_t parentWindow, int64_t mode, int32_t left, int32_t top);
    void SendCloseEditor();
    void SendShowEditor(int64_t value);
    int64_t SendSaveState(int32_t kind);
    void SendLoadState(int32_t kind, int64_t size);
    /// Returns once the loader has answered the block in share 5, or is gone, or gave no answer to this block within
    /// `timeout` ms (-1: no limit); an answer to an earlier block does not count. A loader that lives but did not
    /// answer in time is treated as hung, as for any call.
    TBlockOutcome SendBlock(int timeout = CallTimeoutMs);
    /// Whether the loader processed the block.
    bool SendProcess(int timeout = CallTimeoutMs) { return SendBlock(timeout) == TBlockOutcome::Processed; }
    /// Finds the arrays of the information block again, after the loader rewrote it.
    void RefreshAll() { DoShareChanged(bridge::shInfo); }
    void SendSetActive(bool active, const bridge::TProcessSetup& setup);
    void SendEditorHook9();
    void SendHook83(int64_t value);
    void SendRefreshInfo(int32_t parts);
    void SendReset();
    void SendSetProgram(int32_t index);
    void SendProgramName(int32_t index, TStringView name);
    void SendParamValue(int32_t index, float value, int32_t flags);
    bool SendMouseWheel(int32_t delta);
    void SendFlushParamChanges();
    void SendProcessFailed(int64_t value);
    /// For the two block opcodes `index` is the number of values and `data` where they are.
    int64_t SendDispatcherCall(int32_t opcode, int32_t index, int64_t value, void* data);

protected:
    void DoConnected() override;
    void DoShareChanged(int32_t share) override;
    void ProcessFailed() override { SendProcessFailed(0); }

private:
    struct TCall {
        bool Answered = false;
        int64_t Result = 0;
    };
    /// Sends one message with the flags of its id; `fill` writes its arguments, and the reply's Arg1 comes back.
    template <class TFill>
    TCall CallWith(int32_t id, TFill&& fill, int32_t share = bridge::shMessages, std::optional<int> timeout = {});
    TCall Call(int32_t id, int64_t arg1 = 0, int64_t arg2 = 0, int64_t arg3 = 0);

    std::mutex FShareLock; // Guards the arrays found in share 3.
    std::array<bridge::TInfoArray, 6> FInfoArrays{};
    int64_t FEventsAt = 0;
    int32_t FBlockSequence = 0;
    std::atomic<int> FLoadTimeout = LoadTimeoutMs;
};

/// The events collected between two blocks, 44 bytes each. Any thread adds; the audio thread drains.
class TSimpleBridgeEventBuffer {
public:
    void Add(const bridge::TEventRecord& event);
    /// Moves at most `max` events, the oldest first, to `destination`; the rest wait for the next block.
    int32_t Drain(std::span<std::byte> destination, int32_t max);
    int32_t Count();

private:
    std::mutex FLock;
    std::vector<bridge::TEventRecord> FItems;
};

} // namespace kestrin
