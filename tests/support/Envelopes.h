/*
 * Builds envelopes from short lists of points and turns them into bytes, so that tests can compare
 * two of them whole.
 */
#pragma once

#include "base/Stream.h"
#include "envelope/MMap.h"

#include <initializer_list>

namespace kestrin {

/// A point as a test writes it down: its time counts from 0.
struct TPlacedPoint {
    double Time;
    float Value;
    float Tension = 0;
    TCurveKind Kind = ckSingleCurve;
};

// Replaces the points that were there. The kind is set on the point just appended, and Changed()
// comes last, once the whole curve is in place.
inline void SetPoints(TCustomMEnvelope& envelope, std::initializer_list<TPlacedPoint> points) {
    envelope.ClearPoints();
    for (const TPlacedPoint& point : points) {
        envelope.AppendPointAfter(point.Time, point.Value, point.Tension);
        envelope.Points().back().Kind = point.Kind;
    }
    envelope.Changed();
}

template <class TEnvelope = TMMap>
TOwned<TEnvelope> MakeEnvelope(std::initializer_list<TPlacedPoint> points) {
    auto envelope = Make<TEnvelope>();
    SetPoints(*envelope, points);
    return envelope;
}

inline TBytes BytesOf(const TCustomMEnvelope& envelope) {
    TMemoryStream stream;
    envelope.SaveToStream(stream);
    return stream.Bytes();
}

} // namespace kestrin
