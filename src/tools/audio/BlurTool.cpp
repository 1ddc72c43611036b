/*
 * Builds a noise impulse, shapes it with the drawn curve, and only then filters the range and
 * mixes the result with the dry signal.
 */
#include "tools/audio/BlurTool.h"

#include "audio/FFTFilter.h"
#include "envelope/MMap.h"

#include <cmath>
#include <vector>

namespace kestrin {

double BlurTimeMs(int amount) {
    // At 5000 the exponential is the square root of 89.8, about 9.48, which gives 8.48 * 112.05 +
    // 50, about 1000 ms.
    const float a = float(amount) / 10000, ln = float(std::log(89.8));
    return (std::exp(a * ln) - 1) * 112.04955f + 50;
}

void ApplyBlur(TWAVSample& sample, int start, int end, const TBlurSettings& settings, const TMMap& curve, int seed) {
    if (sample.IsEmpty()) return;
    TFFTFilter filter;
    filter.SetTarget(sample);
    const int length = std::max(1, Round(sample.MsToFrames(BlurTimeMs(settings.AmountWheel))));
    filter.ComputeImpulse(length, seed);
    // The product needs 64 bits: ten seconds at 192 kHz are 1920000 frames, and 2000 times that
    // exceeds an int.
    filter.SetLatency(SaturateToInt(filter.Latency() + int64_t{length} * settings.DelayWheel / 1000));
    const float wet = float(settings.MixWheel) / 256;
    filter.SetWetGain(wet);
    filter.SetDryGain(1 - wet);
    filter.SetPadStart(!settings.UseOutsideBox);
    filter.SetPadEnd(!settings.UseOutsideBox);

    TWAVSample& impulse = filter.Impulse();
    std::vector<float> gains(size_t(impulse.Length()));
    curve.RenderSingles(gains);
    impulse.ApplyGainCurve(0, impulse.Length() - 1, gains);

    filter.Filter(start, end);
    filter.Mix(start, end);
}

} // namespace kestrin
