/*
 * Repeats the load test with the writers in a second process, so the messages cross a process
 * border through a named pipe. The test reads a million messages and checks them per writer, then
 * uses the peer's exit code to learn whether its writes succeeded.
 */
#include "base/Files.h"
#include "bridge/windows/Peer.h"
#include "hosting/bridge/Pipes.h"
#include "support/Test.h"

#include <array>

namespace kestrin {

TEST(Pipes, AMillionMessagesFromFourWritersInAnotherProcessArriveOnceAndInOrder) {
    constexpr int Writers = 4, PerWriter = 250'000;
    // A new name for each run keeps two runs at the same time out of each other's pipe.
    const TString name = NewGUIDString();
    TMultiMessageReader reader;
    ASSERT_TRUE(reader.Open(name, sizeof(TPeerMessage), 64));
    TPeerProcess peer(u"write " + name + u" " + IntToStr(Writers) + u" " + IntToStr(PerWriter));
    ASSERT_TRUE(peer.Started());
    std::array<int, Writers> next{};
    int wrong = 0;
    for (int received = 0; received < Writers * PerWriter; ++received) {
        TPeerMessage message{-1, -1};
        ASSERT_EQ(reader.Read(&message, sizeof message, 20000), int64_t(sizeof message)) << received;
        ASSERT_TRUE(message.Writer >= 0 && message.Writer < Writers);
        if (message.Sequence != next[message.Writer]++) ++wrong;
    }
    // Waits for the peer to end, so nothing can be written after this and the last read below is
    // final.
    EXPECT_EQ(peer.ExitCode(), 0u);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(next, (std::array<int, Writers>{PerWriter, PerWriter, PerWriter, PerWriter}));
    TPeerMessage extra;
    EXPECT_EQ(reader.Read(&extra, sizeof extra, 0), 0);
}

} // namespace kestrin
