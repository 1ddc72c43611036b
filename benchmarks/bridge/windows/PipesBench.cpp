#include "PingPong.h"
#include "base/Files.h"
#include "bridge/windows/Peer.h"
#include "hosting/bridge/Pipes.h"
#include "hosting/bridge/WrapperBridge.h"

#include "support/Benchmark.h"
#include <cstring>
#include <memory>
#include <vector>

#include <string>

namespace kestrin {

// A message to another process and its answer back, against the least that a round trip between two processes can
// cost: one event each way.
TEST(Pipes, ARoundTripToAnotherProcess) {
    const TString name = NewGUIDString();
    TMultiMessageWriter out;
    TMultiMessageReader in;
    ASSERT_TRUE(out.Open(name + u"_in", sizeof(TPeerMessage), 16));
    ASSERT_TRUE(in.Open(name + u"_out", sizeof(TPeerMessage), 16));
    TPeerProcess echo(u"echo " + name);
    TEventPingPong pingPong;
    ASSERT_TRUE(echo.Started() && pingPong.Ready());

    TPeerMessage message;
    bool failed = false;
    const TTimings timings = TimeBoth(
        [&] {
            failed |= out.Write(&message, sizeof message, 10000) != sizeof message;
            failed |= in.Read(&message, sizeof message, 10000) != sizeof message;
            ++message.Sequence;
        },
        [&] { failed |= !pingPong.RoundTrip(); });
    const char end = 0;
    out.Write(&end, 1, 10000);
    EXPECT_FALSE(failed);
    EXPECT_EQ(echo.ExitCode(), 0u);
    EXPECT_EQ(pingPong.Stop(), 0u);
    PrintRatio("a message through the pipes and back / an event ping-pong between two processes", 2, timings,
               std::to_string(int(timings.Ours * 1e6)) + " us a round trip");
}

// A block of 512 frames, two channels in and two out, processed in the loader, against the least that it can cost: an
// event each way and the copies of the audio in and out.
TEST(Bridge, ABlockProcessedInTheLoader) {
    constexpr int Frames = 512;
    auto owned = std::make_unique<TWrapperBridge>(u"");
    TWrapperBridge& host = *owned;
    host.Connect();
    TPeerProcess loader(u"wrapper " + host.Name());
    ASSERT_TRUE(loader.Started());
    host.SetPeerProcess(loader.Handle());
    host.WaitForConnection(20000);
    ASSERT_TRUE(host.Connected());
    TEventPingPong pingPong;
    ASSERT_TRUE(pingPong.Ready());

    std::vector<float> in(2 * Frames, 0.5f), out(2 * Frames), area(4 * Frames);
    const size_t channel = Frames * sizeof(float);
    bool failed = false;
    const TTimings timings = TimeBoth(
        [&] {
            failed |= host.PrepareProcessBlock(Frames, 4, 0) == 0;
            {
                const TShareView block = host.Block();
                const int32_t frames = Frames;
                std::memcpy(block.data() + bridge::BlockFramesAt, &frames, sizeof frames);
                std::memcpy(block.data() + bridge::BlockHeaderSize, in.data(), 2 * channel);
            }
            failed |= !host.SendProcess();
            std::memcpy(out.data(), host.Block().data() + bridge::BlockHeaderSize + 2 * channel, 2 * channel);
        },
        [&] {
            std::memcpy(area.data(), in.data(), 2 * channel);
            failed |= !pingPong.RoundTrip();
            std::memcpy(out.data(), area.data(), 2 * channel);
        });
    EXPECT_FALSE(failed);
    EXPECT_EQ(out[Frames + 7], 0.5f);
    EXPECT_EQ(pingPong.Stop(), 0u);
    owned.reset(); // The loader ends when its host goes.
    EXPECT_EQ(loader.ExitCode(), 0u);
    PrintRatio("a block of 512 frames processed in the loader / an event ping-pong and the block's copies", 1.5,
               timings, std::to_string(int(timings.Ours * 1e6)) + " us a block");
}

} // namespace kestrin
