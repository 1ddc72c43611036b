#pragma once

#include "dsp/Constants.h"

#include <cmath>
#include <limits>

namespace kestrin {

/// Note 57 is 440 Hz.
inline double NoteToHz(double note) {
    return 440 * std::exp((note - 57) * SemitoneLog);
}

/// Minus infinity for an amplitude of 0 or less.
inline float AmpToDb(float amplitude) {
    return amplitude > 0 ? float(20 * std::log10(double(amplitude))) : -std::numeric_limits<float>::infinity();
}

} // namespace kestrin
