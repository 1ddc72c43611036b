#pragma once

#include <cstdint>

namespace kestrin {

/// What the processor and the system support together.
struct TProcessorFeatures {
    bool SSE3 = false;
    bool SSSE3 = false;
    bool SSE41 = false;
    bool AVX = false;
    bool AVX2 = false;
    bool FMA = false;
    bool DenormalsAreZero = false;
};

const TProcessorFeatures& ProcessorFeatures();

/// At least 1.
int ProcessorCount();

// The floating-point state belongs to each thread. Reset both halves when a thread starts, and after any call into
// foreign code that may have changed them.

/// Clears pending x87 exceptions and masks them all; full precision, rounding to nearest.
void ResetFPU();
void SetFPURoundNearest();
void SetFPURoundDown();

/// Masks all SSE exceptions and treats denormals as zero.
void ResetSSE();

/// A steady clock with an arbitrary start.
double GetSecondsNow();

} // namespace kestrin
