#include "base/Stream.h"

#include "base/Memory.h"

#include <algorithm>

namespace kestrin {
namespace {

constexpr size_t BlockSize = 64 * 1024;

size_t ReadAt(TByteView bytes, int64_t& position, void* buffer, size_t count) {
    if (position >= std::ssize(bytes)) return 0;
    count = std::min<size_t>(count, bytes.size() - position);
    MoveBytes(bytes.data() + position, buffer, count);
    position += count;
    return count;
}

/// A place before the start, or beyond what 64 bits hold, is refused.
int64_t SeekIn(TByteView bytes, int64_t& position, int64_t offset, TSeekOrigin origin) {
    const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position : std::ssize(bytes);
    if (int64_t target; !__builtin_add_overflow(base, offset, &target) && target >= 0) position = target;
    return position;
}

} // namespace

int64_t TStream::Size() {
    const int64_t position = Position();
    const int64_t size = Seek(0, soEnd);
    SetPosition(position);
    return size;
}

void TStream::ReadBuffer(void* buffer, size_t count) {
    for (size_t done = 0, got; done < count; done += got) {
        got = Read(static_cast<uint8_t*>(buffer) + done, count - done);
        if (got == 0) throw EStreamError(u"Stream read error");
    }
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
    for (size_t done = 0, put; done < count; done += put) {
        put = Write(static_cast<const uint8_t*>(buffer) + done, count - done);
        if (put == 0) throw EStreamError(u"Stream write error");
    }
}

TBytes TStream::ReadBytes(size_t count) {
    TBytes bytes;
    while (bytes.size() < count) {
        const size_t start = bytes.size();
        bytes.resize(start + std::min(count - start, std::max(start, BlockSize)));
        ReadBuffer(bytes.data() + start, bytes.size() - start);
    }
    return bytes;
}

TBytes TStream::ReadToEnd() {
    TBytes bytes(Remaining());
    ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

void TStream::CopyFrom(TStream& source, int64_t count) {
    for (; count > 0; count -= BlockSize) WriteBytes(source.ReadBytes(std::min<int64_t>(count, BlockSize)));
}

size_t TViewStream::Read(void* buffer, size_t count) {
    return ReadAt(FView, FPosition, buffer, count);
}

int64_t TViewStream::Seek(int64_t offset, TSeekOrigin origin) {
    return SeekIn(FView, FPosition, offset, origin);
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
    return ReadAt(FBytes, FPosition, buffer, count);
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
    if (count == 0) return 0;
    FBytes.resize(std::max(FBytes.size(), FPosition + count));
    MoveBytes(buffer, FBytes.data() + FPosition, count);
    FPosition += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    return SeekIn(FBytes, FPosition, offset, origin);
}

} // namespace kestrin
