/*
 * Turns a smoothing time and a mode into pole coefficients, and uses them to step values towards
 * their target. Setup comes before processing and may store another mode than the one asked for,
 * so processing goes by the stored mode alone. A step only reads the coefficients; what changes is
 * the state passed in, or the follower's own value.
 */
#include "dsp/Smoothing.h"

#include "dsp/Constants.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

double AtLeastOneStep(double time) {
    return PoleCoefficient(std::max(time, 1.0));
}

/// Three parallel poles, weighted so that the step response starts flat and ends at 1. False when the spread does
/// not give three distinct, stable poles.
bool SetupSpreadPoles(std::array<double, 6>& coef, double time, double spread) {
    // The floor of 10 keeps p0 at 0.52 or more, so its logarithm exists. A spread above 1 makes p2
    // the largest pole, which is why p2 is the one tested.
    const double p0 = 1 - 4.8 / std::max(time, 10.0), p1 = p0 * spread, p2 = p1 * spread;
    if (!(spread > 0 && p2 < 1)) return false;

    const double l0 = std::log(p0), l1 = std::log(p1), l2 = std::log(p2);
    const double weight = 1 / (2 / l1 - 1 / l0 - 1 / l2);
    coef = {p0, p1, p2, weight, weight * (l2 * (l0 - l1) / ((l2 - l1) * l1) - l0 / l1), weight * (l1 - l0) / (l2 - l1)};
    // A spread of exactly 1 makes the poles equal; the weights then divide by zero and fail here.
    return std::ranges::all_of(coef, [](double c) { return std::isfinite(c); });
}

/// Each whole pole gets the full time, the last one its fraction of it.
void SetupFractionalPoles(std::array<double, 6>& coef, double time, double order) {
    // A time of 100 and an order of 2.5 give the poles about 63, 63 and 32 steps. At order 2 the
    // third gets 0 and passes its input.
    for (int i = 0; i < 3; ++i) coef[i] = PoleCoefficient(time / std::sqrt(order) * std::clamp(order - i, 0.0, 1.0));
}

double RunPole(double& state, double x, double coefficient) {
    return state = x + (state - x) * coefficient;
}

} // namespace

// The result raised to the power `time` is 0.01, the part of a jump still left: a time of 10 gives
// about 0.631.
double PoleCoefficient(double time) {
    constexpr double LnOnePercent = -2 * std::numbers::ln10;
    return time > 0 ? std::exp(LnOnePercent / time) : 0;
}

void SetupSmoother(TSmoother& smoother, TSmootherMode mode, double time, double shape) {
    using enum TSmootherMode;
    auto& coef = smoother.Coef;
    smoother.Mode = time > 0 ? mode : Off;
    switch (smoother.Mode) {
    case Off: break;
    case OnePole: coef[0] = AtLeastOneStep(time); break;
    case SpreadPoles:
        // The fallback overwrites the coefficients and the mode. It goes one level deep, as
        // `ThreePoles` has no fallback.
        if (!SetupSpreadPoles(coef, time, shape)) SetupSmoother(smoother, ThreePoles, time);
        break;
    case ThreePoles: coef[0] = coef[1] = coef[2] = AtLeastOneStep(time / std::numbers::sqrt3); break;
    case TwoPoles: coef[0] = coef[1] = AtLeastOneStep(time / std::numbers::sqrt2); break;
    case FractionalPoles:
        SetupFractionalPoles(coef, time, shape);
        smoother.Mode = ThreePoles;
        break;
    }
}

double TSmoother::Process(TSmoothState& state, double x) const {
    const double distance = x - state.Base;
    // A lambda, so that S0 and S1 advance only in the modes that call it.
    const auto twoPoles = [&] { return RunPole(state.S1, RunPole(state.S0, distance, Coef[0]), Coef[1]); };
    switch (Mode) {
    // This mode moves `Base` itself; the others leave it fixed and filter the distance from it.
    case TSmootherMode::OnePole: return RunPole(state.Base, x, Coef[0]);
    case TSmootherMode::SpreadPoles:
        state.S0 = Coef[0] * state.S0 + distance;
        state.S1 = Coef[1] * state.S1 + distance;
        state.S2 = Coef[2] * state.S2 + distance;
        return state.Base + Coef[3] * state.S0 + Coef[4] * state.S1 + Coef[5] * state.S2;
    case TSmootherMode::ThreePoles: return state.Base + RunPole(state.S2, twoPoles(), Coef[2]);
    case TSmootherMode::TwoPoles: return state.Base + twoPoles();
    default: return x;
    }
}

void SetupAttackRelease(TAttackRelease& follower, double attackTime, double releaseTime) {
    // A coefficient of 0 makes the follower jump straight to its input.
    follower.Attack = attackTime > 0 ? AtLeastOneStep(attackTime) : 0;
    follower.Release = releaseTime > 0 ? AtLeastOneStep(releaseTime) : 0;
    follower.Same = follower.Attack == follower.Release;
}

void AttackReleaseBlock(TAttackRelease& follower, std::span<float> values) {
    for (float& value : values) value = float(follower.Process(value));
    // Checked once a block, so a decay towards silence does not linger among denormal numbers.
    if (std::abs(follower.Value) <= DenormalThreshold) follower.Value = 0;
}

} // namespace kestrin
