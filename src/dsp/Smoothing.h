#pragma once

// Smoothers for parameters and levels. A time is a number of steps: after that many, one pole has covered 99 % of a
// jump.

#include <array>
#include <span>

namespace kestrin {

/// The coefficient of one pole for a time; 0, which passes the input, for a time of 0 or less.
double PoleCoefficient(double time);

enum class TSmootherMode {
    Off = -1,
    OnePole,
    SpreadPoles, ///< Three poles, each `shape` times the one before.
    ThreePoles,
    TwoPoles,
    FractionalPoles, ///< `shape` poles, from 1 to 3. It runs as `ThreePoles`.
};

/// What a smoother remembers of one value.
struct TSmoothState {
    double S0 = 0, S1 = 0, S2 = 0;
    double Base = 0; ///< The poles work on the distance from here.

    /// Comes to rest at `value`.
    void Reset(double value) { *this = {.Base = value}; }
};

/// One setting, which any number of states can share.
struct TSmoother {
    std::array<double, 6> Coef{};
    TSmootherMode Mode = TSmootherMode::Off;

    /// One step towards `x`.
    double Process(TSmoothState& state, double x) const;
};

/// A time of 0 or less turns the smoother off.
void SetupSmoother(TSmoother& smoother, TSmootherMode mode, double time, double shape = 0);

/// A one-pole follower that rises and falls at different speeds. Preset `Value`, usually to the first input.
struct TAttackRelease {
    double Attack = 0, Release = 0;
    double Value = 0;
    bool Same = true; ///< The two coefficients are equal.

    double Process(double x) { return Value = x + (Value - x) * (x > Value ? Attack : Release); }
};

void SetupAttackRelease(TAttackRelease& follower, double attackTime, double releaseTime);

/// Runs the follower over the values, in place.
void AttackReleaseBlock(TAttackRelease& follower, std::span<float> values);

} // namespace kestrin
