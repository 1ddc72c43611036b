#pragma once

#include "editor/display/CurveLayout.h"
#include "editor/display/PaintContext.h"

namespace kestrin {

/// The pennants at the decay, loop and sustain points and at the arpeggiator breaks, and the tint of the loop.
void DrawFlags(const TPaintContext& context, const TCustomMEnvelope& envelope, const TMEnvVisPoints& places);

} // namespace kestrin
