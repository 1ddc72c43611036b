#include "dsp/AudioRenderer.h"

#include "dsp/Smoothing.h"

#include <numbers>

namespace kestrin {

TAudioRenderer::TAudioRenderer(const TAudioRenderer* model) {
    SetSampleRate(model ? model->FSampleRate : ReferenceRate);
}

void TAudioRenderer::SetSampleRate(int rate) {
    FSampleRate = rate;
    FInvRate = 1.0 / rate;
    FRateRatio = double(ReferenceRate) / rate;
    FRadPerFrame = 2 * std::numbers::pi / rate;
    FNyquistLimit = float(rate * 0.4999);
    FMsFactor = float(FRateRatio * 0.001);
    FSmooth15ms = float(PoleCoefficient(MsToFrames(15)));
}

} // namespace kestrin
