#include "tools/audio/EQTool.h"

#include "audio/FFTFilter.h"
#include "base/Progress.h"
#include "tools/audio/EQMap.h"

#include <cmath>

namespace kestrin {

namespace {

constexpr int LeastOrder = 4, MostOrder = 20;

int CurveOrder(double rate) {
    const int64_t wanted = Round64(2 * rate);
    int order = 1;
    while (order < MostOrder && (int64_t{1} << order) < wanted) ++order;
    return Clamp(order, LeastOrder, MostOrder);
}

void FilterWithCurve(TWAVSample& sample, int start, int end, const TMEQMap& map, TEQCurveKind kind, bool smooth,
                     float wet) {
    if (sample.IsEmpty()) return;
    TFFTFilter filter;
    filter.SetTarget(sample);
    ReportProgressText(&filter, u"Computing impulse...", 0, 0);
    TWAVSample curve;
    BuildEQCurve(curve, map, kind);
    filter.SetEQCurve(curve, smooth);
    filter.SetWetGain(wet);
    filter.SetDryGain(1 - wet);
    filter.Filter(start, end);
    filter.Mix(start, end);
}

} // namespace

double EQValueGain(double value) {
    const double g = 2 * value;
    return g == 1 ? 1 : (std::pow(3.0, g) - 1) / 2;
}

void BuildEQCurve(TWAVSample& curve, const TMEQMap& map, TEQCurveKind kind) {
    const int count = 1 << CurveOrder(map.Rate());
    curve.Reset();
    curve.SetFormat(2, TSampleFormat::Float32);
    if (!curve.SetLength(count + 1)) throw std::bad_alloc();
    const std::span<float> values = curve.Values<float>();

    // A scan, which needs no playback time factors, walks the map once from 0 Hz up.
    TMEnvPlayState state;
    map.StartScanState(state);
    double position = 0;
    const double nyquist = map.Rate() * 0.5;
    for (int i = 0; i <= count; ++i) {
        const double next = map.HzToPosition(double(i) / count * nyquist);
        map.AdvanceScan(state, next - position);
        position = next;
        const double v = state.Value;
        switch (kind) {
        case TEQCurveKind::Gains: values[2 * i] = float(EQValueGain(v)); break;
        case TEQCurveKind::Phases:
            values[2 * i] = 1;
            values[2 * i + 1] = float((2 * v - 1) * Pi);
            break;
        case TEQCurveKind::Mask: values[2 * i] = float(v); break;
        case TEQCurveKind::InvertedMask: values[2 * i] = float(1 - v); break;
        }
    }
    curve.DataChanged();
}

void Equalize(TWAVSample& sample, int start, int end, const TMEQMap& map, const TEQSettings& settings) {
    FilterWithCurve(sample, start, end, map, settings.PhasesBox ? TEQCurveKind::Phases : TEQCurveKind::Gains,
                    settings.SmoothBox, float(settings.MixWheel) / 256);
}

void ApplySpectralMask(TWAVSample& sample, int start, int end, const TMEQMap& map, bool smooth, bool invert) {
    FilterWithCurve(sample, start, end, map, invert ? TEQCurveKind::InvertedMask : TEQCurveKind::Mask, smooth, 1);
}

} // namespace kestrin
