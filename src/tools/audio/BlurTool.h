// "Blur": a range convolved with a burst of noise whose loudness follows a drawn curve.
#pragma once

#include "tools/envelope/ToolControls.h"

namespace kestrin {

class TMMap;
class TWAVSample;

struct TBlurSettings {
    static constexpr TStringView FormName = u"MEBlurToolForm";
    static constexpr TStringView DefaultImpulseFile = u"Blur - Default.znv";
    static constexpr int DelayPauses[] = {-1500, -1000, -500, 0, 500, 1000, 1500};

    int AmountWheel = 5000;    ///< The impulse's length, see `BlurTimeMs`.
    int DelayWheel = 0;        ///< Shifts the impulse's centre, in thousandths of its length.
    int MixWheel = 256;        ///< The wet share, / 256.
    bool UseOutsideBox = true; ///< The convolution reads the audio around the range.

    static constexpr TToolControl<TBlurSettings> Controls[] = {
        {u"AmountWheel", &TBlurSettings::AmountWheel, 0, 10000, 5000},
        {u"DelayWheel", &TBlurSettings::DelayWheel, -2000, 2000, 0},
        {u"MixWheel", &TBlurSettings::MixWheel, 0, 256, 256},
    };
    bool operator==(const TBlurSettings&) const = default;
};

/// The impulse's length in milliseconds: 50 at 0, about 1000 half way and 10000 at the end, rising exponentially.
double BlurTimeMs(int amount);

/// Convolves the range with noise shaped by `curve` (its whole length spread over the impulse), scaled to the range's
/// RMS and mixed with the dry signal; the tail beyond the range is dropped. `seed` as for `GenerateNoise`.
void ApplyBlur(TWAVSample& sample, int start, int end, const TBlurSettings& settings, const TMMap& curve, int seed);

} // namespace kestrin
