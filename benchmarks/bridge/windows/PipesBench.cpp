#include "RoundTrip.h"
#include "bridge/windows/Peer.h"
#include "hosting/bridge/Pipes.h"
#include "hosting/bridge/WrapperBridge.h"
#include "support/Benchmark.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kestrin {

using namespace round_trip;

// A message to another process and its answer back, against the least that a round trip between two processes can
// cost.
TEST(Pipes, ARoundTripToAnotherProcess) {
    TRoundTrips yardsticks;
    const TString name = NewGUIDString();
    TMultiMessageWriter out;
    TMultiMessageReader in;
    ASSERT_TRUE(out.Open(name + u"_in", sizeof(TPeerMessage), 16));
    ASSERT_TRUE(in.Open(name + u"_out", sizeof(TPeerMessage), 16));
    TPeerProcess echo(u"echo " + name);
    ASSERT_TRUE(echo.Started());

    TPeerMessage message;
    bool wrong = false;
    const auto roundTrip = [&](int ms) {
        ++message.Sequence;
        const int32_t sent = message.Sequence;
        if (out.Write(&message, sizeof message, ms) != sizeof message) return false;
        if (in.Read(&message, sizeof message, ms) != sizeof message) return false;
        wrong |= message.Sequence != sent;
        return true;
    };
    // The first message waits for the echo to start, however long that takes.
    if (!roundTrip(HandshakeMs)) {
        PrintNotMeasured("a message through the pipes and back", "the echo did not answer");
        return;
    }
    PrintAgainstRoundTrips(
        "a message through the pipes and back", 2, [&] { return roundTrip(RoundTripMs); }, [] {}, [] {}, NoisyRounds,
        yardsticks);
    const char end = 0;
    out.Write(&end, 1, RoundTripMs);
    EXPECT_FALSE(wrong);
    echo.ExitCode();
}

// A block of 512 frames, two channels in and two out, processed in the loader, against the least that it can cost: a
// round trip between the processes and the copies of the audio in and out.
TEST(Bridge, ABlockProcessedInTheLoader) {
    constexpr int Frames = 512;
    TRoundTrips yardsticks;
    auto owned = std::make_unique<TWrapperBridge>(u"");
    TWrapperBridge& host = *owned;
    host.Connect();
    TPeerProcess loader(u"wrapper " + host.Name());
    ASSERT_TRUE(loader.Started());
    host.SetPeerProcess(loader.Handle());
    host.WaitForConnection(HandshakeMs);
    if (!host.Connected()) return PrintNotMeasured("a block of 512 frames processed in the loader", "no connection");

    std::vector<float> in(2 * Frames, 0.5f), out(2 * Frames), area(4 * Frames);
    const size_t channel = Frames * sizeof(float);
    bool wrong = false;
    PrintAgainstRoundTrips(
        "a block of 512 frames processed in the loader", 1.5,
        [&] {
            if (host.PrepareProcessBlock(Frames, 4, 0) == 0) return false;
            {
                const TShareView block = host.Block();
                const int32_t frames = Frames;
                std::memcpy(block.data() + bridge::BlockFramesAt, &frames, sizeof frames);
                std::memcpy(block.data() + bridge::BlockHeaderSize, in.data(), 2 * channel);
            }
            if (!host.SendProcess()) return false;
            std::memcpy(out.data(), host.Block().data() + bridge::BlockHeaderSize + 2 * channel, 2 * channel);
            wrong |= out[Frames + 7] != 0.5f;
            return true;
        },
        [&] { std::memcpy(area.data(), in.data(), 2 * channel); },
        [&] { std::memcpy(out.data(), area.data(), 2 * channel); }, UsualRounds, yardsticks);
    EXPECT_FALSE(wrong);
    owned.reset(); // The loader ends when its host goes.
    loader.ExitCode();
}

} // namespace kestrin
