#pragma once

// Second-order filter sections with the responses of the Audio EQ Cookbook.

#include <array>
#include <span>

namespace kestrin {

enum class TBiquadType { None, LowPass, BandPass, Notch, HighPass, AllPass, LowShelf, Peaking, HighShelf };

/// x[n-1], x[n-2], y[n-1] and y[n-2], each for the left and then the right channel. Zero it before a new signal.
using TBiquadState = std::array<double, 8>;

struct TBiquad {
    TBiquadType FilterType = TBiquadType::None;
    double Frequency = 0; ///< The centre or corner in Hz, from which the owner derives the design values.
    TBiquadState State{};
    double B0 = 0, B1 = 0, B2 = 0, A1 = 0, A2 = 0; ///< Divided by a0.
};

/// Computes the coefficients for the filter's type, from the cookbook's A = 10^(dB / 40), alpha = sin w0 / 2Q,
/// 2 sqrt A and cos w0. The state stays, and so do the coefficients of a filter without a type.
void DesignBiquad(TBiquad& filter, double a, double alpha, double twoSqrtA, double cosW0);

/// Filters one channel in direct form I, with the left half of `state`. The target may be the source.
void BiquadBlock(const TBiquad& filter, TBiquadState& state, std::span<const float> source, std::span<float> target);

} // namespace kestrin
