/*
 * Converts between frequencies in Hz and positions along a scale that bends from linear to
 * logarithmic. SetupFreqScale works out the constants, which ToHz, FromHz and FromHzArray only
 * read, so it runs first and again after a change of range or curve. Within the range ToHz and
 * FromHz undo each other through the same cases: the linear scale, the straight stretch below
 * MinHz and the logarithmic part above it.
 */
#include "dsp/fourier/FreqScale.h"

#include "base/VectorTable.h"
#include "dsp/Constants.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

void ScaleAndShift(std::span<float> values, double factor, double offset) {
    for (float& value : values) value = value * float(factor) + float(offset);
}

} // namespace

// Unless the scale turns out linear, minHz has to be above 0, since the bent scale divides by it.
void SetupFreqScale(TFreqScale& scale, double minHz, double maxHz, double curve, TFreqScaleFlags flags) {
    constexpr double AsGoodAsLinear = 0x1p-20;
    // Cubing makes the low end of curve gentle: 0.5 bends by only 0.125. Up to a curve of about
    // 0.0098 the scale counts as linear, because InvCurve would grow without limit as the bend
    // nears 0.
    const double bend = curve * curve * curve;
    if (bend <= AsGoodAsLinear) flags.Include(fqLinear);

    // Members not named here go back to 0. LinearEnd therefore stays 0 with fqFromMinHz, which
    // lets the logarithmic formulas start right at MinHz.
    scale = {
        .MinHz = minHz, .Curve = bend, .Flags = flags, .DisplayMaxHz = maxHz, .MaxHz = maxHz, .InvMaxHz = 1 / maxHz};
    if (flags.Has(fqLinear)) {
        scale.HzScale = 1 / (maxHz - minHz);
        return;
    }
    // Blends the place of minHz on a linear scale with its place when one extra octave lies below
    // it. For 20 to 20480 Hz, ten octaves, a full bend gives 1/11.
    if (!flags.Has(fqFromMinHz))
        scale.LinearEnd = bend * Ln2 / std::log(2 * maxHz / minHz) + (1 - bend) * minHz / maxHz;
    scale.Curve = bend * maxHz / minHz;
    scale.LogRange = std::log(scale.Curve + 1);
    scale.InvLogRange = 1 / scale.LogRange;
    scale.LogSlope = scale.LogRange / (1 - scale.LinearEnd);
    scale.HzScale = scale.Curve / (maxHz - minHz);
    scale.InvCurve = 1 / scale.Curve;
}

double TFreqScale::ToHz(double position) const {
    const bool fromMinHz = Flags.Has(fqFromMinHz);
    if (Flags.Has(fqLinear)) return fromMinHz ? position * (MaxHz - MinHz) + MinHz : position * MaxHz;
    if (!fromMinHz && position < LinearEnd) return position * MinHz / LinearEnd;
    return (std::exp((position - LinearEnd) * LogSlope) - 1) * (MaxHz - MinHz) * InvCurve + MinHz;
}

double TFreqScale::FromHz(double hz) const {
    const bool fromMinHz = Flags.Has(fqFromMinHz);
    if (Flags.Has(fqLinear)) return fromMinHz ? (hz - MinHz) * HzScale : hz * InvMaxHz;
    // With fqFromMinHz this gives 0 for such frequencies, as LinearEnd is 0.
    if (hz < MinHz) return hz * LinearEnd / MinHz;
    return LinearEnd + std::log((hz - MinHz) * HzScale + 1) * InvLogRange * (1 - LinearEnd);
}

void TFreqScale::FromHzArray(std::span<float> values, std::span<float> work, std::span<float> below, float inScale,
                             float outScale) const {
    const int count = int(values.size());
    const bool fromMinHz = Flags.Has(fqFromMinHz);
    if (Flags.Has(fqLinear)) {
        const double perHz = (fromMinHz ? HzScale : InvMaxHz) * outScale;
        ScaleAndShift(values, inScale * perHz, fromMinHz ? -MinHz * perHz : 0);
    } else if (fromMinHz) {
        ScaleAndShift(values, inScale * HzScale, 1 - MinHz * HzScale);
        IPPFunctions.ippsThreshold_LT_32f_I(values.data(), count, 0);
        IPPFunctions.ippsLn_32f_A11(values.data(), values.data(), count);
        IPPFunctions.ippsMulC_32f_I(float(InvLogRange * outScale), values.data(), count);
    } else {
        // Splits each value at MinHz without branching: below keeps the negative part, values the
        // positive one. The part that doesn't apply is 0 and adds nothing, so one sum serves both
        // sides. At MinHz / 2 it is LinearEnd - LinearEnd / 2.
        ScaleAndShift(values, inScale, -MinHz);
        IPPFunctions.ippsThreshold_GT_32f(values.data(), below.data(), count, 0);
        IPPFunctions.ippsThreshold_LT_32f_I(values.data(), count, 0);
        ScaleAndShift(values, HzScale, 1);
        IPPFunctions.ippsLn_32f_A11(values.data(), work.data(), count);
        IPPFunctions.ippsMulC_32f(work.data(), float((1 - LinearEnd) * InvLogRange * outScale), values.data(), count);
        IPPFunctions.ippsAddC_32f_I(float(LinearEnd * outScale), values.data(), count);
        IPPFunctions.ippsAddProductC_32f(below.data(), float(LinearEnd / MinHz * outScale), values.data(), count);
    }
}

} // namespace kestrin
