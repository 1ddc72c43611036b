#pragma once

// A ring of fixed-size slots in memory that two processes share, moved by compare-exchanges. Its layout is part
// of what the two ends speak:
//
//     0  Int32 ReadCommit   oldest slot the reader has not yet released
//     4  Int32 ReadPos      next slot the reader takes
//     8  Int32 WriteCommit  oldest slot the writer has not yet released
//    12  Int32 WritePos     next slot the writer takes
//    16  the slots, each:   Int32 Index, Int32 Next, Int32 ReadDone, Int32 WriteDone, Int64 DataSize, the data
//
// Only one process takes and releases the slots of each side, so each end serialises its own threads' claims and
// commits, which keeps a stale position from being taken a whole lap later. One slot always stays empty, so a ring of
// n slots holds n - 1 messages. Slots become readable in ring order even
// when writers release them out of order. The other process may write anything into these bytes: every position and
// size read from them is checked, and a ring found broken behaves as aborted.

#include "hosting/bridge/SharedObjects.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace kestrin {

class TLFSharedRingBuffer {
public:
    static constexpr int64_t HeaderSize = 16;
    static constexpr int64_t SlotHeaderSize = 24;

    /// The bytes that a ring of `count` slots of `slotSize` bytes needs; 0 when no ring can be made of them.
    static int64_t MemorySize(int64_t slotSize, int32_t count);

    /// A view of the ring in `memory`, which holds at least `MemorySize` bytes. `initialise` lays the ring out
    /// empty, which the end that made the memory does. The events are the pipe's: data is set when a written slot is
    /// committed, space when a read one is.
    TLFSharedRingBuffer(std::byte* memory, int64_t slotSize, int32_t count, TStringView dataEventName,
                        TStringView spaceEventName, bool initialise);

    /// Whether every event could be opened.
    bool IsValid() const;

    /// A slot to fill, or null when the ring stayed full for `timeout` ms, was woken or aborted.
    std::byte* AcquireWrite(int timeout);
    /// A filled slot to read, or null when the ring stayed empty for `timeout` ms, was woken or aborted.
    std::byte* AcquireRead(int timeout);
    void ReleaseWrite(std::byte* slot);
    void ReleaseRead(std::byte* slot);

    std::byte* Data(std::byte* slot) const { return slot + SlotHeaderSize; }
    int64_t DataCapacity() const { return FSlotSize - SlotHeaderSize; }
    /// The bytes that the writer put into the slot; -1 when the number lies outside the slot.
    int64_t DataSize(std::byte* slot) const;
    void SetDataSize(std::byte* slot, int64_t size);

    /// Ends one wait of each side.
    void Wake();
    /// Ends every wait, now and later.
    void Abort();
    bool Aborted() const { return FAborted; }
    /// Whether the other process left a position or a size in the ring that no ring can hold; such a ring is aborted.
    bool Broken() const { return FBroken; }
    void MarkBroken() {
        FBroken = true;
        Abort();
    }

private:
    struct TSide {
        int Commit, Position, Done; // Offsets of its fields in the header and in a slot.
        TSyncEvent* Signal;         // Set when this side commits.
        TSyncEvent Abort, Wake;
        TSyncEvent* Waits[3];
        std::mutex Claim;      // Taking a slot, among this end's threads.
        std::mutex Committing; // Publishing released slots, the same way.
    };

    std::byte* Acquire(TSide& side, int theirCommit, int timeout);
    void Release(TSide& side, std::byte* slot);
    /// Whether a position read from shared memory names a slot; a ring with one that does not is aborted.
    bool InRange(int32_t index);
    /// The slot at a position read from shared memory; null, and the ring aborted, when the position is out of range.
    std::byte* Slot(int32_t index);
    int32_t Next(int32_t index) const { return index + 1 == FCount ? 0 : index + 1; }

    std::byte* FMemory;
    int64_t FSlotSize;
    int32_t FCount;
    TSyncEvent FData, FSpace;
    TSide FRead, FWrite;
    std::atomic<bool> FAborted = false, FBroken = false;
};

} // namespace kestrin
