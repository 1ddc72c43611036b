/*
 * Turns slider positions into gains and folds pan, separation and volumes into one matrix, which
 * is applied to the sample.
 */
#include "tools/audio/AmpTool.h"

#include "audio/WAVSample.h"

#include <cmath>
#include <numbers>

namespace kestrin {

double AmpSliderGain(int value) {
    // In single precision, with the unity detent exact.
    const float v = float(value) * (1.0f / 256), a = std::abs(v);
    // The exponential of a rounded logarithm could miss 1 slightly, and a slider at 256 must leave
    // the level alone.
    if (a == 1.0f) return v;
    const float ln3 = float(std::log(3.0));
    const float g = (std::exp(a * ln3) - 1) * 0.5f;
    return v < 0 ? -g : g;
}

TStereoGains AmpGains(const TAmpSettings& settings) {
    TStereoGains gains;
    ComputeStereoGains(gains, float(settings.PanWheel) / 256, float(AmpSliderGain(settings.VolWheel)),
                       float(settings.SSWheel) / 256, settings.CircPanBox == 1);
    // The side volumes scale what arrives at each output: with `LVolWheel` at 0 the left output is
    // silent, the right channel's share included.
    const float left = float(AmpSliderGain(settings.LVolWheel)), right = float(AmpSliderGain(settings.RVolWheel));
    gains.LeftToLeft *= left;
    gains.RightToLeft *= left;
    gains.RightToRight *= right;
    gains.LeftToRight *= right;
    return gains;
}

void ApplyAmp(TWAVSample& sample, int start, int end, const TAmpSettings& settings) {
    if (sample.IsEmpty()) return;
    sample.ApplyStereoMatrix(start, end, AmpGains(settings));
}

} // namespace kestrin
