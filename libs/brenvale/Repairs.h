#pragma once

// The time-domain repairs of the denoise engine: clipped runs and clicks are found in a buffer and filled by a curve
// that meets the good samples on either side. Each works on the part [from, to) of a buffer that reaches far enough
// on both sides for its context, and marks what it filled so that the next call leaves it alone.

#include <cstdint>
#include <span>
#include <vector>

namespace brenvale {

/// Fills x[first..last] with the cubic that meets x[first - 1] and x[last + 1] in value and slope; the slopes come
/// from the two samples at each end.
void BridgeGap(std::span<float> x, int first, int last);

/// Repairs the runs of samples at or beyond `level` on one side that start in [from, to). Answers how many.
int Declip(std::span<float> x, std::span<uint8_t> repaired, int from, int to, float level);

/// Finds clicks as samples that a linear prediction of the buffer misses by far more than it misses the rest.
class TDeclicker {
public:
    static constexpr int Order = 16;
    static constexpr int LongestClick = 96;

    explicit TDeclicker(int bufferSize);

    /// Repairs the clicks that start in [from, to); `sensitivity` runs from 1 to 10. Answers how many.
    int Run(std::span<float> x, std::span<uint8_t> repaired, int from, int to, float sensitivity);

private:
    bool Predict(std::span<const float> x);

    std::vector<double> FCoefficients, FCorrelation, FWork;
    std::vector<float> FResidual, FSorted;
};

} // namespace brenvale
