#include "hosting/bridge/Bridge.h"
#include "base/Errors.h"
#include "support/Test.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace kestrin {
namespace {

using namespace bridge;
using namespace std::chrono_literals;

/// What a bridge told its owner.
struct TProbe {
    std::mutex Lock;
    std::vector<TString> Reports;
    std::atomic<int> Connections = 0, Disconnection = -1, Changed = -1;
    std::function<void(TBridge&, TBridgeMessage&)> Handle;

    void Attach(TBridge& bridge) {
        bridge.Events.OnConnected = [this](TBridge&) { ++Connections; };
        bridge.Events.OnDisconnected = [this](TBridge&, int32_t reason) { Disconnection = reason; };
        bridge.Events.OnShareChanged = [this](TBridge&, int32_t share) { Changed = share; };
        bridge.Events.OnReport = [this](TBridge&, TStringView text, bool, bool, bool) {
            std::lock_guard guard(Lock);
            Reports.emplace_back(text);
        };
        bridge.Events.OnMessage = [this](TBridge& sender, int32_t, TBridgeMessage& message) {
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
    static constexpr int32_t Data = 3;
    explicit TTestBridge(TStringView name) : TBridge(name, WrapperPayloadSize) {
        const TShareSpec data[] = {WrapperShares[shRequest]};
        AddShares(data);
    }
};

/// Runs the other end on a thread of its own, which is its main thread and delivers what is posted to it.
class TClientEnd {
public:
    explicit TClientEnd(TStringView name) {
        FThread = std::jthread([this, name = TString(name)](std::stop_token stop) {
            Bridge = std::make_unique<TTestBridge>(name);
            Probe.Attach(*Bridge);
            Bridge->Connect();
            FReady.Set();
            while (!stop.stop_requested() && !FDestroy) {
                Bridge->PumpPosted();
                std::this_thread::sleep_for(1ms);
            }
            Bridge.reset();
            FReady.Set();
        });
        FReady.Wait();
    }
    ~TClientEnd() { Destroy(); }

    /// Destroys the bridge on its own thread.
    void Destroy() {
        FDestroy = true;
        if (FThread.joinable()) FThread.join();
    }

    TProbe Probe;
    std::unique_ptr<TBridge> Bridge;

private:
    std::jthread FThread;
    TEvent FReady;
    std::atomic<bool> FDestroy = false;
};

/// The host end's main thread: delivers what is posted to it until the condition holds.
bool PumpUntil(TBridge& bridge, const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        bridge.PumpPosted();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct TBridgePair {
    TProbe HostProbe;
    TTestBridge Host{{}};
    std::unique_ptr<TClientEnd> Client;

    TBridgePair() {
        HostProbe.Attach(Host);
        Host.Connect();
        Client = std::make_unique<TClientEnd>(Host.Name());
        Host.WaitForConnection(20000);
        EXPECT_TRUE(Host.Connected());
        EXPECT_TRUE(PumpUntil(Host, [&] { return Client->Bridge->Connected(); }));
    }

    /// A request from the host, with its reply in it; Arg1 of the reply, or -1 when none came.
    int64_t Ask(int32_t id, int64_t argument, TStringView text = {}) {
        TBridgeMessage* message = Host.AcquireMessage();
        message->Header().Id = id;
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
    TBridgePair pair;
    EXPECT_EQ(pair.HostProbe.Connections, 1);
    EXPECT_EQ(pair.Client->Probe.Connections, 1);
    EXPECT_FALSE(pair.Host.IsClient());
    EXPECT_TRUE(pair.Client->Bridge->IsClient());
    pair.Client->Probe.Handle = [](TBridge&, TBridgeMessage& message) {
        message.Header().Arg1 = message.Header().Arg1 * 2 + int64_t(message.Text().size());
    };
    EXPECT_EQ(pair.Ask(miMouseWheel, 20, u"four"), 44); // To the client's main thread.
    EXPECT_EQ(pair.Ask(miSetActive, 5), 10);            // To its processing thread.
}

TEST(Bridge, ARequestFromTheOtherEndIsHandledOnTheMainThreadWhileItWaits) {
    TBridgePair pair;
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
    EXPECT_FALSE(host.Send(shMessages, *message, true));
    // A host end that never connected reports its disconnection and nothing else.
    host.Disconnect(drPeerClosed);
    EXPECT_TRUE(probe.Reported(u"Disconnect - reason=1"));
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
    ASSERT_TRUE(raw.Open(PipeName(host.Name(), shMessages, TEnd::Client, false), HeaderSize + WrapperPayloadSize, 16));
    const TMessageHeader text{.Id = miHostText, .Flags = mfMainThread, .Arg1 = 31};
    ASSERT_EQ(raw.Write(&text, sizeof text, 0), int64_t(sizeof text));
    EXPECT_FALSE(PumpUntil(
        host, [&] { return early != 0; }, 50ms));
    TClientEnd client(host.Name());
    host.WaitForConnection(20000);
    EXPECT_TRUE(PumpUntil(host, [&] { return early == 31; }));
}

TEST(Bridge, ADataShareGrowsAtBothEndsAndKeepsItsBytes) {
    constexpr int32_t Data = TTestBridge::Data;
    TBridgePair pair;
    const std::span<std::byte> before = pair.Host.ShareMemory(Data);
    ASSERT_EQ(before.size(), 65536u);
    before[65535] = std::byte{42};
    ASSERT_TRUE(pair.Host.EnsureShareSize(Data, 100000, true));
    const std::span<std::byte> after = pair.Host.ShareMemory(Data);
    ASSERT_EQ(after.size(), 100000u);
    EXPECT_EQ(after[65535], std::byte{42});
    EXPECT_EQ(pair.HostProbe.Changed, Data);
    EXPECT_TRUE(PumpUntil(pair.Host, [&] { return pair.Client->Bridge->ShareSize(Data) == 100000; }));
    after[99999] = std::byte{7};
    EXPECT_EQ(pair.Client->Bridge->ShareMemory(Data)[99999], std::byte{7});
    EXPECT_TRUE(pair.Host.EnsureShareSize(Data, 100, false)); // Never shrinks.
    EXPECT_EQ(pair.Host.ShareSize(Data), 100000);
    EXPECT_FALSE(pair.Host.ResizeShare(shCallIds, 4096, true));
    // The calls go on after the change.
    EXPECT_EQ(pair.Ask(miSetActive, 5), 5);
}

TEST(Bridge, ABadResizeRequestGetsAFailureForAnAnswer) {
    TBridgePair pair;
    for (const auto& [share, size] :
         {std::pair<int64_t, int64_t>{0, 4096}, {9, 4096}, {1, -5}, {1, MaxShareSize * 2}}) {
        TBridgeMessage* message = pair.Host.AcquireMessage();
        message->Header().Id = miResizeShare;
        message->Header().Flags = mfSynchronous;
        message->Header().Arg1 = share;
        message->Header().Arg2 = size;
        EXPECT_TRUE(pair.Host.Send(shMessages, *message, false)) << share << " " << size;
        EXPECT_EQ(int64_t(message->Header().Arg1), ResizeRefused);
        message->Release();
    }
    EXPECT_TRUE(pair.Client->Bridge->Connected());
    EXPECT_EQ(pair.Client->Bridge->ShareSize(TTestBridge::Data), 65536);
}

TEST(Bridge, AFailingHandlerDisconnectsAndTellsTheOtherEnd) {
    TBridgePair pair;
    pair.Client->Probe.Handle = [](TBridge&, TBridgeMessage&) { throw EError(u"broken"); };
    EXPECT_EQ(pair.Ask(miSetActive, 1), -1);
    EXPECT_TRUE(PumpUntil(pair.Host, [&] { return pair.HostProbe.Disconnection == drPeerClosed; }));
    EXPECT_TRUE(pair.Client->Probe.Reported(u"EXCEPTION (ProcessMessagesInThread idx=0): broken"));
    EXPECT_FALSE(pair.Host.Connected());
}

TEST(Bridge, TheOtherEndGoingAwayEndsTheConnection) {
    TBridgePair pair;
    pair.Client->Destroy();
    EXPECT_TRUE(PumpUntil(pair.Host, [&] { return pair.HostProbe.Disconnection == drPeerClosed; }));
    EXPECT_EQ(pair.Ask(miSetActive, 1), -1);
}

} // namespace kestrin
