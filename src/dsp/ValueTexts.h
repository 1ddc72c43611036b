#pragma once

// How knobs and hints show their values.

#include "base/Text.h"

namespace kestrin {

enum class TPitchUnit { Semitone, Cent, Hz };

/// -1..1 as "25% left", "Centered" or "100% right".
TString PanToText(double pan);
/// -1..1 as "100% separated", "Original" or "25% merged".
TString SeparationToText(double amount);
/// A gain of 0.5 as "-6.02dB  0.50".
TString GainToDbText(double gain);
/// The same text from the decibels.
TString DbToText(double db);
/// 0.5 as "50%".
TString PercentText(double value);
/// Signed, with its unit: "+1.00 semitone", "-2 cents", "+5.0 Hz".
TString PitchValueToText(float value, TPitchUnit unit, int decimals);

} // namespace kestrin
