#pragma once

// The two sides of the stretch library's resampler. Their slots are fixed, so they have no virtual destructors.

#include <cstdint>

namespace kestrin {

class TElastiqueResampleSourceInputProvider {
public:
    /// Writes `count` frames from `pos`, which may be negative, into one buffer a channel.
    virtual void FillNextInputBlock(int64_t pos, int count, float* const* channels) = 0;

protected:
    ~TElastiqueResampleSourceInputProvider() = default;
};

class TResampleSource {
public:
    virtual void Release() = 0;
    virtual void UnusedSlot1() {}
    virtual void UnusedSlot2() {}
    virtual void SetReadPosition(double frames) = 0;
    /// Writes one buffer a channel and answers the new read position.
    virtual double Render(float* const* channels, int count) = 0;

protected:
    ~TResampleSource() = default;
};

} // namespace kestrin
