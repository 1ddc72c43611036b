// Waveforms and curves, drawn as one soft-ended vertical span in each column.
#pragma once

#include "base/Color.h"
#include "base/Flags.h"

#include <array>

namespace kestrin {

class TDIB;

/// Four maps from a coverage of 0..256 to a weight: the identity, then three that make lines look ever bolder.
extern std::array<std::array<int, 257>, 4> AACoverageCurves;
void BuildCoverageCurves();

enum TSpanOption {
    spRestart,  ///< The first column: there is nothing before it.
    spDetached, ///< The span does not reach out to the column before.
};
using TSpanOptions = TFlags<TSpanOption>;

/// Turns two values for each column into spans that join up.
struct TAAColumnSpan {
    float PrevLow = 0;
    float Low = 0;
    float PrevHigh = 0;
    float High = 0;
    float LastLow = 0;
    float LastHigh = 0;

    /// Each step of `widthIndex`, -1..3, adds an eighth of a pixel on both sides; 1 adds nothing.
    void Advance(float a, float b, int widthIndex, TSpanOptions options = {});
    void AdvanceBy(float a, float b, float halfWidth, TSpanOptions options = {});
};

/// A span fades in from `TopFrom` to `TopTo`, and out from `BottomTo` to `BottomFrom`.
struct TSpanEdges {
    float TopFrom = 0;
    float TopTo = 0;
    float BottomFrom = 0;
    float BottomTo = 0;

    bool operator==(const TSpanEdges&) const = default;
};

/// How much of each row a span covers.
class TSpanCoverage {
public:
    TSpanCoverage(const TSpanEdges& edges, int curve)
        : FTopFrom(std::min(edges.TopFrom, edges.TopTo)), FTopTo(std::max(edges.TopFrom, edges.TopTo)),
          FBottomFrom(std::max(edges.BottomFrom, edges.BottomTo)),
          FBottomTo(std::min(edges.BottomFrom, edges.BottomTo)), FWeights(AACoverageCurves[Clamp(curve, 0, 3)]) {}

    /// The rows that it touches, and those that it covers wholly. The bottoms are exclusive.
    int Top() const { return RoundDown(FTopFrom); }
    int Bottom() const { return std::min(RoundUp(FBottomFrom), MaxInt - 1) + 1; }
    int SolidTop() const { return CeilToInt(FTopTo); }
    int SolidBottom() const { return std::min(FloorToInt(FBottomTo), MaxInt - 1) + 1; }

    /// 0..256
    int WeightAt(int y) const {
        const float fadeIn = Clamp((float(y) - FTopFrom + 1) * FInSlope, 0, 256);
        const float fadeOut = Clamp((float(y) - FBottomTo) * FOutSlope + 1, 0, 1);
        return FWeights[Round(fadeIn * fadeOut)];
    }

private:
    float FTopFrom, FTopTo, FBottomFrom, FBottomTo;
    float FInSlope = 256 / (FTopTo - FTopFrom + 1);
    float FOutSlope = 1 / (FBottomTo - FBottomFrom - 1);
    const std::array<int, 257>& FWeights;
};

/// A span in column `x` that fades in between the two top values and out between the two bottom ones.
void DrawAAVSpan(TDIB& bitmap, int x, float topFrom, float topTo, float bottomFrom, float bottomTo, TARGB color,
                 int curve, int opacity);

} // namespace kestrin
