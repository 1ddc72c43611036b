/*
 * Turns a drawn frequency map into a filter and runs it over a range of a sample. Equalizing and
 * masking share one helper, which samples the map into a two-channel table of bins evenly spaced
 * in Hz, hands that to an FFT filter and mixes wet with dry. The map's rate decides the table's
 * size and top frequency, so it must be set beforehand.
 */
#include "tools/audio/EQTool.h"

#include "audio/FFTFilter.h"
#include "base/Progress.h"
#include "dsp/ValueTexts.h"
#include "tools/audio/EQMap.h"

#include <cmath>
#include <numbers>

namespace kestrin {

namespace {

constexpr int LeastOrder = 4, MostOrder = 20;

int CurveOrder(double rate) {
    // At 44100 Hz, 88200 is wanted, so the order becomes 17 and the table gets 131072 + 1 bins.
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
    // The two gains add up to 1, so a bin at unity keeps its level at whatever mix.
    filter.SetDryGain(1 - wet);
    filter.Filter(start, end);
    filter.Mix(start, end);
}

} // namespace

double EQValueGain(double value) {
    const double g = 2 * value;
    // The test keeps unity exact whatever pow rounds to. A value of 0.75 gives (3^1.5 - 1) / 2,
    // about 2.1.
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
        // Bins are even in Hz but the scan moves in axis positions, so each step is the difference
        // between two converted frequencies.
        const double next = map.HzToPosition(double(i) / count * nyquist);
        map.AdvanceScan(state, next - position);
        position = next;
        const double v = state.Value;
        switch (kind) {
        case TEQCurveKind::Gains: values[2 * i] = float(EQValueGain(v)); break;
        case TEQCurveKind::Phases:
            values[2 * i] = 1;
            // The middle value 0.5 gives phase 0, and 0.75 gives half of pi.
            values[2 * i + 1] = float((2 * v - 1) * Pi);
            break;
        case TEQCurveKind::Mask: values[2 * i] = float(v); break;
        case TEQCurveKind::InvertedMask: values[2 * i] = float(1 - v); break;
        }
    }
    curve.DataChanged();
}

TString EQFrequencyHint(const TMEQMap& map, double position) {
    const double hz = map.PositionToHz(position), nyquist = map.Rate() * 0.5;
    if (hz <= 0) return u"DC";
    if (hz >= nyquist) return u"Above Nyquist";
    // 440 Hz is note 57 and C1 is note 12; 1000 Hz comes to 71.2 and so to 71. Frequencies of 0 or
    // less have returned before the logarithm.
    const int note = Round(std::log(hz / 440) * 12 / std::numbers::ln2 + 57);
    return (note > 11 ? KeyName(note) + u" / " : TString()) + IntToStr(Round(hz)) + u"Hz";
}

TString EQLevelHint(TEQMode mode, bool phases, double value) {
    if (mode == TEQMode::SpectralMask) return GainToDbText(value);
    if (!phases) return GainToDbText(EQValueGain(value));
    const double turn = value * 2 - 1;
    return FloatToFixed(turn * Pi, 2) + u"rad  " + IntToStr(Round(turn * 180)) + u"\u00B0";
}

void FilterUnharmonics(TMEQMap& map, int rootNote, THarmonicWidth width, bool phases) {
    struct TBand {
        double Flat, Slope; ///< Half widths, in fundamentals.
        float Tension;
    };
    // The slopes stay under half a fundamental, so on a linear axis neighbouring bands do not
    // meet.
    static constexpr TBand Bands[] = {{0.0025, 0.005, -0.75f}, {0.05, 0.3, -0.5f}, {0.1, 0.45, -0.25f}};
    const double nyquist = map.Rate() * 0.5;
    if (nyquist <= 0) return;
    // The fundamental as a fraction of the Nyquist frequency. Note 57 at 44100 Hz gives 440 /
    // 22050, about 0.02, and the loop below then makes 50 bands, the last at 22000 Hz.
    const double step = 440 * std::exp2((std::max(rootNote, 12) - 57) / 12.0) / nyquist;
    const TBand band = Bands[int(width)];
    const double flat = band.Flat * step, slope = band.Slope * step;
    const float level = phases ? 1.0f : 0.5f;

    map.Reset();
    // Silences the points that the reset leaves, so that what lies outside the bands is cut.
    for (int i = 0; i < std::min(2, map.PointCount()); ++i) map.Points()[i].Value = 0;
    const auto insert = [&](double at, float value, TCurveKind kind, float tension) {
        const int index = map.InsertPointAt(at, value, tension);
        map.Points()[index].Kind = kind;
    };
    for (int harmonic = 1; harmonic * step < 1; ++harmonic) {
        // Four points make a band: silence, level, level, silence. The harmonic is scaled to the
        // axis's own top frequency before it becomes a position.
        const double at = float(map.Scale().FromHz(harmonic * step * map.Scale().MaxHz));
        insert(at - slope, 0, ckHold, 0);
        insert(at - flat, level, ckDoubleCurve, band.Tension);
        insert(at + flat, level, ckHold, 0);
        insert(at + slope, 0, ckDoubleCurve, band.Tension);
    }
    map.Changed();
}

void Equalize(TWAVSample& sample, int start, int end, const TMEQMap& map, const TEQSettings& settings) {
    // A MixWheel of 256 is wholly wet, and 128 is half wet and half dry.
    FilterWithCurve(sample, start, end, map, settings.PhasesBox ? TEQCurveKind::Phases : TEQCurveKind::Gains,
                    settings.SmoothBox, float(settings.MixWheel) / 256);
}

void ApplySpectralMask(TWAVSample& sample, int start, int end, const TMEQMap& map, bool smooth, bool invert) {
    FilterWithCurve(sample, start, end, map, invert ? TEQCurveKind::InvertedMask : TEQCurveKind::Mask, smooth, 1);
}

} // namespace kestrin
