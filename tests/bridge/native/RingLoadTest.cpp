/*
 * Loads one in-process pipe from four threads at once while the test thread reads everything back.
 * The reader keeps one counter per writer, because only the order within a writer is fixed and the
 * four streams may interleave freely. Losses, repeats and swaps show up in those counters, and a
 * last read looks for anything left over.
 */
#include "bridge/PipePair.h"

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace kestrin {

// Under the sanitizers; the Windows build sends as many from another process.
TEST(Pipes, AMillionMessagesFromFourWritersArriveOnceAndInOrder) {
    constexpr int Writers = 4, PerWriter = 250'000;
    struct TMessage {
        int32_t Writer, Sequence;
    };
    TMultiPair pipe(sizeof(TMessage), 64);
    std::vector<std::jthread> writers;
    std::atomic<int> failed = 0;
    for (int w = 0; w < Writers; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < PerWriter; ++i) {
                const TMessage message{w, i};
                if (pipe.Writer.Write(&message, sizeof message, -1) != sizeof message) ++failed;
            }
        });
    std::array<int, Writers> next{};
    int wrong = 0;
    for (int received = 0; received < Writers * PerWriter; ++received) {
        // Starts at -1 so that a read which left the fields untouched fails the range check below,
        // before Writer is used as an index.
        TMessage message{-1, -1};
        ASSERT_EQ(pipe.Reader.Read(&message, sizeof message, -1), int64_t(sizeof message));
        ASSERT_TRUE(message.Writer >= 0 && message.Writer < Writers);
        // The counter moves on even after a mismatch. If a writer's messages arrive as 0, 1, 1,
        // the third is compared with 2 and counts as wrong.
        if (message.Sequence != next[message.Writer]++) ++wrong;
    }
    // Joins the threads, so failed has its final value when it is checked.
    writers.clear();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(next, (std::array<int, Writers>{PerWriter, PerWriter, PerWriter, PerWriter}));
    TMessage extra;
    // With a timeout of 0 the read returns at once, and 0 means that the pipe is empty.
    EXPECT_EQ(pipe.Reader.Read(&extra, sizeof extra, 0), 0);
}

} // namespace kestrin
