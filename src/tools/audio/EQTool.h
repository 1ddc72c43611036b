// The equalizer and the spectral mask: a range filtered by a drawn frequency curve.
#pragma once

#include "tools/envelope/ToolControls.h"

namespace kestrin {

class TMEQMap;
class TWAVSample;

enum class TEQMode { Equalizer, SpectralMask };

struct TEQSettings {
    static constexpr TStringView FormName = u"MEEQToolForm";
    /// In the data folder's "Maps", by mode.
    static constexpr TStringView DefaultCurveFiles[] = {u"EQ - default.znv", u"Spectral mask - default.znv"};

    int ScaleWheel = 256;   ///< The frequency axis / 256: 0 linear, 1 logarithmic.
    int MixWheel = 256;     ///< The wet share / 256, for the equalizer.
    bool SmoothBox = true;  ///< Smooths the curve into the filter, which rings less.
    bool PhasesBox = false; ///< The equalizer's curve gives phases instead of gains.

    static constexpr TToolControl<TEQSettings> Controls[] = {
        {u"ScaleWheel", &TEQSettings::ScaleWheel, 0, 256, 256},
        {u"MixWheel", &TEQSettings::MixWheel, 0, 256, 256},
    };
    bool operator==(const TEQSettings&) const = default;
};

/// How the curve's values become a filter.
enum class TEQCurveKind {
    Gains,        ///< v to (3^2v - 1) / 2: 0.5 is unity, 1 gives 4, 0 silence.
    Phases,       ///< v to a phase of (2v - 1) pi at unity gain.
    Mask,         ///< v as it is.
    InvertedMask, ///< 1 - v.
};

/// The gain of an equalizer value, with unity exact.
double EQValueGain(double value);

/// The curve for `TFFTFilter::SetEQCurve` at the rate of the map's scale: 2^n + 1 bins from 0 Hz to the Nyquist
/// frequency, with 2^n at least twice the rate (n from 4 to 20); gains on the left, phases on the right.
void BuildEQCurve(TWAVSample& curve, const TMEQMap& map, TEQCurveKind kind);

/// The hint of a place on the curve's frequency axis: "DC", "Above Nyquist", or the nearest note from C1 on with
/// " / " and the frequency in Hz.
TString EQFrequencyHint(const TMEQMap& map, double position);
/// The hint of a level: the gain of a mask, the phase of a phase curve, else the equalizer's gain, in dB.
TString EQLevelHint(TEQMode mode, bool phases, double value);

/// How wide "Filter unharmonics" leaves each harmonic: "narrow", "normal", "wide".
enum class THarmonicWidth { Narrow, Normal, Wide };

/// Replaces the curve by pass bands around each harmonic of the root note below the Nyquist frequency, each flat at
/// unity (`phases`: at no phase shift) with slopes down to silence between them. The map must be set up for a rate.
void FilterUnharmonics(TMEQMap& map, int rootNote, THarmonicWidth width, bool phases);

/// The equalizer on a range: the map must be set up for the sample's rate.
void Equalize(TWAVSample& sample, int start, int end, const TMEQMap& map, const TEQSettings& settings);

/// The spectral mask, or its inverse, on a range, wholly wet. The two add up to the input.
void ApplySpectralMask(TWAVSample& sample, int start, int end, const TMEQMap& map, bool smooth, bool invert);

} // namespace kestrin
