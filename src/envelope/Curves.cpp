/*
 * Turns the kind and tension of an envelope point into the shape of the segment that ends there.
 * `DeriveSegment` does the costly part once and leaves a sign and three parameters in the point;
 * `SegmentShape` then maps a position of 0..1 to a height from them. What the parameters mean
 * depends on the kind, so a deriving function and its evaluator must change together. After a
 * change of kind, tension, value or duration the segment must be derived again, and smooth ones
 * also when a neighbour changes.
 */
#include "envelope/Curves.h"

#include "base/Numbers.h"
#include "envelope/Tension.h"

#include <algorithm>
#include <numbers>

namespace kestrin {

namespace {

constexpr double LnFullTension = 13.815511557963774; // ln 1000001: full tension bends a curve by a million.
constexpr float TwoPi = 2 * std::numbers::pi_v<float>;
constexpr float HalfPi = std::numbers::pi_v<float> / 2;

// Relies on the enum's order: the stepped kinds must stay together, from `ckStairs` to `ckWave`.
constexpr bool IsStepped(TCurveKind kind) {
    return kind >= ckStairs && kind <= ckWave;
}

constexpr double Cube(double x) {
    return x * x * x;
}

void DeriveExponential(TMEnvPoint& point) {
    if (point.Sign == 0) return;
    TTensionCurve curve;
    // Grows exponentially with the tension: 0.5 gives about 999, and 1 gives 1000000.
    SetTensionCurve(curve, point.Sign * float(std::exp(std::abs(point.Tension) * LnFullTension) - 1));
    point.ParamA = curve.Tension;
    point.ParamB = curve.InvAbsTension;
    point.ParamC = curve.LogAbsTension;
}

void DeriveSteps(TMEnvPoint& point) {
    const float steps = float(GetStepCount(point));
    const float direction = point.Sign < 0 ? -1.0f : 1.0f;
    switch (point.Kind) {
    case ckStairs:
        // With three steps, a positive sign gives four levels, 0, 1/3, 2/3 and 1; a negative one
        // gives 0.2, 0.4, 0.6 and 0.8, which touch neither end.
        point.ParamA = steps + 1;
        point.ParamB = 1 / (point.ParamA - direction);
        point.ParamC = direction / 2;
        break;
    case ckSmoothStairs:
        point.ParamA = steps + 1;
        point.ParamB = 1 / point.ParamA;
        break;
    case ckPulse:
        // Two halves per pulse, of which the last bit of the rounded position picks low or high.
        // The sign of ParamC decides which comes first: low for a positive tension, high for a
        // negative one.
        point.ParamA = 2 * (steps + 1);
        point.ParamB = TwoPi;
        point.ParamC = direction / 2;
        break;
    default:
        // The extra half cycle lets a wave that starts at 0 end at 1.
        point.ParamA = steps + 0.5f;
        point.ParamB = TwoPi;
        if (steps == 0 && point.Sign > 0) point.Sign = LinearSign; // Half a cycle of a triangle.
    }
}

/// The slope at one end of a smooth segment, in units of the segment's own slope, from the rise and the duration of
/// the neighbour on that side in the same units. It stays within 0..3, so the curve never overshoots.
float SmoothTangent(double rise, double duration) {
    const float ratio = float(std::max(duration, EnvelopeEpsilon));
    const float slope = float(rise / ratio);
    // Equal slopes on both sides give 1: with ratio 1 and slope 1 it is 6 / (3 + 3). A neighbour
    // that turns back or is flat gives 0, so a peak stays level.
    return slope > 0 ? slope * (3 * ratio + 3) / ((2 * ratio + 1) * slope + ratio + 2) : 0;
}

void DeriveSmooth(TMEnvPoint& point, const TSegmentNeighbours& neighbours) {
    // A point's kind and duration describe the segment that leads to it, so `start` speaks for the
    // segment before this one and `next` for the one after. Without a start the rise is 0, and the
    // segment becomes straight before anything is divided by it.
    const auto [beforeStart, start, next] = neighbours;
    const double from = start ? start->Value : point.Value;
    const double rise = point.Value - from;
    if (std::abs(rise) < EnvelopeEpsilon) {
        point.Sign = LinearSign;
        return;
    }

    const double duration = std::max<double>(point.Delta, EnvelopeEpsilon);
    if (next && next->Kind == ckSmooth)
        point.ParamA = SmoothTangent((next->Value - from) / rise - 1, next->Delta / duration);
    if (beforeStart && start->Kind == ckSmooth)
        point.ParamB = SmoothTangent((from - beforeStart->Value) / rise, start->Delta / duration);
    point.ParamC = 1 - std::abs(point.Tension);
}

void DeriveHyperbola(TMEnvPoint& point) {
    constexpr double leastBend = 1.0 / 65536;
    // The lower bound keeps the division by ParamA finite. The factor 0.9 keeps ParamA at 0.999 or
    // less, so the divisor in `Hyperbola` doesn't reach 0.
    const double bend = std::max(std::abs(point.Tension) * 0.9, leastBend);
    point.ParamA = float(1 - Cube(1 - bend));
    point.ParamB = point.ParamC = float((1.0 - point.ParamA) / point.ParamA);
    if (point.Sign > 0) {
        point.ParamB = -point.ParamB;
        point.ParamC = point.ParamB - 1;
    }
    if (point.Kind == ckDoubleCurve3) {
        point.ParamB /= 2;
        point.ParamC /= 2;
    }
}

[[gnu::always_inline]] inline double Exponential(const TMEnvPoint& point, double u) {
    return TTensionCurve{point.ParamA, point.ParamB, point.ParamC}.ValueAt(u);
}

double SixthPower(const TMEnvPoint& point, double u) {
    // ParamA is the signed tension: -1 gives u^6 and 1 gives 1 - (1 - u)^6, with a blend towards
    // the straight line in between.
    const double w = point.Sign > 0 ? 1 - u : u;
    return u - (Cube(w * w) - w) * point.ParamA;
}

double Hyperbola(const TMEnvPoint& point, double u) {
    return point.ParamB / (1 - point.ParamA * (point.Sign > 0 ? 1 - u : u)) - point.ParamC;
}

/// An S curve: `half`, which climbs from 0 to 0.5, and then its point reflection.
template <class THalf>
double Doubled(double u, THalf half) {
    return u < 0.5 ? half(2 * u) : 1 - half(2 * (1 - u));
}

/// A place in a row of steps: the step, and -1..1 across it.
struct TStepPosition {
    double Step;
    double Across;
};

TStepPosition LocateStep(const TMEnvPoint& point, double u) {
    const double position = u * point.ParamA - 0.5;
    // The half step taken off puts both ends of smooth stairs in the middle of a step, where
    // `Across` is 0, so they meet 0 and 1 exactly.
    const double step = Round(position - 0.5);
    return {step, 2 * (position - step) - 1};
}

double SmoothStairs(const TMEnvPoint& point, double u) {
    const auto [step, across] = LocateStep(point, u);
    const double eased = point.Sign < 0 ? std::copysign(1 - Cube(1 - std::abs(across)), across) : Cube(across);
    return (step + eased / 2 + 1) * point.ParamB;
}

double Wave(const TMEnvPoint& point, double u) {
    if (point.Sign < 0) return (std::sin((u * point.ParamA + 0.75) * point.ParamB) + 1) / 2;
    return std::abs(LocateStep(point, u).Across);
}

double HalfSine(const TMEnvPoint& point, double u) {
    const double arc = point.Sign > 0 ? std::sin(u * HalfPi) : 1 - std::cos(u * HalfPi);
    return u - (u - arc) * point.ParamA;
}

double Hermite(const TMEnvPoint& point, double u) {
    const double spline = u * u * (3 - 2 * u) + u * u * (u - 1) * point.ParamA + u * (u - 1) * (u - 1) * point.ParamB;
    return u + (spline - u) * point.ParamC;
}

} // namespace

int GetStepCount(const TMEnvPoint& point) {
    if (!IsStepped(point.Kind)) return -1;
    // More tension means fewer steps: 0 gives 1000, 0.5 gives 16 and 1 gives none.
    const float exponent = float(1 - 0.6 * std::abs(point.Tension));
    const int steps = Round(float(std::exp(exponent * LnFullTension) - 1) * 0.001);
    // The extra step keeps the divisor for ParamB in `DeriveSteps` at 1 or more.
    return point.Kind == ckStairs && point.Tension >= 0 ? steps + 1 : steps;
}

TString GetTensionText(const TMEnvPoint& point) {
    const TString percentage = FloatToFixed(std::abs(point.Tension) * 100.0, 2) + u"%";
    // Kinds without steps report -1, which becomes 0 here and leaves the percentage alone.
    const int steps = GetStepCount(point) + 1;
    if (steps <= 0) return percentage;
    return IntToStr(steps) + (steps > 1 ? u" steps / " : u" step / ") + percentage;
}

void DeriveSegment(TMEnvPoint& point, const TSegmentNeighbours& neighbours) {
    point.Sign = int8_t(Sign(point.Tension));
    // Cleared first, because the functions below return early or skip a parameter, and a smooth
    // segment reads 0 as a level end.
    point.ParamA = point.ParamB = point.ParamC = 0;
    switch (point.Kind) {
    case ckSingleCurve:
    case ckDoubleCurve: DeriveExponential(point); break;
    case ckStairs:
    case ckSmoothStairs:
    case ckPulse:
    case ckWave: DeriveSteps(point); break;
    case ckSingleCurve2:
    case ckDoubleCurve2: point.ParamA = point.Tension; break;
    case ckHalfSine: point.ParamA = std::abs(point.Tension); break;
    case ckSmooth: DeriveSmooth(point, neighbours); break;
    case ckSingleCurve3:
    case ckDoubleCurve3: DeriveHyperbola(point); break;
    default: break;
    }
    if (IsStraightSegment(point)) point.Sign = LinearSign;
}

double SegmentShape(const TMEnvPoint& point, double u) {
    if (point.Sign == LinearSign) return u;
    switch (point.Kind) {
    case ckSingleCurve: return Exponential(point, u);
    case ckDoubleCurve: return Doubled(u, [&](double x) { return Exponential(point, x) / 2; });
    case ckStairs: return double(Round(u * point.ParamA - point.ParamC)) * point.ParamB;
    case ckSmoothStairs: return SmoothStairs(point, u);
    case ckPulse: return Round(u * point.ParamA - point.ParamC) & 1;
    case ckWave: return Wave(point, u);
    case ckSingleCurve2: return SixthPower(point, u);
    case ckDoubleCurve2: return Doubled(u, [&](double x) { return SixthPower(point, x) / 2; });
    case ckHalfSine: return HalfSine(point, u);
    case ckSmooth: return Hermite(point, u);
    case ckSingleCurve3: return Hyperbola(point, u);
    case ckDoubleCurve3: return Doubled(u, [&](double x) { return Hyperbola(point, x); }); // Halved when derived.
    default: return 0;
    }
}

} // namespace kestrin
