#pragma once

#include "base/Errors.h"

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace kestrin {

using TBytes = std::vector<uint8_t>;
using TByteView = std::span<const uint8_t>;

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

/// A sequence of bytes with a position. Values are stored as they lie in memory, that is, little-endian.
class TStream {
public:
    virtual ~TStream() = default;

    /// These two return the bytes really moved.
    virtual size_t Read(void* buffer, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t count) = 0;

    /// Returns the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t position) { Seek(position, soBeginning); }
    int64_t Size();
    int64_t Remaining() { return std::max<int64_t>(Size() - Position(), 0); }

    /// These move every byte or throw EStreamError.
    void ReadBuffer(void* buffer, size_t count);
    void WriteBuffer(const void* buffer, size_t count);
    void WriteBytes(TByteView bytes) { WriteBuffer(bytes.data(), bytes.size()); }

    /// Like `ReadBuffer`, but memory grows only as bytes arrive: safe with a count that came from the stream itself.
    TBytes ReadBytes(size_t count);

    /// Everything from the position on.
    TBytes ReadToEnd();

    template <class T>
    T ReadValue() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        ReadBuffer(&value, sizeof value);
        return value;
    }

    /// Name the type, as in `WriteValue<int32_t>(count)`: it is the file format.
    template <class T>
    void WriteValue(const std::type_identity_t<T>& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        WriteBuffer(&value, sizeof value);
    }

    /// Copies `count` bytes from the source's position, or throws.
    void CopyFrom(TStream& source, int64_t count);
};

/// Reads bytes that somebody else keeps.
class TViewStream : public TStream {
public:
    explicit TViewStream(TByteView bytes) : FView(bytes) {}

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void*, size_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    TByteView FView;
    int64_t FPosition = 0;
};

/// Keeps its own bytes and grows as it is written.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(TBytes bytes) : FBytes(std::move(bytes)) {}

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

    const TBytes& Bytes() const { return FBytes; }
    TBytes& Bytes() { return FBytes; }
    void Clear() { *this = {}; }

private:
    TBytes FBytes;
    int64_t FPosition = 0;
};

} // namespace kestrin
