#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <utility>

namespace kestrin {

/// The bytes of a sample. Unlike a vector it can grow in place and does not clear what is about to be overwritten,
/// which matters at hundreds of megabytes. Whatever cannot allocate throws std::bad_alloc and changes nothing.
class TSampleBuffer {
public:
    TSampleBuffer() = default;
    explicit TSampleBuffer(size_t size, bool zeroFill = false) : FSize(size) {
        if (size == 0) return;
        FData.reset(static_cast<uint8_t*>(zeroFill ? std::calloc(size, 1) : std::malloc(size)));
        if (!FData) throw std::bad_alloc();
    }
    explicit TSampleBuffer(std::span<const uint8_t> bytes) : TSampleBuffer(bytes.size()) {
        std::ranges::copy(bytes, Data());
    }
    TSampleBuffer(TSampleBuffer&& other) noexcept { *this = std::move(other); }
    TSampleBuffer& operator=(TSampleBuffer&& other) noexcept {
        FData = std::move(other.FData);
        FSize = std::exchange(other.FSize, 0);
        return *this;
    }

    uint8_t* Data() const { return FData.get(); }
    size_t Size() const { return FSize; }
    std::span<uint8_t> Bytes() const { return {Data(), FSize}; }

    template <class T>
    std::span<T> As() const {
        return {reinterpret_cast<T*>(Data()), FSize / sizeof(T)};
    }

    /// Keeps the contents. Shrinking never fails.
    void Resize(size_t size) {
        if (size == 0) {
            FData.reset();
        } else if (void* moved = std::realloc(FData.get(), size)) {
            std::ignore = FData.release();
            FData.reset(static_cast<uint8_t*>(moved));
        } else if (size > FSize) {
            throw std::bad_alloc();
        }
        FSize = size;
    }

private:
    struct TFree {
        void operator()(uint8_t* data) const { std::free(data); }
    };

    std::unique_ptr<uint8_t, TFree> FData;
    size_t FSize = 0;
};

} // namespace kestrin
