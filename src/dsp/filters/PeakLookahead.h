#pragma once

#include <span>
#include <vector>

namespace kestrin {

/// Follows the level of a signal over a window of its newest values. Moved back by the window's length, the output
/// tells each position what lies ahead of it.
class TBaseLookahead {
public:
    virtual ~TBaseLookahead() = default;

    /// Fills the window with silence.
    virtual void Reset() = 0;
    /// At least 1. A new length resets the window.
    virtual void SetLength(int length) = 0;
    /// Follows the magnitudes of a mono signal. The target may be the source.
    virtual void ProcessAbs(std::span<const float> source, std::span<float> target) = 0;
    /// Follows the louder channel of interleaved stereo frames.
    virtual void ProcessMax(std::span<const float> stereo, std::span<float> target) = 0;
};

/// The largest magnitude in the window. Only `SetLength` allocates, and the cost of a value does not grow with it.
class TPeakLookahead final : public TBaseLookahead {
public:
    int Length() const { return int(FRing.size()); }

    void Reset() override;
    void SetLength(int length) override;
    void ProcessAbs(std::span<const float> source, std::span<float> target) override;
    void ProcessMax(std::span<const float> stereo, std::span<float> target) override;

private:
    float Follow(float magnitude);

    /// Before the write index, the values of this lap. From it on, the maximum of what is left of the last lap.
    std::vector<float> FRing = std::vector<float>(1);
    std::size_t FWriteIndex = 0;
    float FLapPeak = 0;
};

} // namespace kestrin
