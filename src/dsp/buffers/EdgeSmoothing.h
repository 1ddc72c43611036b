#pragma once

#include <span>

namespace kestrin {

/// Takes the click out of the start (5 ms) or the end (40 ms) of interleaved frames, with a high-pass whose corner
/// rises towards the edge and a fade over the last millisecond. `scale` stretches the two lengths. Digital silence at
/// the edge is skipped, in each channel by itself.
void SmoothBufferEdge(std::span<float> values, double rate, int channels, bool atEnd, float scale);

} // namespace kestrin
