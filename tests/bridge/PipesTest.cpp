/*
 * Runs the shared ring buffer and the message pipes inside one process, where reader and writer
 * meet through a common name. A time limit of 0 asks for an answer at once and -1 sets no limit,
 * while a result of 0 bytes or a null slot means that nothing was moved. Several cases wait
 * without a limit on one thread while another ends the wait, so a lost signal shows as a hang
 * rather than a failed check.
 */
#include "base/Files.h"
#include "bridge/PipePair.h"
#include "support/Test.h"

#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace kestrin {
namespace {

struct TRingMemory {
    static constexpr int64_t SlotSize = 8 + TLFSharedRingBuffer::SlotHeaderSize;
    std::vector<std::byte> Bytes = std::vector<std::byte>(TLFSharedRingBuffer::MemorySize(SlotSize, 4));
    TString Name = NewGUIDString();
    // Built on `Bytes` and `Name`, so it has to stay declared after both: members are initialised
    // in order of declaration.
    TLFSharedRingBuffer Ring{Bytes.data(), SlotSize, 4, Name + u"_data", Name + u"_space", true};

    void SetInt32(int at, int32_t value) { std::memcpy(Bytes.data() + at, &value, sizeof value); }
};

} // namespace

TEST(Pipes, ARingOfSixteenSlotsHoldsFifteenMessagesAndTheNextWriteTimesOut) {
    TMultiPair pipe(8);
    for (int64_t i = 0; i < 15; ++i) ASSERT_EQ(pipe.Writer.Write(&i, sizeof i, 0), 8) << i;
    int64_t extra = 15;
    // One of the sixteen slots stays free, so the ring is full at 15. This write waits out its
    // limit and queues nothing, as the last read shows.
    EXPECT_EQ(pipe.Writer.Write(&extra, sizeof extra, 20), 0);
    for (int64_t i = 0; i < 15; ++i) {
        int64_t value = -1;
        ASSERT_EQ(pipe.Reader.Read(&value, sizeof value, 0), 8);
        EXPECT_EQ(value, i);
    }
    EXPECT_EQ(pipe.Reader.Read(&extra, sizeof extra, 0), 0);
}

TEST(Pipes, SlotsReleasedOutOfOrderBecomeReadableInRingOrder) {
    TRingMemory memory;
    TLFSharedRingBuffer& ring = memory.Ring;
    std::byte* first = ring.AcquireWrite(0);
    std::byte* second = ring.AcquireWrite(0);
    ASSERT_TRUE(first && second);
    ring.ReleaseWrite(second);
    // The second slot is ready, but the first is still being written; handing out the second now
    // would swap the messages.
    EXPECT_EQ(ring.AcquireRead(0), nullptr);
    ring.ReleaseWrite(first);
    EXPECT_EQ(ring.AcquireRead(0), first);
    EXPECT_EQ(ring.AcquireRead(0), second);
}

TEST(Pipes, LongMessagesAreCutAndShortReadsLoseTheRest) {
    TMultiPair pipe(4);
    const char text[] = "abcdefgh";
    // Slots hold 4 bytes, so "abcdefgh" is stored as "abcd". Reading 2 of them yields "ab" and
    // uses up the message: "cd" is gone and the next read starts at "efgh".
    EXPECT_EQ(pipe.Writer.Write(text, 8, 0), 4);
    EXPECT_EQ(pipe.Writer.Write(text + 4, 4, 0), 4);
    char read[8] = {};
    EXPECT_EQ(pipe.Reader.Read(read, 2, 0), 2);
    EXPECT_EQ(std::string(read, 2), "ab");
    EXPECT_EQ(pipe.Reader.Read(read, 8, 0), 4);
    EXPECT_EQ(std::string(read, 4), "efgh");
}

TEST(Pipes, AnAbortedPipeAnswersAtOnceEvenWithoutATimeLimit) {
    TMultiPair pipe(8, 2);
    int64_t value = 1;
    // A ring of two holds one message, so this write fills it and the next has to wait.
    ASSERT_EQ(pipe.Writer.Write(&value, sizeof value, 0), 8);
    std::thread blocked([&] { EXPECT_EQ(pipe.Writer.Write(&value, sizeof value, -1), 0); });
    pipe.Writer.Abort();
    blocked.join();
    EXPECT_EQ(pipe.Writer.Write(&value, sizeof value, -1), 0);

    EXPECT_EQ(pipe.Reader.Read(&value, sizeof value, -1), 8);
    std::thread reading([&] { EXPECT_EQ(pipe.Reader.Read(&value, sizeof value, -1), 0); });
    pipe.Reader.Abort();
    reading.join();
    EXPECT_EQ(pipe.Reader.Read(&value, sizeof value, -1), 0);
}

TEST(Pipes, WakingEndsOneWaitWithNothing) {
    TMultiPair pipe(8);
    int64_t value = 0;
    std::thread waiting([&] { EXPECT_EQ(pipe.Reader.Read(&value, sizeof value, -1), 0); });
    // A wake that arrives before the thread waits must be kept for it, or the join would never
    // return.
    pipe.Reader.Wake();
    waiting.join();
}

TEST(Pipes, ALaterEndKeepsWhatIsQueuedAndAnEmptyNameGetsAGUID) {
    TMultiMessageWriter writer;
    ASSERT_TRUE(writer.Open({}, 8, 4));
    EXPECT_EQ(writer.Name().size(), NewGUIDString().size());
    EXPECT_EQ(writer.Name().front(), u'{');
    const int64_t sent = 42;
    ASSERT_EQ(writer.Write(&sent, sizeof sent, 0), 8);
    TMultiMessageReader reader;
    // Opening the second end must leave the ring's positions alone, or the queued message would be
    // lost.
    ASSERT_TRUE(reader.Open(writer.Name(), 8, 4));
    int64_t received = 0;
    EXPECT_EQ(reader.Read(&received, sizeof received, 0), 8);
    EXPECT_EQ(received, sent);
}

TEST(Pipes, PositionsAndSizesFromTheOtherSideAreCheckedBeforeUse) {
    // A position beyond the slots breaks the ring instead of reaching past it.
    for (const int field : {0, 4, 8, 12}) {
        TRingMemory memory;
        // With four slots both 1000 and -3 are out of range; the negative one would pass a check
        // of the upper bound alone.
        memory.SetInt32(field, field == 8 ? -3 : 1000);
        memory.Ring.AcquireRead(0);
        memory.Ring.AcquireWrite(0);
        EXPECT_TRUE(memory.Ring.Aborted()) << field;
        EXPECT_EQ(memory.Ring.AcquireWrite(-1), nullptr) << field;
    }
    // A size beyond the slot breaks the pipe: neither that message nor any after it is believed.
    TMultiPair pipe(8);
    int64_t value = 7;
    ASSERT_EQ(pipe.Writer.Write(&value, sizeof value, 0), 8);
    // This intact message shows that the second read fails because the pipe is broken, not because
    // it is empty.
    ASSERT_EQ(pipe.Writer.Write(&value, sizeof value, 0), 8);
    TSharedMemory view;
    ASSERT_TRUE(view.Open(pipe.Writer.Name() + u"_memory", 16 + 32));
    const int64_t lie = int64_t(1) << 40;
    // Overwrites bytes 32 to 39 of the block: past 16 bytes of positions and 16 into the first
    // slot, where the message's size stands.
    std::memcpy(view.Memory() + 16 + 16, &lie, sizeof lie);
    std::array<std::byte, 64> read{};
    EXPECT_FALSE(pipe.Reader.Broken());
    EXPECT_EQ(pipe.Reader.Read(read.data(), read.size(), 0), 0);
    EXPECT_TRUE(pipe.Reader.Broken());
    EXPECT_EQ(pipe.Reader.Read(read.data(), read.size(), 0), 0);
    // A block that is smaller than its name promises is not mapped at all.
    TSharedMemory small;
    EXPECT_FALSE(small.Open(pipe.Writer.Name() + u"_memory", 1 << 20));
}

TEST(Pipes, ASingleWriterWaitsForTheReadersAnswer) {
    using TSinglePair = TPipePair<TSingleMessageReader, TSingleMessageWriter>;
    TSinglePair silent(52, 0, false);
    std::array<std::byte, 52> message{}, read{};
    // Nobody answers, so the write reports 0, although its message stays and can still be read.
    EXPECT_EQ(silent.Writer.Write(message.data(), message.size(), 20), 0);
    EXPECT_EQ(silent.Reader.Read(read.data(), read.size(), 0), 52);
    // The late answer to the abandoned write does not pass for the answer to the next one.
    silent.Reader.Acknowledge();
    EXPECT_EQ(silent.Writer.Write(message.data(), message.size(), 20), 0);

    TSinglePair answering(52, 0, true);
    std::thread reader([&] {
        std::array<std::byte, 52> taken{};
        EXPECT_EQ(answering.Reader.Read(taken.data(), taken.size(), -1), 52);
        EXPECT_EQ(taken[3], std::byte{9});
    });
    message[3] = std::byte{9};
    EXPECT_EQ(answering.Writer.Write(message.data(), message.size(), -1), 52);
    reader.join();
}

} // namespace kestrin
