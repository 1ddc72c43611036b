#pragma once

#include "base/Stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>
#include <utility>

namespace kestrin {

inline std::string_view AsText(TByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline TByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/// The text before the first zero byte, or all of it.
inline std::string_view UpToZero(TByteView bytes) {
    return AsText(bytes).substr(0, AsText(bytes).find('\0'));
}

/// Walks over bytes that nobody vouches for. It never reads beyond them: what is missing comes as zeros or as a
/// shorter view, and `Overran` remembers it.
class TByteReader {
public:
    explicit TByteReader(TByteView bytes) : FRest(bytes) {}

    TByteView Rest() const { return FRest; }
    size_t Remaining() const { return FRest.size(); }
    bool Overran() const { return FOverran; }

    TByteView Take(uint64_t count) {
        FOverran |= count > FRest.size();
        const TByteView taken = FRest.first(std::min<uint64_t>(count, FRest.size()));
        FRest = FRest.subspan(taken.size());
        return taken;
    }
    TByteReader& Skip(uint64_t count) { return Take(count), *this; }
    std::string_view Text(uint64_t count) { return AsText(Take(count)); }

    uint8_t Byte() { return Little<uint8_t>(); }
    template <class T>
    T Little() {
        return std::bit_cast<T>(Fixed<sizeof(T)>());
    }
    template <class T>
    T Big() {
        auto bytes = Fixed<sizeof(T)>();
        std::ranges::reverse(bytes);
        return std::bit_cast<T>(bytes);
    }

private:
    template <size_t Size>
    std::array<uint8_t, Size> Fixed() {
        std::array<uint8_t, Size> value{};
        if (const TByteView taken = Take(Size); taken.size() == Size) std::copy_n(taken.data(), Size, value.data());
        return value;
    }

    TByteView FRest;
    bool FOverran = false;
};

} // namespace kestrin
