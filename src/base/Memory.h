#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace kestrin {

/// Copies bytes between ranges that may overlap. Like `ZeroBytes` it works without the vector library.
inline void MoveBytes(const void* source, void* dest, ptrdiff_t count) {
    if (count > 0) std::memmove(dest, source, static_cast<size_t>(count));
}

inline void ZeroBytes(void* dest, ptrdiff_t count) {
    if (count > 0) std::memset(dest, 0, static_cast<size_t>(count));
}

// Locked operations on the plain counters of fixed-layout records.

inline int32_t AtomicIncrement(int32_t& counter) {
    return ++std::atomic_ref(counter);
}
inline int32_t AtomicDecrement(int32_t& counter) {
    return --std::atomic_ref(counter);
}
inline int32_t AtomicExchange(int32_t& target, int32_t value) {
    return std::atomic_ref(target).exchange(value);
}

/// Working memory that is reused from call to call and never shrinks.
class TScratchBuffer {
public:
    /// A block of at least `length` bytes. Its contents are undefined, also after a call that did not grow it.
    void* Reserve(size_t length) {
        if (FSize < length) {
            Release();
            FData = std::make_unique_for_overwrite<std::byte[]>(length + Headroom);
            FSize = length + Headroom;
        }
        return FData.get();
    }

    template <class T>
    T* ReserveItems(size_t count) {
        return static_cast<T*>(Reserve(count * sizeof(T)));
    }

    void Release() {
        FData.reset();
        FSize = 0;
    }

    void* Data() const { return FData.get(); }
    size_t Size() const { return FSize; }

private:
    static constexpr size_t Headroom = 512; // So that slowly growing requests rarely allocate.

    std::unique_ptr<std::byte[]> FData;
    size_t FSize = 0;
};

} // namespace kestrin
