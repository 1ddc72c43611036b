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

/// A span in column `x` that fades in between the two top values and out between the two bottom ones.
void DrawAAVSpan(TDIB& bitmap, int x, float topFrom, float topTo, float bottomFrom, float bottomTo, TARGB color,
                 int curve, int opacity);

} // namespace kestrin
