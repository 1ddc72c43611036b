/*
 * Splits a fractional step into a signed whole and an unsigned fraction: -0.25 becomes -1 and
 * 0.75.
 */
#include "dsp/FixedPos.h"

#include "base/Numbers.h"

namespace kestrin {

double TFixedPos::SetStep(double step) {
    const double scaled = step * 0x1p32;
    const int64_t fixed = Round64(scaled);
    StepWhole = int32_t(fixed >> 32);
    StepFrac = uint32_t(fixed);
    return scaled;
}

} // namespace kestrin
