/*
 * Convolves the range into a separate wet signal, turns the range itself down to the dry level,
 * then mixes the wet signal back in. The filter has to run before Amplify, or the dry gain would
 * scale its input too.
 */
#include "tools/audio/ReverbTool.h"

#include "audio/FFTFilter.h"

namespace kestrin {

void ApplyReverb(TWAVSample& sample, int& start, int& end, const TWAVSample& impulse, const TReverbSettings& settings,
                 bool fadeWet) {
    if (sample.IsEmpty()) return;
    TFFTFilter filter;
    filter.SetTarget(sample);
    filter.SetImpulse(impulse, TImpulseMode::Plain);
    filter.SetLatency(SaturateToInt(filter.Latency() + int64_t{Round(sample.MsToFrames(settings.DelayWheel))}));
    // 256 is unity gain, so a wheel of 64 gives 0.25.
    const float dry = float(settings.DryWheel) / 256;
    filter.SetWetGain(float(settings.WetWheel) / 256);
    filter.SetPadStart(!settings.UseOutsideBox);
    filter.SetPadEnd(!settings.UseOutsideBox);
    filter.SetAddsTail(settings.AddTailBox);
    filter.MatchRates(start, end);
    sample.ClampRange(start, end);

    filter.Filter(start, end);
    sample.Amplify(start, end, dry);
    // The range already carries the dry gain, so the mix must not apply it again.
    filter.SetDryGain(1);
    if (TWAVSample& wet = filter.Output(); fadeWet && !wet.IsEmpty()) {
        // Only what reaches the sample: the range and, when it is added, the tail.
        const int64_t tail = settings.AddTailBox ? std::max(filter.Latency(), 0) : 0;
        const int used = int(std::min<int64_t>(wet.Length(), int64_t{end} - start + 1 + tail));
        // 1200 frames at 48000 Hz; a shorter wet signal is faded over its whole length.
        const int fade = std::min(std::max(1, Round(sample.MsToFrames(25))), used);
        wet.Fade(0, fade - 1, 0, 1, TFadeKind::RaisedCosine);
        wet.Fade(used - fade, used - 1, 1, 0, TFadeKind::RaisedCosine);
    }
    filter.Mix(start, end);
    filter.AddTail(start, end);
}

} // namespace kestrin
