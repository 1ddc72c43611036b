#pragma once

// The attacks that both cores play at the input's own pace: blocks whose slope energy jumps well above the blocks
// before them and above the loudest block of the last periods, so that a voice's every pulse is no attack.

#include "halvern/Buffers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace halvern {

/// Finds attacks in the input as it arrives and keeps them, oldest first, until the core takes them.
class TOnsetFinder {
public:
    /// The input's slope is measured in blocks of this many frames.
    static constexpr int Block = 64;

    /// Sizes the finder for `channels` at `rate`; then `Reset`.
    void Prepare(int channels, double rate) {
        FLastInput.resize(size_t(channels));
        FRecentCount = std::clamp(int(std::ceil(RecentSeconds * rate / Block)), 1, int(FRecentSlopes.size()));
    }

    void Reset() {
        FHead = FCount = 0;
        FScan = 0;
        FLastOnset = INT64_MIN / 2;
        FSlopeAverage = 0;
        std::fill(FRecentSlopes.begin(), FRecentSlopes.end(), 0.0);
        FRecentHead = 0;
        std::fill(FLastInput.begin(), FLastInput.end(), 0.0f);
    }

    /// Looks at each whole block that `input` took in since the last call. An attack is `ratio` times steeper than
    /// the blocks before it, and lies at least `minimumGap` frames after the last one.
    void Scan(const TInputWindow& input, double ratio, int64_t minimumGap) {
        for (; FScan + Block <= input.End(); FScan += Block) {
            // Each channel's own slope, so that an attack heard only in the stereo difference counts too.
            double energy = 0;
            for (size_t c = 0; c < FLastInput.size(); ++c)
                for (int64_t i = FScan; i < FScan + Block; ++i) {
                    const float value = input.At(int(c), i);
                    const float slope = value - FLastInput[c];
                    FLastInput[c] = value;
                    energy += double(slope) * slope;
                }
            const double recent = *std::max_element(FRecentSlopes.begin(), FRecentSlopes.begin() + FRecentCount);
            if (energy > ratio * (FSlopeAverage + 1e-6) && energy > PeriodicRatio * recent &&
                FScan - FLastOnset >= minimumGap && FCount < int(FOnsets.size())) {
                FOnsets[size_t((FHead + FCount++) % int(FOnsets.size()))] = FScan;
                FLastOnset = FScan;
            }
            FRecentSlopes[size_t(FRecentHead)] = energy;
            FRecentHead = (FRecentHead + 1) % FRecentCount;
            FSlopeAverage = FSlopeAverage * 0.8 + energy * 0.2;
        }
    }

    bool Pending() const { return FCount > 0; }
    /// The first frame of the oldest attack not yet taken; only while `Pending`.
    int64_t Next() const { return FOnsets[size_t(FHead)]; }
    void Take() {
        FHead = (FHead + 1) % int(FOnsets.size());
        --FCount;
    }

    /// Which attacks are still to take, so that a plan that must wait for more input can be made again.
    struct TMark {
        int Head = 0, Count = 0;
    };
    TMark Mark() const { return {FHead, FCount}; }
    void Restore(TMark mark) {
        FHead = mark.Head;
        FCount = mark.Count;
    }

private:
    /// The slopes that a new attack must stand above go back this far: two periods of a low voice.
    static constexpr double RecentSeconds = 0.025;
    /// How much steeper than the loudest of those an attack is.
    static constexpr double PeriodicRatio = 2.5;

    std::array<int64_t, 64> FOnsets{};
    int FHead = 0, FCount = 0;
    int64_t FScan = 0, FLastOnset = INT64_MIN / 2;
    double FSlopeAverage = 0;
    /// The last blocks' slope energies, a ring of `FRecentCount`.
    std::array<double, 512> FRecentSlopes{};
    int FRecentCount = 1, FRecentHead = 0;
    std::vector<float> FLastInput; ///< Each channel's last input value, for its slope.
};

} // namespace halvern
