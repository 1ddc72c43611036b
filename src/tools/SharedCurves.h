// The curves that the audio tools' dialogs keep between openings, so that a shape a user drew is there again.
#pragma once

#include <vector>

namespace kestrin {

class TMMap;
class TMEQMap;
enum class TEQMode;

/// The blur's impulse curve, made at the first call with no loop, sustain, decay or arpeggiator points; it lasts
/// until `FreeSharedCurves`. Main thread only.
TMMap& BlurImpulse();
/// Whether the blur's impulse has been made.
bool HasBlurImpulse();
/// The equalizer's curve and the spectral mask's, one for each, made at the first call with the same capabilities
/// as the blur's; they rest in Hz between dialogs. Main thread only.
TMEQMap& EQCurve(TEQMode mode);
bool HasEQCurve(TEQMode mode);
/// The denoiser's correction of its noise profile, made at the first call like the equalizer's; it rests in Hz
/// between dialogs. Main thread only.
TMEQMap& DenoiseProfileMap();
bool HasDenoiseProfileMap();
/// The noise profile that the denoise engine last learnt, in dB a bin; empty until then. Main thread only.
std::vector<float>& NoiseProfile();
void FreeSharedCurves();

} // namespace kestrin
