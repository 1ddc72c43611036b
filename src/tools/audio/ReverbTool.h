// "Convolution reverb": a range convolved with a recorded impulse response and mixed with the dry signal.
#pragma once

#include "tools/envelope/ToolControls.h"

namespace kestrin {

class TWAVSample;

struct TReverbSettings {
    static constexpr TStringView FormName = u"MEReverbToolForm";
    static constexpr TStringView DefaultImpulseFile = u"Default.wav";

    int DelayWheel = 0;        ///< Shifts the wet signal, in milliseconds.
    int DryWheel = 256;        ///< / 256.
    int WetWheel = 64;         ///< / 256.
    bool UseOutsideBox = true; ///< The convolution reads the audio around the range.
    bool AddTailBox = true;    ///< What rings on after the range is added, and the sample grows when it must.

    static constexpr TToolControl<TReverbSettings> Controls[] = {
        {u"DelayWheel", &TReverbSettings::DelayWheel, -1000, 1000, 0},
        {u"DryWheel", &TReverbSettings::DryWheel, 0, 256, 256},
        {u"WetWheel", &TReverbSettings::WetWheel, 0, 256, 64},
    };
    bool operator==(const TReverbSettings&) const = default;
};

/// Convolves the range with the impulse, scaled to unit energy, at the higher of the two rates; the range follows a
/// change of rate, and `end` also the tail. With `fadeWet` the wet signal fades in and out over 25 ms, as click-free
/// editing wants. An empty impulse leaves only the dry signal.
void ApplyReverb(TWAVSample& sample, int& start, int& end, const TWAVSample& impulse, const TReverbSettings& settings,
                 bool fadeWet);

} // namespace kestrin
