#pragma once

#include "graphics/bitmap/DIB.h"

namespace kestrin {

/// One frame of the waiting animation, on a cleared square bitmap: six dots that circle, bunch up and spread again.
/// Portable; any thread.
void DrawWaitDots(TDIB& bitmap, int elapsedMs, float dotRadius, TColor color);

} // namespace kestrin
