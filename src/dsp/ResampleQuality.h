#pragma once

#include <algorithm>
#include <array>

namespace kestrin {

/// The points a side of the interpolation kernel for the quality levels 1 to 9.
inline constexpr std::array QualityKernelSizes{1, 3, 8, 12, 16, 32, 64, 128, 256};

inline constexpr int BestKernelQuality = int(QualityKernelSizes.size());

constexpr int KernelSizeOfQuality(int quality) {
    return QualityKernelSizes[std::clamp(quality, 1, BestKernelQuality) - 1];
}

/// What a resampler uses until it is given a kernel size.
inline constinit int DefaultResampleQuality = 4;
inline constinit int DefaultKernelSize = KernelSizeOfQuality(4);

/// Call it before any thread resamples.
inline void SetDefaultResampleQuality(int quality) {
    DefaultResampleQuality = quality;
    DefaultKernelSize = KernelSizeOfQuality(quality);
}

} // namespace kestrin
