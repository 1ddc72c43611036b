#pragma once

#include "graphics/GraphicErrors.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace kestrin {

/// Walks over the bytes of a picture file. Whatever is missing or wrong throws EInvalidGraphic.
class TPictureReader {
public:
    explicit TPictureReader(std::span<const uint8_t> bytes) : FRest(bytes) {}

    static void Require(bool condition) {
        if (!condition) ThrowInvalidDIB();
    }

    /// A few bytes of compressed data can claim any size, so there is a limit: 8192 x 8192, or as much in any shape.
    static void RequireSize(int64_t width, int64_t height) {
        constexpr int64_t MostPixels = 1 << 26;
        Require(width > 0 && height > 0 && width <= MostPixels / height);
    }

    std::span<const uint8_t> Take(uint64_t count) {
        Require(count <= FRest.size());
        const auto taken = FRest.first(count);
        FRest = FRest.subspan(count);
        return taken;
    }

    /// A little-endian number or record.
    template <class T>
    T Read() {
        T value;
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }

    uint32_t ReadBigEndian() { return __builtin_bswap32(Read<uint32_t>()); }
    std::span<const uint8_t> Rest() const { return FRest; }

private:
    std::span<const uint8_t> FRest;
};

} // namespace kestrin
