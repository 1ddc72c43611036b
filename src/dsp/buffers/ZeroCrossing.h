#pragma once

// Finding where a signal can be cut without a click. Each search looks at the frames from `back` (0 or less) to
// `forward` (0 or more) around `origin` and answers an offset from it; of two equally near, the earlier.

#include <cstdint>

namespace kestrin {

/// The nearest crossing, or the quietest frame when there is none.
int FindZeroCrossingMono(const float* origin, int back, int forward);
int FindZeroCrossingMono(const int16_t* origin, int back, int forward);

/// The nearest frame where both channels cross, else where one does, else the quietest.
int FindZeroCrossingStereo(const float* origin, int back, int forward);
int FindZeroCrossingStereo(const int16_t* origin, int back, int forward);

} // namespace kestrin
