#pragma once

#include <cstdint>
#include <vector>

namespace kestrin {

/// The shape of a segment. The numbers are stored in files; any other number holds the segment's start value.
enum TCurveKind : uint8_t {
    ckSingleCurve,
    ckDoubleCurve,
    ckHold,
    ckStairs,
    ckSmoothStairs,
    ckPulse,
    ckWave,
    ckSingleCurve2,
    ckDoubleCurve2,
    ckHalfSine,
    ckSmooth,
    ckSingleCurve3,
    ckDoubleCurve3,
    ckRemoved = 255 ///< Marks a point for `CompactPoints`.
};
inline constexpr int CurveKindCount = 13;

/// Where an arpeggiator goes when playback passes a point.
enum TArpBreak : uint8_t { abNone, abPrevious, abSame, abNext };

/// The `Sign` of a segment that is a straight line, whatever its kind.
inline constexpr int8_t LinearSign = 2;

/// A point of an envelope, with the shape of the segment that ends at it.
struct TMEnvPoint {
    float Delta = 0;   ///< Time since the previous point; for the first point, since time 0.
    float Value = 0;   ///< Normally 0..1.
    float Tension = 0; ///< -1..1
    TCurveKind Kind = ckSingleCurve;
    TArpBreak ArpBreak = abNone;
    uint8_t Flags = 0; ///< Free for the envelope's owner: kept, stored and compared, never interpreted.

    // The rest is derived by the envelope's `Changed`.
    int8_t Sign = 0; ///< The tension's sign, or `LinearSign`.
    float ParamA = 0;
    float ParamB = 0;
    float ParamC = 0;
    float LevelWeight = 0; ///< How much of a play state's level offset applies here.

    /// Compares what the user sets, not what is derived from it.
    bool operator==(const TMEnvPoint& other) const {
        return Delta == other.Delta && Value == other.Value && Tension == other.Tension && Kind == other.Kind &&
               ArpBreak == other.ArpBreak && Flags == other.Flags;
    }
};

using TMEnvPoints = std::vector<TMEnvPoint>;

} // namespace kestrin
