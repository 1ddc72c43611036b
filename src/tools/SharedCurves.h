// The curves that the audio tools' dialogs keep between openings, so that a shape a user drew is there again.
#pragma once

namespace kestrin {

class TMMap;

/// The blur's impulse curve, made at the first call with no loop, sustain, decay or arpeggiator points; it lasts
/// until `FreeSharedCurves`. Main thread only.
TMMap& BlurImpulse();
/// Whether the blur's impulse has been made.
bool HasBlurImpulse();
void FreeSharedCurves();

} // namespace kestrin
