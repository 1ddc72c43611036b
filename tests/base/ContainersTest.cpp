/*
 * Exercises the lists, the lock-free queue and the thread bank at their edges: deletion, reuse of
 * parked items, duplicates, a full or empty queue, throwing jobs and early release. The queue and
 * bank tests run real threads, so the order in which locals are declared decides what is still
 * alive while those threads end.
 */
#include "base/AbcStringlist.h"
#include "base/Errors.h"
#include "base/LFFIFO.h"
#include "base/QuickLists.h"
#include "base/ThreadBank.h"
#include "base/Threads.h"
#include "support/Test.h"

namespace kestrin {

TEST(QuickLists, DeletingKeepsTheOrderOnlyWhenAsked) {
    for (const bool keepOrder : {true, false}) {
        TQuickList<int> list(keepOrder);
        for (int i = 0; i < 90; ++i) list.Add(i);
        list.Delete(0);
        // Without order the last item, 89, fills the gap; with it the rest move up and 1 comes
        // first.
        EXPECT_EQ(list[0], keepOrder ? 1 : 89);
        EXPECT_EQ(list.Count(), 89);
        EXPECT_EQ(list.Capacity(), 100);
    }
}

TEST(QuickLists, ParkedItemsComeBack) {
    TQuickGrowList<int> pool;
    for (const int item : {1, 2, 3}) pool.Add(item);
    EXPECT_EQ(pool.Remove(1), 0);
    // Remove parks the item behind the used ones. The second call finds it there at index 2 and
    // leaves the used count alone.
    EXPECT_EQ(pool.Remove(1), 2);
    EXPECT_EQ(pool.Used(), 2);
    EXPECT_EQ(pool.TakeParked(), 1);

    TBufList<int> blocks;
    for (const int value : {10, 20, 30}) *blocks.Add() = value;
    const int* parked = blocks.GetItem(1);
    blocks.Delete(1);
    // Insert hands back the parked block with its old content, so 20 reappears at the front
    // without being written again.
    EXPECT_EQ(blocks.Insert(0), parked);
    EXPECT_EQ((std::array{blocks[0], blocks[1], blocks[2]}), (std::array{20, 10, 30}));
}

TEST(AbcStringlist, SortsFindsAndTreatsDuplicatesAsTold) {
    TAbcStringlist list(true, false);
    for (const TStringView text : {u"delta", u"Charlie", u"", u"alpha", u"ALPHA"}) list.InsertSorted(text);
    // ALPHA equals alpha when case is ignored and is dropped, which leaves alpha, Charlie, delta.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Find(u"CHARLIE"), 1);
    EXPECT_EQ(list.Find(u"bravo"), -1);

    list.Duplicates = dupAccept;
    // An accepted duplicate goes in front of its equal.
    EXPECT_EQ(list.InsertSorted(u"DELTA"), 2);
    list.Duplicates = dupError;
    EXPECT_THROW(list.InsertSorted(u"Alpha"), EStringListError);
    list.SetStoreUpperCase(true);
    EXPECT_EQ(list[0], u"ALPHA");
}

TEST(LFFIFO, TenMillionItemsCrossInOrder) {
    constexpr int Total = 10'000'000;
    TLFFIFO<int> queue(64, 100'000);
    // Declared after the queue, the thread is joined before the queue goes. If an assertion leaves
    // the test early, the stop request ends the producer, even one waiting on a full queue.
    const std::jthread producer = StartThread([&](std::stop_token stop) {
        for (int i = 0; i < Total && !stop.stop_requested();) {
            if (int* slot = queue.GetWriteSlot()) {
                *slot = i++;
                queue.Publish();
            } else {
                std::this_thread::yield();
            }
        }
    });
    for (int expected = 0; expected < Total;) {
        if (const int* item = queue.Consume())
            ASSERT_EQ(*item, expected++);
        else
            std::this_thread::yield();
    }
}

TEST(LFFIFO, GrowsOnlyWhenFull) {
    TLFFIFO<int> queue(0);
    for (int i = 0; i < 100; ++i) {
        *queue.GetWriteSlot() = i;
        queue.Publish();
        EXPECT_EQ(*queue.Consume(), i);
    }
    // Count tells of slots, not of waiting items: each item is consumed before the next is
    // written, so one slot serves all hundred.
    EXPECT_EQ(queue.Count(), 1);
    EXPECT_EQ(queue.Consume(), nullptr);
}

TEST(ThreadBank, EverySlotRunsOnceARunEvenIfOneThrows) {
    std::array<int, 40> calls{};
    TThreadBankWork work;
    ASSERT_TRUE(work.AcquireThreadBankJob(0, 0, {}));
    // Asking for 0 slots gives one for each thread of the bank.
    EXPECT_EQ(work.Job()->SlotCount, work.Bank()->ThreadCount());
    EXPECT_NE(work.Job()->Event, nullptr);
    // 37 slots from index 3 on run as 3 to 39. Each writes just its own counter, so no lock is
    // needed. The throw in slot 5 must neither stop the run nor lower its count.
    work.InitThreadBankJob(37, 3, [&calls](const TThreadBankSlot& slot) {
        ++calls[slot.Index];
        if (slot.Index == 5) throw EError(u"Failed");
    });
    for (int run = 0; run < 50; ++run) ASSERT_EQ(work.RunThreadBankJob(), 37);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(calls[i], i < 3 ? 0 : 50);
}

TEST(ThreadBank, ABankThatGoesAsSoonAsItCameEndsItsThreads) {
    // The threads may not have started yet, or be on their way to sleep, when the last holder lets go.
    for (int round = 0; round < 200; ++round) {
        TThreadBankWork work;
        ASSERT_TRUE(work.AcquireThreadBankJob(0, 0, [](const TThreadBankSlot&) {}));
        // Odd rounds run the job before letting go; even rounds release a bank that was never
        // used.
        if (round % 2) {
            EXPECT_EQ(work.RunThreadBankJob(), work.Bank()->ThreadCount());
        }
    }
}

} // namespace kestrin
