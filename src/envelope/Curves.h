#pragma once

#include "base/Text.h"
#include "envelope/MEnvPoint.h"
#include "envelope/Tension.h"

namespace kestrin {

/// Times and values closer than this (2^-24) count as the same.
inline constexpr double EnvelopeEpsilon = 1.0 / (1 << 24);

/// True for the kinds that are a straight line at tension 0.
constexpr bool IsBendableLine(TCurveKind kind) {
    switch (kind) {
    case ckSingleCurve:
    case ckDoubleCurve:
    case ckSingleCurve2:
    case ckDoubleCurve2:
    case ckHalfSine:
    case ckSingleCurve3:
    case ckDoubleCurve3: return true;
    default: return false;
    }
}

/// True when the segment that ends at the point is a straight line. Needs no derived data.
constexpr bool IsStraightSegment(const TMEnvPoint& point) {
    return point.Tension == 0 && IsBendableLine(point.Kind);
}

/// The number of steps that the point's tension gives a stepped kind; -1 for the other kinds.
int GetStepCount(const TMEnvPoint& point);
/// The tension as the editor shows it: "45.00%", or "3 steps / 45.00%" for a stepped kind.
TString GetTensionText(const TMEnvPoint& point);

/// The points around a segment, from which "Smooth" takes its tangents. Null where there is none.
struct TSegmentNeighbours {
    const TMEnvPoint* BeforeStart = nullptr;
    const TMEnvPoint* Start = nullptr;
    const TMEnvPoint* Next = nullptr;
};

/// Derives the point's `Sign` and curve parameters from its kind and tension. Only "Smooth" reads the neighbours.
void DeriveSegment(TMEnvPoint& point, const TSegmentNeighbours& neighbours = {});

/// How far the segment that ends at the point has moved from its start value (0) to its end value (1) when the
/// fraction `u` of its time has passed. The point's derived data must be current.
double SegmentShape(const TMEnvPoint& point, double u);

/// The same, with the commonest kinds worked out in line: for the note path.
inline double QuickSegmentShape(const TMEnvPoint& point, double u) {
    if (point.Sign == LinearSign) return u;
    if (point.Kind == ckSingleCurve) return TTensionCurve{point.ParamA, point.ParamB, point.ParamC}.ValueAt(u);
    return SegmentShape(point, u);
}

} // namespace kestrin
