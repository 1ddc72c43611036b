// The hints that the audio tools' controls show while they move: each a text of the settings and the control's tag.
#pragma once

#include "base/Text.h"

namespace kestrin {

struct TAmpSettings;
struct TBlurSettings;
struct TDrumStretchSettings;
struct TLoopTunerSettings;
struct TPeriodCutterSettings;
struct TReverbSettings;
struct TStretchSettings;

/// 0 separation, 1 pan, 2 to 4 the master, left and right volumes as "^^" dB "^" percent.
TString AmpHint(const TAmpSettings& settings, int tag);
/// 0 the impulse's length in ms, 1 its offset and 2 the mix in percent.
TString BlurHint(const TBlurSettings& settings, int tag);
/// 0 the crossfade in percent, 1 the snap ("None" or a multiple), 2 the blur order, 3 its scale, 4 its gain.
TString LoopTunerHint(const TLoopTunerSettings& settings, int tag);
/// 0 and 4 semitones, 1 and 5 cents, 2, 3 and 6 the multiplicators in percent, 7 the formant order in Hz.
TString StretchHint(const TStretchSettings& settings, int tag);
/// The compensation in percent.
TString PeriodCutterHint(const TPeriodCutterSettings& settings);
/// 0 semitones, 1 cents, 2 and 3 the multiplicators, 4 to 6 the tail wheels as a share of their travel.
TString DrumStretchHint(const TDrumStretchSettings& settings, int tag);
/// 0 the offset in ms, 1 and 2 the dry and wet gains in percent.
TString ReverbHint(const TReverbSettings& settings, int tag);
/// A mix wheel of 0..256 in percent.
TString MixHint(int value);

} // namespace kestrin
