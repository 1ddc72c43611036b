#pragma once

#include "sarvok/SarvokPaths.h"

#include <span>

namespace kestrin {

/// How a gradient's ramp is shaped. The two may be combined with `|`.
enum TGradientShape {
    gsPlain = 0,
    gsEased = 1,       ///< Starts and ends gently: x becomes x² (2 - x)².
    gsExponential = 2, ///< The curve bends the ramp exponentially instead of by a cubic.
};

constexpr TGradientShape operator|(TGradientShape a, TGradientShape b) {
    return static_cast<TGradientShape>(int{a} | int{b});
}

/// One end of a ramp, in channel values that may lie outside 0..255.
struct TGradientColor {
    double Blue = 0;
    double Green = 0;
    double Red = 0;
    double Alpha = 0;

    /// The colour with `shade` added to red, green and blue.
    constexpr TGradientColor(TABGR color, double shade = 0)
        : Blue(color.B() + shade), Green(color.G() + shade), Red(color.R() + shade), Alpha(color.A()) {}
};

/// Fills the entries with a ramp. A `curve` of 0 is straight; a positive one stays longer near `from`, a negative one
/// longer near `to`.
void BuildGradientTable(std::span<TGradientEntry> entries, const TGradientColor& from, const TGradientColor& to,
                        float curve, TGradientShape shape);

} // namespace kestrin
