#pragma once

#include <cstdint>

namespace kestrin {

/// A position and its step in 32.32 fixed point. The whole part wraps around.
struct TFixedPos {
    int32_t Whole = 0;
    uint32_t Frac = 0;
    int32_t StepWhole = 0;
    uint32_t StepFrac = 0;

    /// Answers the step in units of 2^-32, before rounding.
    double SetStep(double step);
    void Step() { StepN(1); }
    void StepN(uint32_t count) {
        const uint64_t position = Join(Whole, Frac) + count * Join(StepWhole, StepFrac);
        Whole = int32_t(position >> 32);
        Frac = uint32_t(position);
    }
    /// Back to position 0; the step stays.
    void Clear() { Whole = 0, Frac = 0; }

private:
    static uint64_t Join(int32_t whole, uint32_t fraction) { return uint64_t(whole) << 32 | fraction; }
};

} // namespace kestrin
