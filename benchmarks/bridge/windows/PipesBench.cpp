#include "base/Files.h"
#include "bridge/windows/Peer.h"
#include "hosting/bridge/Pipes.h"
#include "support/Benchmark.h"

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
    TSyncEvent ping, pong, stop;
    ASSERT_TRUE(ping.Open(name + u"_ping", TEventReset::Auto) && pong.Open(name + u"_pong", TEventReset::Auto) &&
                stop.Open(name + u"_stop", TEventReset::Auto));
    TPeerProcess echo(u"echo " + name), events(u"events " + name);
    ASSERT_TRUE(echo.Started() && events.Started());

    TPeerMessage message;
    bool failed = false;
    TSyncEvent* const pongs[] = {&pong};
    const TTimings timings = TimeBoth(
        [&] {
            failed |= out.Write(&message, sizeof message, 10000) != sizeof message;
            failed |= in.Read(&message, sizeof message, 10000) != sizeof message;
            ++message.Sequence;
        },
        [&] {
            ping.Set();
            failed |= WaitForAny(pongs, 10000) != 0;
        });
    const char end = 0;
    out.Write(&end, 1, 10000);
    stop.Set();
    EXPECT_FALSE(failed);
    EXPECT_EQ(echo.ExitCode(), 0u);
    EXPECT_EQ(events.ExitCode(), 0u);
    PrintRatio("a message through the pipes and back / an event ping-pong between two processes", 2, timings,
               std::to_string(int(timings.Ours * 1e6)) + " us a round trip");
}

} // namespace kestrin
