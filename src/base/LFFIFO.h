#pragma once

#include <atomic>
#include <limits>
#include <utility>

namespace kestrin {

/// A queue between exactly one producer thread and one consumer thread, without a lock. It is a ring of items that
/// grows only when the producer finds it full, so at its working size it allocates nothing.
///
///     if (TJob* job = queue.GetWriteSlot()) { *job = ...; queue.Publish(); }   // Producer
///     while (TJob* job = queue.Consume()) Run(*job);                           // Consumer
template <class T>
class TLFFIFO {
public:
    explicit TLFFIFO(int initialCount = 1, int maxCount = std::numeric_limits<int>::max()) : FMaxCount(maxCount) {
        Reset(initialCount);
    }
    ~TLFFIFO() { Clear(); }
    TLFFIFO(const TLFFIFO&) = delete;
    TLFFIFO& operator=(const TLFFIFO&) = delete;

    /// Builds the ring anew, empty. Neither thread may be using it.
    void Reset(int initialCount) {
        Clear();
        FFirst = new TItem;
        FReadPos = FWritePos = FFirst->Next = FFirst;
        while (FCount < initialCount - 1 && InsertAfter(*FFirst)) {}
    }

    /// Producer: the item to fill, as its last use left it. Null when the ring is full and may not grow.
    T* GetWriteSlot() {
        TItem& last = *FWritePos.load(std::memory_order_relaxed);
        if (last.Next == FReadPos.load(std::memory_order_acquire) && !InsertAfter(last)) return nullptr;
        return &last.Next->Payload;
    }

    /// Producer: hands the filled item over.
    void Publish() { FWritePos.store(FWritePos.load(std::memory_order_relaxed)->Next, std::memory_order_release); }

    /// Consumer: the next item, which is its own until the next call that finds one. Null when the queue is empty.
    T* Consume() {
        TItem* last = FReadPos.load(std::memory_order_relaxed);
        if (last == FWritePos.load(std::memory_order_acquire)) return nullptr;
        TItem* next = last->Next;
        FReadPos.store(next, std::memory_order_release);
        return &next->Payload;
    }

    /// Producer: how many items can wait at once without the ring growing.
    int Count() const { return FCount; }

private:
    struct TItem {
        T Payload{};
        TItem* Next = nullptr;
    };

    bool InsertAfter(TItem& item) {
        if (FCount >= FMaxCount) return false;
        item.Next = new TItem{.Next = item.Next};
        ++FCount;
        return true;
    }

    void Clear() {
        for (; FFirst && FCount >= 0; --FCount) delete std::exchange(FFirst, FFirst->Next);
        FFirst = nullptr;
        FCount = 0;
    }

    TItem* FFirst = nullptr;
    int FCount = 0;
    const int FMaxCount;
    alignas(64) std::atomic<TItem*> FReadPos;
    alignas(64) std::atomic<TItem*> FWritePos;
};

} // namespace kestrin
