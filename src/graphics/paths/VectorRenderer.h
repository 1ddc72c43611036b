// Where bitmaps get their path renderers from.
#pragma once

#include "sarvok/SarvokPaths.h"

namespace kestrin {

using TVectorRenderer = TPathRenderer;

/// A band that reaches this far under a fill leaves no seam between the two: half the diagonal of a pixel.
inline constexpr double SeamOverlap = 0.70710678118;

/// Finds the factory in the vector library; false when it is missing. Main thread, at start-up.
bool BindVectorRenderer();
void ReleaseVectorRenderer();

/// Tells renderers made from now on the main display's true density. Dense displays get by with coarser curves.
void SetRendererDensity(float pixelsPerInch);

/// Throws when the factory is missing or memory runs out.
TPathRenderer& CreateVectorRenderer(void* owner);

} // namespace kestrin
