#include "bridge/windows/Peer.h"
#include "hosting/bridge/Bridge.h"
#include "support/Test.h"

#include <chrono>

namespace kestrin {

TEST(Bridge, ALoaderThatDiesInTheMiddleOfACallIsNoticedAtOnce) {
    TBridge host({}, bridge::WrapperPayloadSize);
    std::atomic<int> reason = -1;
    host.Events.OnDisconnected = [&reason](TBridge&, int32_t why) { reason = why; };
    host.Connect();
    TPeerProcess loader(u"client " + host.Name());
    ASSERT_TRUE(loader.Started());
    host.SetPeerProcess(loader.Handle());
    host.WaitForConnection(20000);
    ASSERT_TRUE(host.Connected());

    TBridgeMessage* request = host.AcquireMessage();
    request->Header().Id = bridge::miReset;
    request->Header().Flags = bridge::MessageFlags(bridge::miReset);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(host.Send(bridge::shMessages, *request, true));
    const auto noticed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(noticed, std::chrono::milliseconds(1500));
    // The ping share's reader tells the main thread, which disconnects. The loader's handle stays open until then,
    // since that reader watches the process through it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (reason == -1 && std::chrono::steady_clock::now() < end) {
        host.PumpPosted();
        Sleep(1);
    }
    EXPECT_EQ(reason, drPeerEnded);
    EXPECT_FALSE(host.Connected());
    EXPECT_EQ(loader.ExitCode(), 3u);
}

} // namespace kestrin
