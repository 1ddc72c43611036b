#pragma once

#include "base/Files.h"

#include <memory>

namespace kestrin {

/// Bytes of a file, readable for as long as this object lives.
class TMappedBytes {
public:
    TMappedBytes() = default;
    TMappedBytes(const uint8_t* base, size_t size) : FBase(base, {size}) {}

    explicit operator bool() const { return FBase != nullptr; }
    TByteView Bytes() const { return {FBase.get(), FBase ? FBase.get_deleter().Size : 0}; }

private:
    struct TUnmap {
        size_t Size;
        void operator()(const uint8_t* base) const;
    };
    std::unique_ptr<const uint8_t, TUnmap> FBase;
};

/// A read-only mapping of a whole file, which outlives the stream it was made from. Any thread may map views.
class TFileMapping {
public:
    /// Null for an empty file, and when the system refuses.
    static std::shared_ptr<const TFileMapping> Create(TFileStream& file);

    /// Views begin at multiples of this.
    static int64_t Granularity();

    TFileMapping(intptr_t handle, int64_t size) : FHandle(handle), FSize(size) {}
    TFileMapping(const TFileMapping&) = delete;
    TFileMapping& operator=(const TFileMapping&) = delete;
    ~TFileMapping();

    int64_t Size() const { return FSize; }

    /// Empty when the bytes cannot be mapped.
    TMappedBytes Map(int64_t offset, int64_t size) const;

private:
    bool Holds(int64_t offset, int64_t size) const { return offset >= 0 && size > 0 && size <= FSize - offset; }

    intptr_t FHandle;
    int64_t FSize;
};

inline int64_t DownToGranularity(int64_t offset) {
    return offset / TFileMapping::Granularity() * TFileMapping::Granularity();
}
inline int64_t UpToGranularity(int64_t offset) {
    return DownToGranularity(offset + TFileMapping::Granularity() - 1);
}

} // namespace kestrin
