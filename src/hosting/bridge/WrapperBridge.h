#pragma once

// The bridge that runs a plug-in inside the loader: shares 3 to 7 on top of a plain bridge, their addresses kept up to
// date through every resize, the layout of the processing block, and one sender for each message of the plug-in
// wrapper. Senders that find no message, no connection or no reply answer False or 0.

#include "hosting/bridge/Bridge.h"

#include <array>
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

    explicit TWrapperBridge(TStringView name, std::thread::id mainThread = {});
    ~TWrapperBridge() override { Shutdown(); }

    void Connect() override;

    /// Lays out a block of `frames` over `channels` channels with `events` events, growing share 5 when it must and
    /// keeping its header. Answers the bytes that the block needs; 0 when it cannot have them.
    int64_t PrepareProcessBlock(int64_t frames, int64_t channels, int64_t events);

    /// The shares' memory as they are now. The views change when a share is resized, by either end.
    std::span<std::byte> Info();
    std::span<std::byte> Block();
    std::span<std::byte> Request();
    std::span<std::byte> Values();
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
    /// Returns once the loader has processed the block in share 5 and acknowledged it: False when it is gone or did
    /// not within `timeout` ms (-1: no limit).
    bool SendProcess(int timeout = -1);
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
    TCall CallWith(int32_t id, TFill&& fill, int32_t share = bridge::shMessages, int timeout = -1);
    TCall Call(int32_t id, int64_t arg1 = 0, int64_t arg2 = 0, int64_t arg3 = 0);

    std::mutex FShareLock; // Guards the views against a resize on the reader thread.
    std::array<bridge::TInfoArray, 6> FInfoArrays{};
    int64_t FEventsAt = 0;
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
