#pragma once

#include <algorithm>
#include <cassert>
#include <memory>
#include <utility>

namespace kestrin {

/// What the three lists share: an array of slots that grows in steps and is never checked in a release build.
/// Without `keepOrder` the last item fills the hole that a deletion leaves.
template <class TSlot>
class TCustomQuickList {
public:
    explicit TCustomQuickList(bool keepOrder = true) : FKeepOrder(keepOrder) {}

    int Count() const { return FCount; }
    int Capacity() const { return FCapacity; }

    /// Items beyond the new capacity are lost.
    void SetCapacity(int capacity) {
        if (capacity == FCapacity) return;
        auto items = capacity > 0 ? std::make_unique<TSlot[]>(capacity) : nullptr;
        std::move(FItems.get(), FItems.get() + std::min(capacity, FCapacity), items.get());
        FItems = std::move(items);
        FCapacity = capacity;
        FCount = std::min(FCount, capacity);
    }

    /// Empties the list and frees its memory.
    void Clear() { SetCapacity(0); }

protected:
    void GrowIfFull() {
        if (FCount == FCapacity) SetCapacity(FCapacity + (FCapacity < 65 ? 16 : FCapacity / 4));
    }

    /// Takes the item at `index` out of the first `last` + 1 and leaves it at `last`.
    void Park(int index, int last) {
        assert(index >= 0 && index <= last);
        TSlot* items = FItems.get();
        if (FKeepOrder)
            std::rotate(items + index, items + index + 1, items + last + 1);
        else
            std::swap(items[index], items[last]);
    }

    TSlot& Slot(int index) const {
        assert(index >= 0 && index < FCount);
        return FItems[index];
    }

    std::unique_ptr<TSlot[]> FItems;
    int FCount = 0;
    int FCapacity = 0;
    bool FKeepOrder;
};

/// A list of pointers or other small values. It never frees what they point to.
template <class T>
class TQuickList : public TCustomQuickList<T> {
public:
    using TCustomQuickList<T>::TCustomQuickList;

    T GetItem(int index) const { return this->Slot(index); }
    T& operator[](int index) const { return this->Slot(index); }
    T* begin() const { return this->FItems.get(); }
    T* end() const { return begin() + this->FCount; }

    /// -1 when absent.
    int IndexOf(T item) const {
        const T* found = std::find(begin(), end(), item);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }

    void Add(T item) {
        this->GrowIfFull();
        this->FItems[this->FCount++] = item;
    }

    void Delete(int index) { this->Park(index, --this->FCount); }

    void SetCount(int count) {
        if (count > this->FCapacity) this->SetCapacity(count);
        this->FCount = count;
    }
};

/// A pool: the first `Used` items are in use, and the rest are parked behind them to be taken again.
template <class T>
class TQuickGrowList : private TQuickList<T> {
    using TBase = TQuickList<T>;

public:
    using TBase::TBase, TBase::Count, TBase::Capacity, TBase::GetItem, TBase::operator[], TBase::IndexOf;

    int Used() const { return FUsed; }

    /// The items in use.
    T* begin() const { return TBase::begin(); }
    T* end() const { return begin() + FUsed; }

    /// Puts the first parked item back in use; a default value when there is none.
    T TakeParked() { return FUsed < Count() ? GetItem(FUsed++) : T(); }

    /// Adds a new item in use.
    void Add(T item) {
        TBase::Add(item);
        std::swap((*this)[FUsed++], (*this)[Count() - 1]);
    }

    /// Parks an item.
    void Delete(int index) { this->Park(index, --FUsed); }

    /// Parks an item if it is in use. Returns where it was, or -1.
    int Remove(T item) {
        const int index = IndexOf(item);
        if (index >= 0 && index < FUsed) Delete(index);
        return index;
    }

    void SetCount(int count) {
        TBase::SetCount(count);
        FUsed = count;
    }

    void Clear() {
        TBase::Clear();
        FUsed = 0;
    }

private:
    int FUsed = 0;
};

/// A list of blocks that it owns and that never move. A deleted block is parked and handed out again with its old
/// contents, so a list that has reached its working size allocates nothing.
template <class T>
class TBufList : public TCustomQuickList<std::unique_ptr<T>> {
public:
    using TCustomQuickList<std::unique_ptr<T>>::TCustomQuickList;

    T* GetItem(int index) const { return this->Slot(index).get(); }
    T& operator[](int index) const { return *GetItem(index); }

    int IndexOf(const T* block) const {
        for (int i = 0; i < this->FCount; ++i)
            if (GetItem(i) == block) return i;
        return -1;
    }

    T* Add() { return Insert(this->FCount); }

    T* Insert(int index) {
        assert(index >= 0 && index <= this->FCount);
        this->GrowIfFull();
        SetCount(this->FCount + 1);
        auto* items = this->FItems.get();
        std::rotate(items + index, items + this->FCount - 1, items + this->FCount);
        return GetItem(index);
    }

    void Delete(int index) { this->Park(index, --this->FCount); }

    void SetCount(int count) {
        if (count > this->FCapacity) this->SetCapacity(count);
        for (int i = this->FCount; i < count; ++i)
            if (!this->FItems[i]) this->FItems[i] = NewBuffer();
        this->FCount = count;
    }

private:
    static std::unique_ptr<T> NewBuffer() { return std::make_unique_for_overwrite<T>(); }
};

} // namespace kestrin
