#pragma once

#include <span>

namespace kestrin {

enum class TWindowFunction {
    BlackmanHarris,
    BlackmanNuttall,
    Hann,
    Hamming,
    Triangle,
    Gaussian, ///< The parameter is the standard deviation as a fraction of half the length.
    Kaiser,   ///< The parameter is beta.
    Tukey,    ///< The parameter is the flat fraction.
    FlatTop,
    Blackman, ///< The parameter is alpha; 0.16 gives the classic window.
};

/// Writes a symmetric window and answers the sum of its values. A window of one value is 1.
double FillWindow(std::span<float> values, TWindowFunction function, double parameter = 0);

} // namespace kestrin
