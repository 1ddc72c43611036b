#pragma once

#include "base/Stream.h"

struct IStream;

namespace kestrin {

/// Lets code that knows our streams use a COM stream of the host, which it holds on to meanwhile.
class TIStreamToStream : public TStream {
public:
    explicit TIStreamToStream(IStream* source);
    ~TIStreamToStream() override;
    TIStreamToStream(const TIStreamToStream&) = delete;
    TIStreamToStream& operator=(const TIStreamToStream&) = delete;

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    IStream* FSource;
};

} // namespace kestrin
