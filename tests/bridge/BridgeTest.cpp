/*
 * Connects both ends of a bridge inside one process, the host on the test's own thread and the
 * client on a second one, and checks what crosses between them: requests, posts, share sizes,
 * processing blocks and failures. TBridgePair builds the connection in its constructor, while
 * TProbe records what a bridge reports and lets a test supply the handler that answers requests.
 * What is posted to the host arrives only while the test pumps, so later effects are awaited
 * through PumpUntil. The WrapperBridge tests reuse the same pair with TWrapperBridge at both ends.
 */
#include "hosting/bridge/Bridge.h"
#include "base/Errors.h"
#include "hosting/bridge/WrapperBridge.h"
#include "support/Test.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace kestrin {
namespace {

using namespace bridge;
using namespace std::chrono_literals;

/// What a bridge told its owner.
struct TProbe {
    // Guards Reports, which the client's threads can append to while the test's thread searches
    // it; the numbers below are atomic for the same reason.
    std::mutex Lock;
    std::vector<TString> Reports;
    // Disconnection and Changed start at -1, so that a test can tell "no event came" from a reason
    // or a share number.
    std::atomic<int> Connections = 0, Disconnection = -1, Changed = -1;
    // Runs on whichever thread the bridge delivers the message on. What it leaves in the message
    // is the reply.
    std::function<void(TBridge&, TBridgeMessage&)> Handle;

    // The callbacks capture this, so the probe must keep its address and outlive the bridge. Where
    // both are members or locals the probe is declared first and is therefore destroyed last.
    void Attach(TBridge& bridge) {
        bridge.Events.OnConnected = [this](TBridge&) { ++Connections; };
        bridge.Events.OnDisconnected = [this](TBridge&, int32_t reason) { Disconnection = reason; };
        bridge.Events.OnShareChanged = [this](TBridge&, int32_t share) { Changed = share; };
        bridge.Events.OnReport = [this](TBridge&, TStringView text, bool, bool, bool) {
            std::lock_guard guard(Lock);
            Reports.emplace_back(text);
        };
        bridge.Events.OnMessage = [this](TBridge& sender, int32_t, TBridgeMessage& message) {
            // Without a handler the message goes back as it came: a request with 5 in Arg1 is
            // answered with 5.
            if (Handle) Handle(sender, message);
        };
    }
    bool Reported(TStringView start) {
        std::lock_guard guard(Lock);
        return std::ranges::any_of(Reports, [&](const TString& text) { return text.starts_with(start); });
    }
};

/// A bridge with one data share beyond the three of every bridge, as the wrapper adds its own.
class TTestBridge : public TBridge {
public:
    // The three shares of every bridge take the numbers 0 to 2, so the first one added is 3.
    static constexpr int32_t Data = 3;
    explicit TTestBridge(TStringView name) : TBridge(name, WrapperPayloadSize) {
        const TShareEntry data[] = {WrapperShares[shRequest]};
        AddShares(data);
    }
};

/// Runs the other end on a thread of its own, which is its main thread and delivers what is posted to it.
template <class TEndBridge = TTestBridge>
class TClientEnd {
public:
    // Returns once the new thread has created the bridge and called Connect, so Bridge is set for
    // the caller, though the connection itself may still be under way.
    explicit TClientEnd(TStringView name) {
        FThread = std::jthread([this, name = TString(name)](std::stop_token stop) {
            Bridge = std::make_unique<TEndBridge>(name);
            Probe.Attach(*Bridge);
            Bridge->Connect();
            FReady.Set();
            // Requests for the client's main thread are handled only inside this loop; a handler
            // that blocks also delays the end of the thread.
            while (!stop.stop_requested() && !FDestroy) {
                Bridge->PumpPosted();
                std::this_thread::sleep_for(1ms);
            }
            // Happens before the thread ends, so once Destroy has joined it, Bridge is null and
            // must not be used.
            Bridge.reset();
            FReady.Set();
        });
        FReady.Wait();
    }
    ~TClientEnd() { Destroy(); }

    /// Destroys the bridge on its own thread.
    void Destroy() {
        // A test may call this before the destructor does: the second call finds the thread no
        // longer joinable and does nothing.
        FDestroy = true;
        if (FThread.joinable()) FThread.join();
    }

    TProbe Probe;
    std::unique_ptr<TEndBridge> Bridge;

private:
    // Started in the constructor's body, when FReady and FDestroy below already exist. They are
    // destroyed before it, so the destructor has to join first.
    std::jthread FThread;
    TEvent FReady;
    std::atomic<bool> FDestroy = false;
};

/// The host end's main thread: delivers what is posted to it until the condition holds.
bool PumpUntil(TBridge& bridge, const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s) {
    // The condition is tested before the clock and before the first pump. If it holds already,
    // nothing is delivered; if it never does, the result is false once the limit has passed.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        bridge.PumpPosted();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

template <class TEndBridge = TTestBridge>
struct TBridgePair {
    TProbe HostProbe;
    TEndBridge Host{{}};
    // Declared last and so destroyed first: the client's thread is joined while Host and its probe
    // still exist.
    std::unique_ptr<TClientEnd<TEndBridge>> Client;

    TBridgePair() {
        HostProbe.Attach(Host);
        Host.Connect();
        // The client joins by the host's name, so the host must exist and have called Connect
        // before this.
        Client = std::make_unique<TClientEnd<TEndBridge>>(Host.Name());
        Host.WaitForConnection(20000);
        EXPECT_TRUE(Host.Connected());
        // One end can count as connected before the other does. Waiting for both lets a test check
        // either end at once.
        EXPECT_TRUE(PumpUntil(Host, [&] { return Client->Bridge->Connected(); }));
    }

    /// A request from the host, with its reply in it; Arg1 of the reply, or -1 when none came.
    int64_t Ask(int32_t id, int64_t argument, TStringView text = {}) {
        // One message carries the request and then its reply, so Arg1 has to be read before
        // Release gives the message back.
        TBridgeMessage* message = Host.AcquireMessage();
        message->Header().Id = id;
        // The flags follow from the id, so the id alone decides which of the client's threads
        // handles the request.
        message->Header().Flags = MessageFlags(id);
        message->Header().Arg1 = argument;
        message->SetText(text);
        const bool answered = Host.Send(shMessages, *message, false);
        const int64_t result = answered ? int64_t(message->Header().Arg1) : -1;
        message->Release();
        return result;
    }
};

} // namespace

TEST(Bridge, TheTwoEndsConnectAndAnswerEachOther) {
    TBridgePair<> pair;
    EXPECT_EQ(pair.HostProbe.Connections, 1);
    EXPECT_EQ(pair.Client->Probe.Connections, 1);
    EXPECT_FALSE(pair.Host.IsClient());
    EXPECT_TRUE(pair.Client->Bridge->IsClient());
    pair.Client->Probe.Handle = [](TBridge&, TBridgeMessage& message) {
        message.Header().Arg1 = message.Header().Arg1 * 2 + int64_t(message.Text().size());
    };
    // 20 * 2 plus the 4 characters of the text is 44; below, 5 * 2 with no text is 10.
    EXPECT_EQ(pair.Ask(miMouseWheel, 20, u"four"), 44); // To the client's main thread.
    EXPECT_EQ(pair.Ask(miSetActive, 5), 10);            // To its processing thread.
}

// The host's thread is blocked in Ask while the client's handler sends a request back. The host
// has to serve it from inside that wait, or each end would wait for the other.
TEST(Bridge, ARequestFromTheOtherEndIsHandledOnTheMainThreadWhileItWaits) {
    TBridgePair<> pair;
    const std::thread::id hostMain = std::this_thread::get_id();
    std::atomic<bool> onMain = false;
    pair.HostProbe.Handle = [&](TBridge&, TBridgeMessage& message) {
        onMain = std::this_thread::get_id() == hostMain;
        message.Header().Arg1 = 7;
    };
    pair.Client->Probe.Handle = [](TBridge& client, TBridgeMessage& message) {
        TBridgeMessage* nested = client.AcquireMessage();
        nested->Header().Id = miMessageBox;
        nested->Header().Flags = MessageFlags(miMessageBox);
        const bool answered = client.Send(shMessages, *nested, false);
        message.Header().Arg1 = answered ? int64_t(nested->Header().Arg1) * 100 : -1;
        nested->Release();
    };
    // The host answers the nested request with 7, and the client returns 7 * 100.
    EXPECT_EQ(pair.Ask(miMouseWheel, 0), 700);
    EXPECT_TRUE(onMain);
}

TEST(Bridge, NothingButTheConnectRequestLeavesBeforeTheConnection) {
    TProbe probe;
    TBridge host({}, 16);
    probe.Attach(host);
    host.Connect();
    TBridgeMessage* message = host.AcquireMessage();
    message->Header().Id = miReset;
    message->Header().Flags = mfSynchronous;
    // There is no client, so Send has to fail instead of waiting for a reply.
    EXPECT_FALSE(host.Send(shMessages, *message, true));
    // A host end that never connected reports its disconnection and nothing else.
    host.Disconnect(drPeerClosed);
    EXPECT_TRUE(probe.Reported(u"Disconnect - reason=1"));
    // The report came through OnReport, but OnDisconnected was not called, so the probe still
    // holds its initial -1.
    EXPECT_EQ(probe.Disconnection, -1);
}

TEST(Bridge, AMessageThatComesBeforeTheConnectionIsDeliveredOnceItStands) {
    TProbe probe;
    TTestBridge host({});
    probe.Attach(host);
    std::atomic<int> early = 0;
    probe.Handle = [&early](TBridge&, TBridgeMessage& message) {
        if (message.Header().Id == miHostText) early = int(message.Header().Arg1);
    };
    host.Connect();
    // Straight into the pipe that the host reads, as a loader could before it asks to connect.
    TMultiMessageWriter raw;
    // Writes to the client's pipe without a client bridge, so the message arrives with no connect
    // request ahead of it.
    ASSERT_TRUE(raw.Open(PipeName(host.Name(), shMessages, TEnd::Client, false), HeaderSize + WrapperPayloadSize, 16));
    // A header without text is enough here. With mfMainThread the message goes to the thread that
    // pumps, and 31 identifies it.
    const TMessageHeader text{.Id = miHostText, .Flags = mfMainThread, .Arg1 = 31};
    ASSERT_EQ(raw.Write(&text, sizeof text, 0), int64_t(sizeof text));
    // False is the expected result: the host pumps for 50 ms and must hold the message back all
    // that time.
    EXPECT_FALSE(PumpUntil(
        host, [&] { return early != 0; }, 50ms));
    TClientEnd<> client(host.Name());
    host.WaitForConnection(20000);
    EXPECT_TRUE(PumpUntil(host, [&] { return early == 31; }));
}

TEST(Bridge, WhatIsPostedAgainBeforeTheOwnerHearsOfItReachesItOnceWithTheNewestValue) {
    TBridge host({}, 16);
    std::vector<std::pair<uintptr_t, intptr_t>> heard;
    host.Events.OnPostedMessage = [&heard](TBridge&, uintptr_t wParam, intptr_t lParam) {
        heard.emplace_back(wParam, lParam);
    };
    using TPosts = std::vector<std::pair<uintptr_t, intptr_t>>;
    // The thread is joined before the first pump, so all 1002 posts are waiting and the outcome
    // does not depend on timing.
    std::thread([&host] {
        for (int i = 1; i <= 1000; ++i) host.PostToOwner(7, i);
        host.PostToOwner(8, -1);
        host.PostToOwner(7, 1001);
    }).join();
    // One pumped message covers both wParams. 7 keeps its place ahead of 8, where it was first
    // posted, but carries its last value, 1001 instead of 1.
    EXPECT_EQ(host.PumpPosted(), 1);
    EXPECT_EQ(heard, (TPosts{{7, 1001}, {8, -1}}));
    // Once heard, it posts anew.
    host.PostToOwner(7, 5);
    EXPECT_EQ(host.PumpPosted(), 1);
    EXPECT_EQ(heard, (TPosts{{7, 1001}, {8, -1}, {7, 5}}));
}

TEST(Bridge, ADataShareGrowsAtBothEndsAndKeepsItsBytes) {
    constexpr int32_t Data = TTestBridge::Data;
    TBridgePair<> pair;
    {
        // The inner scope drops this view before the share grows; a new one is taken afterwards.
        const TShareView before = pair.Host.ShareMemory(Data);
        ASSERT_EQ(before.size(), 65536u);
        // The last byte of the old size, which a copy that falls short would lose.
        before[65535] = std::byte{42};
    }
    ASSERT_TRUE(pair.Host.EnsureShareSize(Data, 100000, true));
    {
        const TShareView after = pair.Host.ShareMemory(Data);
        ASSERT_EQ(after.size(), 100000u);
        EXPECT_EQ(after[65535], std::byte{42});
        after[99999] = std::byte{7};
    }
    EXPECT_EQ(pair.HostProbe.Changed, Data);
    // Polled instead of checked at once, so the test does not rely on both ends changing size at
    // the same moment.
    EXPECT_TRUE(PumpUntil(pair.Host, [&] { return pair.Client->Bridge->ShareSize(Data) == 100000; }));
    EXPECT_EQ(pair.Client->Bridge->ShareMemory(Data)[99999], std::byte{7});
    EXPECT_TRUE(pair.Host.EnsureShareSize(Data, 100, false)); // Never shrinks.
    EXPECT_EQ(pair.Host.ShareSize(Data), 100000);
    // This share refuses to be resized, even to an ordinary size.
    EXPECT_FALSE(pair.Host.ResizeShare(shCallIds, 4096, true));
    // The calls go on after the change.
    EXPECT_EQ(pair.Ask(miSetActive, 5), 5);
}

TEST(Bridge, ABadResizeRequestGetsAFailureForAnAnswer) {
    TBridgePair<> pair;
    // Share 9 does not exist, as the shares here run from 0 to 3. The last two pairs name an
    // existing share but ask for a negative size and for twice the maximum.
    for (const auto& [share, size] :
         {std::pair<int64_t, int64_t>{0, 4096}, {9, 4096}, {1, -5}, {1, MaxShareSize * 2}}) {
        TBridgeMessage* message = pair.Host.AcquireMessage();
        message->Header().Id = miResizeShare;
        message->Header().Flags = mfSynchronous;
        message->Header().Arg1 = share;
        message->Header().Arg2 = size;
        // Send succeeds because an answer came; the refusal itself is in Arg1.
        EXPECT_TRUE(pair.Host.Send(shMessages, *message, false)) << share << " " << size;
        EXPECT_EQ(int64_t(message->Header().Arg1), ResizeRefused);
        message->Release();
    }
    EXPECT_TRUE(pair.Client->Bridge->Connected());
    EXPECT_EQ(pair.Client->Bridge->ShareSize(TTestBridge::Data), 65536);
}

TEST(Bridge, AFailingHandlerDisconnectsAndTellsTheOtherEnd) {
    TBridgePair<> pair;
    pair.Client->Probe.Handle = [](TBridge&, TBridgeMessage&) { throw EError(u"broken"); };
    // The handler throws before it can answer, so Ask gives -1. The host's owner then hears of the
    // disconnection by pumping.
    EXPECT_EQ(pair.Ask(miSetActive, 1), -1);
    EXPECT_TRUE(PumpUntil(pair.Host, [&] { return pair.HostProbe.Disconnection == drPeerClosed; }));
    EXPECT_TRUE(pair.Client->Probe.Reported(u"EXCEPTION (ProcessMessagesInThread idx=0): broken"));
    EXPECT_FALSE(pair.Host.Connected());
}

TEST(Bridge, TheOtherEndGoingAwayEndsTheConnection) {
    TBridgePair<> pair;
    // Returns only after the client's bridge is destroyed, so the host is alone from here on.
    pair.Client->Destroy();
    EXPECT_TRUE(PumpUntil(pair.Host, [&] { return pair.HostProbe.Disconnection == drPeerClosed; }));
    EXPECT_EQ(pair.Ask(miSetActive, 1), -1);
}

namespace {

// Copying the bytes works at any offset, aligned or not. Nothing checks the range, so four bytes
// from `at` must lie within the view.
float FloatAt(const TShareView& bytes, int64_t at) {
    float value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

int32_t Int32At(std::span<const std::byte> bytes, int64_t at) {
    int32_t value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

int32_t Int32At(const TShareView& view, int64_t at) {
    const std::span<const std::byte> bytes = view;
    int32_t value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

} // namespace

TEST(WrapperBridge, TheProcessingBlockGrowsAtBothEndsAndKeepsItsHeader) {
    TBridgePair<TWrapperBridge> pair;
    // 512 + 128 frames of four 4-byte channels take 10240 bytes. The 181 bytes of header put the
    // events at 10421, and with three of them the size rounds up to 10560, a multiple of 32.
    EXPECT_EQ(pair.Host.PrepareProcessBlock(512, 4, 3), 10560);
    EXPECT_EQ(Int32At(pair.Host.Block(), BlockEventsOffsetAt), 10421);
    EXPECT_EQ(Int32At(pair.Host.Block(), BlockEventCountAt), 3);
    EXPECT_EQ(pair.Host.ShareSize(shBlock), 65536);
    std::memset(pair.Host.Block().data(), 0x5A, 120);
    const int64_t large = pair.Host.PrepareProcessBlock(16384, 4, 0);
    // 16512 * 16 + 181 is 264373, which rounds up to 264384. That exceeds the 65536 bytes the
    // share had, so it has to grow.
    EXPECT_EQ(large, ((16512 * 16 + 181) + 31) / 32 * 32);
    EXPECT_EQ(pair.Host.ShareSize(shBlock), large);
    // Byte 119 is the last one filled above, so the header has survived the move to the larger
    // share.
    EXPECT_EQ(pair.Host.Block()[119], std::byte{0x5A});
    EXPECT_EQ(pair.Host.PrepareProcessBlock(100, 2, 0), 2048); // 232 floats a channel, 181 bytes of header.
    EXPECT_EQ(pair.Host.ShareSize(shBlock), large);            // Never shrinks.
    EXPECT_TRUE(PumpUntil(pair.Host, [&] { return pair.Client->Bridge->ShareSize(shBlock) == large; }));
    // A negative frame count gives 0, so a caller has to test for a size above 0 before using the
    // block.
    EXPECT_EQ(pair.Host.PrepareProcessBlock(-1, 2, 0), 0);
}

TEST(WrapperBridge, ABlockIsProcessedByTheLoaderAndAFailureTurnsProcessingOff) {
    TBridgePair<TWrapperBridge> pair;
    std::atomic<int> calls = 0, failures = 0;
    TWrapperBridge& loader = *pair.Client->Bridge;
    pair.Client->Probe.Handle = [&](TBridge&, TBridgeMessage& message) {
        if (message.Header().Id != miProcess) return;
        // Four blocks are sent in all, but the count stops at 2: after this failure the later ones
        // are answered without reaching the handler.
        if (++calls == 2) throw EError(u"plug-in crashed");
        const TShareView block = loader.Block();
        const float doubled = FloatAt(block, BlockHeaderSize) * 2;
        // Leaves the result 64 bytes after the input sample, where the host reads it below: 0.25
        // comes back as 0.5.
        std::memcpy(block.data() + BlockHeaderSize + 4 * 16, &doubled, sizeof doubled);
        message.Header().Arg1 = 1;
    };
    pair.HostProbe.Handle = [&](TBridge&, TBridgeMessage& message) {
        if (message.Header().Id == miProcessFailed) ++failures;
    };
    ASSERT_GT(pair.Host.PrepareProcessBlock(16, 2, 0), 0);
    const float input = 0.25f;
    std::memcpy(pair.Host.Block().data() + BlockHeaderSize, &input, sizeof input);
    ASSERT_TRUE(pair.Host.SendProcess());
    EXPECT_EQ(FloatAt(pair.Host.Block(), BlockHeaderSize + 4 * 16), 0.5f);
    // Answered at once, also after the failure, and each answer says that the block was not processed.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pair.Host.SendBlock(), TWrapperBridge::TBlockOutcome::NotProcessed);
    EXPECT_TRUE(pair.Host.Connected());
    EXPECT_EQ(calls, 2);
    // The notice of the failure is delivered by pumping, and it comes once, not for each refused
    // block.
    EXPECT_TRUE(PumpUntil(pair.Host, [&] { return failures == 1; }));
    EXPECT_TRUE(pair.Client->Probe.Reported(u"EXCEPTION (TBridgeWrapperProcessThread): plug-in crashed"));
}

TEST(WrapperBridge, DispatcherCallsCarryBlocksOfValuesThroughShareSeven) {
    TBridgePair<TWrapperBridge> pair;
    TWrapperBridge& loader = *pair.Client->Bridge;
    pair.Client->Probe.Handle = [&](TBridge&, TBridgeMessage& message) {
        if (message.Header().Id != miDispatcherCall) return;
        // Arg2 is the number of floats. Arg1 brings the opcode and takes the result, so the opcode
        // has to be read before the result is written.
        const int64_t count = message.Header().Arg2;
        const TShareView values = loader.Values();
        auto* floats = reinterpret_cast<float*>(values.data());
        if (message.Header().Arg1 == TWrapperBridge::OpcodeValuesToLoader) {
            double sum = 0;
            for (int64_t i = 0; i < count; ++i) sum += floats[i];
            message.Header().Arg1 = static_cast<int64_t>(sum);
        } else {
            for (int64_t i = 0; i < count; ++i) floats[i] = float(i) / 2;
            message.Header().Arg1 = count;
        }
    };
    std::vector<float> values(1000, 3.0f);
    // A thousand values of 3 add up to 3000. They take 4000 bytes, which the share must be able to
    // hold.
    EXPECT_EQ(pair.Host.SendDispatcherCall(TWrapperBridge::OpcodeValuesToLoader, 1000, 0, values.data()), 3000);
    EXPECT_GE(pair.Host.ShareSize(shValues), 4000);
    std::vector<float> back(1000);
    EXPECT_EQ(pair.Host.SendDispatcherCall(TWrapperBridge::OpcodeValuesFromLoader, 1000, 0, back.data()), 1000);
    EXPECT_EQ(back[999], 499.5f);
}

TEST(WrapperBridge, TheInformationArraysAreFoundOnlyWhenTheirCountsAreTrue) {
    TBridgePair<TWrapperBridge> pair;
    TWrapperBridge& loader = *pair.Client->Bridge;
    // Writes the six counts straight into the loader's information share. No handler is set, so
    // the refresh request leaves them as they are.
    const auto setCounts = [&](std::array<uint32_t, 6> counts) {
        std::memcpy(loader.Info().data() + InfoCountsAt, counts.data(), sizeof counts);
    };
    setCounts({3, 2, 1, 1, 0, 0});
    pair.Host.SendRefreshInfo(15);
    // Array 1 starts behind the three entries of array 0, 196 bytes each: 9968 + 588 = 10556.
    EXPECT_EQ(pair.Host.InfoArrays()[1].Offset, 9968 + 3 * 196);
    EXPECT_EQ(pair.Host.InfoArrays()[3].Count, 1u);
    setCounts({3, 2, 1, 1, 0, 100000});
    pair.Host.SendRefreshInfo(15);
    // One count that is too large discards all the arrays, not just its own.
    for (const TInfoArray& array : pair.Host.InfoArrays()) EXPECT_EQ(array.Offset, 0);
}

TEST(WrapperBridge, DrainingTakesWhatFitsAndKeepsTheRest) {
    TSimpleBridgeEventBuffer events;
    for (int32_t i = 0; i < 5; ++i) events.Add({.Kind = ekNoteOn, .Value = i});
    std::vector<std::byte> block(10 * EventRecordSize);
    // Takes the values 0 and 1. The next call asks for 10, gets the remaining 2, 3 and 4, and
    // writes them from the start of the block again.
    EXPECT_EQ(events.Drain(block, 2), 2);
    EXPECT_EQ(events.Count(), 3);
    EXPECT_EQ(events.Drain(block, 10), 3);
    EXPECT_EQ(Int32At(block, offsetof(TEventRecord, Value)), 2);
    EXPECT_EQ(events.Drain(std::span(block).first(EventRecordSize - 1), 10), 0);
}

} // namespace kestrin
