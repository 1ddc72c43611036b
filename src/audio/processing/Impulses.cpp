// The three ways in which a TFFTFilter gets its impulse response.

#include "audio/FFTFilter.h"
#include "audio/Hooks.h"
#include "base/Progress.h"
#include "dsp/ResampleQuality.h"
#include "dsp/fourier/WindowFunctions.h"

namespace kestrin {

namespace {

/// The largest of the channels' sums of `term(value)`; at least 0.
double LargestChannelSum(const TWAVSample& impulse, auto term) {
    std::array<double, 2> sums{};
    const std::span<const float> values = impulse.Values<float>();
    for (size_t i = 0; i < values.size(); ++i) sums[i % impulse.Channels()] += term(double(values[i]));
    // A negative sum is answered as 0, for which PrepareImpulse falls back to a gain of 1.
    return std::max({sums[0], sums[1], 0.0});
}

/// The packed spectrum of `size` values that has the curve's gains and phases.
std::vector<float> CurveSpectrum(const TWAVSample& curve, int size) {
    // The first value is bin 0, then come pairs of real and imaginary parts, and the last value is
    // the Nyquist bin. With 8 values, bin 1 is at 1 and 2, bin 3 at 5 and 6, and bin 4 at 7.
    std::vector<float> spectrum(size);
    // A second channel of the curve holds phases in radians; without one all phases are 0.
    const auto phaseOf = [&](int bin) { return curve.Channels() > 1 ? curve.GetValue(bin, 1) : 0.0f; };
    const auto realPart = [&](int bin) {
        const float gain = curve.GetValue(bin, 0), phase = phaseOf(bin);
        return phase != 0 ? gain * std::cos(phase) : gain;
    };
    // The bins at 0 Hz and at the Nyquist frequency are real: a phase can only turn their sign.
    spectrum.front() = realPart(0);
    spectrum.back() = realPart(size / 2);
    for (int bin = 1; bin < size / 2; ++bin) {
        const float gain = curve.GetValue(bin, 0), phase = phaseOf(bin);
        spectrum[2 * bin - 1] = realPart(bin);
        spectrum[2 * bin] = phase != 0 ? gain * std::sin(phase) : 0;
    }
    return spectrum;
}

/// Triples a curve by holding its first value before it and its last one after it.
void PadWithEdges(TWAVSample& curve) {
    const int length = curve.Length();
    // Appending first and then inserting in front leaves the original in the middle: 4 values end
    // up at 4 to 7 of 12.
    curve.InsertFrames(length, length);
    curve.InsertFrames(0, length);
    for (int c = 0; c < curve.Channels(); ++c) {
        const float first = curve.GetValue(length, c), last = curve.GetValue(2 * length - 1, c);
        for (int i = 0; i < length; ++i) {
            curve.SetValue(i, c, first);
            curve.SetValue(2 * length + i, c, last);
        }
    }
}

} // namespace

void TFFTFilter::PrepareImpulse() {
    FImpulse.EnsureInMemory();
    FImpulse.ConvertFormat(FImpulse.Channels(), TSampleFormat::Float32);
    const double rate = std::max(FImpulse.SampleRate(), FTarget ? FTarget->SampleRate() : 0);
    // Taken before SetSampleRate, after which the two rates are equal. An impulse at 22050 Hz for
    // a 44100 Hz target gives 0.5.
    const double rateRatio = FImpulse.SampleRate() / rate;
    AnnounceResampling(rate);
    FImpulse.SetSampleRate(rate, BestKernelQuality);

    ReportProgressText(this, FProgressPrefix + u"Computing impulse...", 0, 0);
    int start = 0, end = FImpulse.Length() - 1;
    // A threshold of 0 trims nothing but exact silence. `start` then tells how many leading frames
    // were cut, and that delay is kept in LeadFrames.
    FImpulse.TrimSilence(start, end, 0);
    FSettings.LeadFrames = start;

    // UnitSum measures the plain sum of the values, the other modes the root of their energy, both
    // for the channel where it is largest.
    const double norm = FSettings.Mode == TImpulseMode::UnitSum ? LargestChannelSum(FImpulse, std::identity())
                                                                : std::sqrt(LargestChannelSum(FImpulse, Sqr<double>));
    // With equal rates, the values 3 and 4 have the energy 25 and the norm 5, so the gain is 0.2.
    // Silence keeps a gain of 1 instead of dividing by 0.
    FSettings.ImpulseGain = norm > 0 ? float(std::sqrt(rateRatio) / norm) : 1;
}

void TFFTFilter::SetImpulse(const TWAVSample& source, TImpulseMode mode) {
    // Set before PrepareImpulse, which reads the mode and fills in the lead and the gain. The
    // latency needs the trimmed length and so follows it.
    FSettings = {.Mode = mode};
    if (!FImpulse.Assign(source)) throw std::bad_alloc();
    PrepareImpulse();
    FSettings.Latency = FSettings.LeadFrames + FImpulse.Length() - 1;
}

void TFFTFilter::ComputeImpulse(int length, int seed) {
    Reset();
    ThreadProgress().SetStatusText(FProgressPrefix + u"Computing impulse...");
    FImpulse.Reset();
    // Without a target there is no format to follow, and the impulse stays empty.
    if (!FTarget) return;
    FImpulse.SetFormat(FTarget->Channels(), TSampleFormat::Float32);
    // The impulse is still empty here, so setting its rate resamples nothing.
    FImpulse.SetSampleRate(FTarget->SampleRate());
    // The frames need no zeroing, as the noise covers all of them.
    FImpulse.InsertFrames(0, std::max(length, 0), false);
    FImpulse.GenerateNoise(0, FImpulse.Length() - 1, true, 1, seed);
    PrepareImpulse();
    FSettings.Latency = (FImpulse.Length() - 1) / 2 + FSettings.LeadFrames;
    FSettings.AddsTail = false;
    // Assigned after PrepareImpulse, which has already chosen its norm by the mode that was set
    // before.
    FSettings.Mode = TImpulseMode::MatchLevel;
}

void TFFTFilter::SetEQCurve(TWAVSample& curve, bool smooth) {
    // Smoothing changes the caller's curve. SmoothCurve itself calls this method with `smooth`
    // off, which ends the recursion.
    if (smooth) SmoothCurve(curve, 1.0 / 128);
    // A curve of 1025 points has order 10. The transform is one order larger, 2048 values, whose
    // bins 0 to 1024 match the points.
    const int order = Log2Ceil(curve.Length() - 1);
    if (curve.Length() != (1 << order) + 1) AudioHooks.ShowDebugMessage(u"Wrong EQ length.");

    TFFT transform;
    if (!transform.Setup(order + 1)) throw ESampleError(u"Wrong EQ length.");
    const int size = transform.Size();
    std::vector<float> response = CurveSpectrum(curve, size);
    transform.Inverse(response.data(), response.data());

    // The response wraps around index 0. Centre it, and taper it with a window that lacks its two zeros.
    std::vector<float> window(size + 2);
    FillWindow(window, TWindowFunction::Hann);
    FImpulse.Reset();
    FImpulse.SetFormat(1, TSampleFormat::Float32);
    if (FTarget) FImpulse.SetSampleRate(FTarget->SampleRate());
    FImpulse.InsertFrames(0, size, false);
    // Index 0 of the response lands in the middle: with 8 values, i = 0 reads index 4 and i = 4
    // reads index 0.
    for (int i = 0; i < size; ++i) FImpulse.Values<float>()[i] = response[(i + size / 2) & (size - 1)] * window[i + 1];

    FSettings = {.Latency = (size - 1) / 2, .AddsTail = false, .PadStart = false, .PadEnd = false};
}

void TFFTFilter::SmoothCurve(TWAVSample& curve, double width) {
    if (curve.IsEmpty()) return;
    width = std::max(width, 1.0 / 256);
    // A width of 1/128 gives 65536 and so 65537 points. The lower limit on the width keeps the
    // bell to 131073 points.
    TWAVSample bell(1, TSampleFormat::Float32, (1 << Log2Ceil(Round(512 / width))) + 1);
    const double reach = bell.Length() * width;
    // The bell falls to exp(-8), about 0.0003, at `reach`, which is four standard deviations.
    for (int i = 0; i < bell.Length(); ++i) bell.SetValue(i, 0, float(std::exp(-Sqr(4 * i / reach) / 2)));

    // The curve is treated as if it were audio: filtering it with a bell-shaped response averages
    // neighbouring points.
    TFFTFilter filter;
    filter.SetTarget(curve);
    filter.SetEQCurve(bell, false);

    const int length = curve.Length();
    // Without the padding, the ends of the curve would be averaged with the nothing beyond them.
    // `length` is read before this, and the crop at the end uses it to take back the middle third.
    PadWithEdges(curve);
    int start = 0, end = curve.Length() - 1;
    filter.Filter(start, end);
    filter.Mix(start, end);
    curve.Crop(length, 2 * length - 1);
}

} // namespace kestrin
