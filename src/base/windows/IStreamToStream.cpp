/*
 * Passes reads, writes and seeks on to a COM stream. The constructor takes a reference and the
 * destructor gives it back, so the source must not be null.
 */
#include "base/windows/IStreamToStream.h"

#include "base/windows/Win32.h"

#include <objidl.h>

namespace kestrin {
namespace {

ULONG Limited(size_t count) {
    // COM counts in 32 bits. A larger request is cut to MAXLONG, and the returned count tells the
    // caller how much is left to ask for.
    return static_cast<ULONG>(std::min<size_t>(count, MAXLONG));
}

} // namespace

TIStreamToStream::TIStreamToStream(IStream* source) : FSource(source) {
    FSource->AddRef();
}

TIStreamToStream::~TIStreamToStream() {
    FSource->Release();
}

size_t TIStreamToStream::Read(void* buffer, size_t count) {
    ULONG moved = 0;
    FSource->Read(buffer, Limited(count), &moved);
    return moved;
}

size_t TIStreamToStream::Write(const void* buffer, size_t count) {
    ULONG moved = 0;
    FSource->Write(buffer, Limited(count), &moved);
    return moved;
}

int64_t TIStreamToStream::Seek(int64_t offset, TSeekOrigin origin) {
    constexpr DWORD Methods[] = {STREAM_SEEK_SET, STREAM_SEEK_CUR, STREAM_SEEK_END};
    ULARGE_INTEGER position{};
    FSource->Seek({.QuadPart = offset}, Methods[origin], &position);
    return static_cast<int64_t>(position.QuadPart);
}

} // namespace kestrin
