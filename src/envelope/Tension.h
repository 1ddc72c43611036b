#pragma once

#include "dsp/FastExp.h"

namespace kestrin {

/// An exponential bend of the range 0..1 that keeps both ends in place.
struct TTensionCurve {
    float Tension = 0;       ///< Above 0 the curve starts fast, below 0 slowly; at 0 it is a straight line.
    float InvAbsTension = 0; ///< 1 / |Tension|
    float LogAbsTension = 0; ///< ln(|Tension| + 1)

    [[gnu::always_inline]] double ValueAt(double x) const {
        if (Tension == 0) return x;
        if (Tension > 0) return 1 - (FastExp((1 - x) * LogAbsTension) - 1) * InvAbsTension;
        return (FastExp(x * LogAbsTension) - 1) * InvAbsTension;
    }
};

inline void SetTensionCurve(TTensionCurve& curve, float tension) {
    curve.Tension = tension;
    if (tension == 0) return;
    const double magnitude = std::abs(tension);
    curve.InvAbsTension = float(1 / magnitude);
    curve.LogAbsTension = float(std::log(magnitude + 1));
}

} // namespace kestrin
