#include "hosting/bridge/SharedRing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>

namespace kestrin {
namespace {

constexpr int ReadCommitAt = 0, ReadPosAt = 4, WriteCommitAt = 8, WritePosAt = 12;
constexpr int IndexAt = 0, NextAt = 4, ReadDoneAt = 8, WriteDoneAt = 12, DataSizeAt = 16;
constexpr int32_t MaxSlots = 1 << 20;
constexpr int64_t MaxMemory = int64_t(1) << 40;

std::atomic_ref<int32_t> Int32At(std::byte* at) {
    return std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(at));
}

/// Milliseconds left before `deadline`, for a wait; -1 waits without limit.
int Remaining(int timeout, std::chrono::steady_clock::time_point deadline) {
    if (timeout < 0) return -1;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, timeout));
}

} // namespace

int64_t TLFSharedRingBuffer::MemorySize(int64_t slotSize, int32_t count) {
    // Slots of whole Int32s keep every field of every slot aligned for the locked instructions.
    if (count < 2 || count > MaxSlots || slotSize <= SlotHeaderSize || slotSize % 4 != 0 || slotSize > MaxMemory)
        return 0;
    const int64_t size = HeaderSize + slotSize * count;
    return size <= MaxMemory ? size : 0;
}

TLFSharedRingBuffer::TLFSharedRingBuffer(std::byte* memory, int64_t slotSize, int32_t count, TStringView dataEventName,
                                         TStringView spaceEventName, bool initialise)
    : FMemory(memory), FSlotSize(slotSize), FCount(count) {
    if (initialise) {
        for (int32_t i = 0; i < count; ++i) {
            std::byte* slot = memory + HeaderSize + slotSize * i;
            std::memset(slot, 0, SlotHeaderSize);
            Int32At(slot + IndexAt).store(i);
            Int32At(slot + NextAt).store(Next(i));
        }
        for (int at : {ReadCommitAt, ReadPosAt, WriteCommitAt, WritePosAt}) Int32At(memory + at).store(0);
    }
    FData.Open(dataEventName, TEventReset::Auto);
    FSpace.Open(spaceEventName, TEventReset::Auto);
    // The reader waits for data and announces space; the writer the other way round.
    FRead.Commit = ReadCommitAt, FRead.Position = ReadPosAt, FRead.Done = ReadDoneAt, FRead.Signal = &FSpace;
    FWrite.Commit = WriteCommitAt, FWrite.Position = WritePosAt, FWrite.Done = WriteDoneAt, FWrite.Signal = &FData;
    for (TSide* side : {&FRead, &FWrite}) {
        side->Abort.Open({}, TEventReset::Manual);
        side->Wake.Open({}, TEventReset::Auto);
    }
    FRead.Waits[0] = &FData, FWrite.Waits[0] = &FSpace;
    for (TSide* side : {&FRead, &FWrite}) side->Waits[1] = &side->Abort, side->Waits[2] = &side->Wake;
}

bool TLFSharedRingBuffer::IsValid() const {
    return FData.IsOpen() && FSpace.IsOpen() && FRead.Abort.IsOpen() && FRead.Wake.IsOpen() && FWrite.Abort.IsOpen() &&
           FWrite.Wake.IsOpen();
}

bool TLFSharedRingBuffer::InRange(int32_t index) {
    if (index >= 0 && index < FCount) return true;
    MarkBroken();
    return false;
}

std::byte* TLFSharedRingBuffer::Slot(int32_t index) {
    if (!InRange(index)) return nullptr;
    std::byte* slot = FMemory + HeaderSize + FSlotSize * index;
    Int32At(slot + IndexAt).store(index, std::memory_order_relaxed);
    return slot;
}

std::byte* TLFSharedRingBuffer::Acquire(TSide& side, int theirCommit, int timeout) {
    const bool writing = &side == &FWrite;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeout, 0));
    while (!FAborted) {
        {
            // The claim is serialised among this end's threads: a thread that read a position and then lost the
            // processor could otherwise win its exchange a whole lap later, when the same position stands for a full
            // ring, and write over a message that is not yet read. Only this end's process moves this position.
            std::lock_guard guard(side.Claim);
            int32_t position = Int32At(FMemory + side.Position).load();
            const int32_t commit = Int32At(FMemory + theirCommit).load();
            std::byte* slot = Slot(position);
            if (!slot || !InRange(commit) || !InRange(Int32At(FMemory + side.Commit).load())) return nullptr;
            // A writer needs the slot after this one free; a reader needs this one committed.
            const bool ready = writing ? Next(position) != commit : position != commit;
            if (ready && Int32At(FMemory + side.Position).compare_exchange_strong(position, Next(position)))
                return slot;
            if (ready) continue;
        }
        if (WaitForAny(side.Waits, Remaining(timeout, deadline)) != 0) return nullptr;
    }
    return nullptr;
}

std::byte* TLFSharedRingBuffer::AcquireWrite(int timeout) {
    return Acquire(FWrite, ReadCommitAt, timeout);
}

std::byte* TLFSharedRingBuffer::AcquireRead(int timeout) {
    return Acquire(FRead, WriteCommitAt, timeout);
}

void TLFSharedRingBuffer::Release(TSide& side, std::byte* slot) {
    Int32At(slot + side.Done).store(1);
    // Whoever releases the oldest slot publishes it and every later one already released. The commits of this end's
    // threads are serialised: one that read the commit and then lost the processor could otherwise take the flag of
    // a later lap's slot and stall the ring for good.
    std::lock_guard guard(side.Committing);
    for (;;) {
        int32_t commit = Int32At(FMemory + side.Commit).load();
        std::byte* oldest = Slot(commit);
        int32_t done = 1;
        if (!oldest || !Int32At(oldest + side.Done).compare_exchange_strong(done, 0)) return;
        Int32At(FMemory + side.Commit).compare_exchange_strong(commit, Next(commit));
        side.Signal->Set();
    }
}

void TLFSharedRingBuffer::ReleaseWrite(std::byte* slot) {
    Release(FWrite, slot);
}

void TLFSharedRingBuffer::ReleaseRead(std::byte* slot) {
    Release(FRead, slot);
}

int64_t TLFSharedRingBuffer::DataSize(std::byte* slot) const {
    int64_t size = 0;
    std::memcpy(&size, slot + DataSizeAt, sizeof size);
    return size >= 0 && size <= DataCapacity() ? size : -1;
}

void TLFSharedRingBuffer::SetDataSize(std::byte* slot, int64_t size) {
    std::memcpy(slot + DataSizeAt, &size, sizeof size);
}

void TLFSharedRingBuffer::Wake() {
    FRead.Wake.Set();
    FWrite.Wake.Set();
}

void TLFSharedRingBuffer::Abort() {
    FAborted = true;
    FRead.Abort.Set();
    FWrite.Abort.Set();
}

} // namespace kestrin
