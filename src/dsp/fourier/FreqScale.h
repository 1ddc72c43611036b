#pragma once

#include "base/Flags.h"

#include <span>

namespace kestrin {

enum TFreqScaleFlag {
    fqFromMinHz = 0, ///< Position 0 is `MinHz`. Without it a linear stretch leads down to 0 Hz.
    fqLinear = 4,
};
using TFreqScaleFlags = TFlags<TFreqScaleFlag>;

/// Maps positions from 0 to 1 onto frequencies, anywhere between linearly and logarithmically.
struct TFreqScale {
    double MinHz = 0;
    double LinearEnd = 0; ///< The position of `MinHz` on a logarithmic scale.
    double Curve = 0;
    double LogRange = 0, InvLogRange = 0, LogSlope = 0;
    double HzScale = 0;
    double InvCurve = 0;
    TFreqScaleFlags Flags;
    double DisplayMaxHz = 0, MaxHz = 0, InvMaxHz = 0;

    double ToHz(double position) const;
    double FromHz(double hz) const;

    /// Replaces each value by `FromHz(value * inScale) * outScale`. `work` and `below` are as long as `values`.
    void FromHzArray(std::span<float> values, std::span<float> work, std::span<float> below, float inScale,
                     float outScale) const;
};

/// `curve` runs from 0 (linear) to 1 (logarithmic).
void SetupFreqScale(TFreqScale& scale, double minHz, double maxHz, double curve, TFreqScaleFlags flags = {});

} // namespace kestrin
