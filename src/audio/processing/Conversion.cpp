// Changing how a sample is stored without changing how it sounds.

#include "audio/FFTFilter.h"
#include "audio/WAVSample.h"
#include "audio/resampling/Resampler.h"
#include "base/Progress.h"
#include "dsp/ResampleQuality.h"

#include <optional>

namespace kestrin {

namespace {

/// Removes what lies above `ratio` times the Nyquist frequency. The top 32nd of the pass band rolls off.
void LowPass(TWAVSample& sample, double ratio) {
    // SetEQCurve works with a power of two plus one points. At 44100 Hz, 88200 rounds up to order
    // 17, which gives 131073 points.
    const int order = Clamp(Log2Ceil(Round(sample.SampleRate() * 2)), 4, 20);
    TWAVSample curve(1, TSampleFormat::Float32, (1 << order) + 1);
    const int passed = Round(curve.Length() * ratio);
    std::fill_n(curve.Values<float>().begin(), passed, 1.0f);
    // With 131073 points and a ratio of 0.25, 32768 points pass, and the roll-off runs from point
    // 31743 to point 32767.
    curve.Fade(passed - passed / 32 - 1, passed - 1, 1, 0, TFadeKind::RaisedCosine);

    const TString status(ThreadProgress().StatusText());
    TFFTFilter filter;
    // The target has to be set before the curve, because SetEQCurve takes the impulse's sample
    // rate from it.
    filter.SetTarget(sample);
    filter.SetEQCurve(curve, false);
    int start = 0, end = sample.Length() - 1;
    filter.Filter(start, end);
    filter.Mix(start, end);
    ThreadProgress().SetStatusText(status);
}

TSampleBuffer RenderResampled(TWAVSample& source, double ratio, int quality, bool antiAlias, int length) {
    constexpr int BlockFrames = 1024;
    TResampler resampler;
    resampler.SetAntiAlias(antiAlias);
    resampler.SetKernelSize(KernelSizeOfQuality(quality));
    resampler.SetSample(source, source.LoopOn() && source.Loop().End == source.Length() - 1);
    // The rate is the inverse of the length ratio: a ratio of 2 asks for twice the frames and so
    // passes 0.5.
    resampler.SetRate(1 / ratio);

    TSampleBuffer result(size_t(length) * source.Channels() * sizeof(float), true);
    for (int done = 0; done < length;) {
        const int count = std::min(BlockFrames, length - done);
        resampler.RenderPlain(&result.As<float>()[size_t(done) * source.Channels()], count);
        done += count;
        ReportProgress(&source, done, length);
    }
    return result;
}

} // namespace

void TWAVSample::ConvertFormat(int channels, TSampleFormat format, bool onlyWiden, bool normalize) {
    // When only widening, the lower bound is the present channel count, so a stereo sample stays
    // stereo even if one channel is asked for.
    channels = Clamp(channels, onlyWiden ? FChannels : 1, 2);
    if (onlyWiden) format = std::max(format, FFormat);
    if (channels == FChannels && format == FFormat) return;
    const int length = CheckedSampleLength(FLength, channels, format);
    if (!EnsureInMemory()) return;

    // The new frames go to a buffer of their own while FData, FChannels and FFormat still describe
    // the old ones, which the conversion reads. The members change after that.
    TSampleBuffer converted(size_t(length) << FrameShiftOf(channels, format));
    ConvertSampleData(FData.Data(), converted.Data(), length, FChannels, channels, FFormat, format, normalize);
    SetFormat(channels, format);
    SetData(std::move(converted), length);
}

void TWAVSample::ConvertToSupportedFormat(bool normalize) {
    ConvertFormat(IsAllowedChannelCount(FChannels) ? FChannels : 2,
                  IsAllowedFormat(FFormat) ? FFormat : TSampleFormat::Float32, false, normalize);
}

// Both samples may be altered, `other` included: each part named is raised to the greater of the
// two.
void TWAVSample::MatchFormat(TWAVSample& other, TFormatParts parts) {
    if (parts.Has(TFormatPart::Rate) && FSampleRate != other.FSampleRate) {
        const double rate = std::max(FSampleRate, other.FSampleRate);
        ThreadProgress().SetStatusText(u"Resampling to " + IntToStr(Round(rate)) + u"Hz");
        for (TWAVSample* sample : {this, &other}) sample->SetSampleRate(rate, BestKernelQuality);
    }
    // One channel stands for no demand here, since ConvertFormat then keeps each sample's own
    // count when it only widens.
    const int channels = parts.Has(TFormatPart::Channels) ? std::max(FChannels, other.FChannels) : 1;
    const auto format = parts.Has(TFormatPart::Format) ? std::max(FFormat, other.FFormat) : TSampleFormat::Int16;
    for (TWAVSample* sample : {this, &other}) sample->ConvertFormat(channels, format, true);
}

void TWAVSample::SetSampleRate(double rate, int quality) {
    // Quality 0 leaves the frames as they are and changes just the rate noted for them. Resample
    // does not set the rate itself.
    if (rate != FSampleRate && quality != 0) Resample(rate / FSampleRate, quality);
    FSampleRate = FRate2 = rate;
}

void TWAVSample::Resample(double ratio, int quality) {
    if (ratio == 1) return;
    // Written as a negated test so that NaN is refused too. A present rate of 0 makes the ratio
    // infinite and also ends here.
    if (!(ratio > 0 && std::isfinite(ratio))) throw ESampleError(u"The sample cannot be resampled to that rate.");
    if (IsEmpty()) return ScalePositions(ratio);
    const int length = CheckedSampleLength(Round64(FLength * ratio), FChannels, TSampleFormat::Float32);

    // Whatever must be done to the frames first is done to a copy, so that a failure leaves this sample alone.
    const bool prefilter = quality == PrefilteredQuality && ratio < 1;
    std::optional<TWAVSample> prepared;
    // A copy is needed when the low-pass would overwrite the frames, when they are not in memory,
    // or when they are Float64.
    if (prefilter || !IsInMemory() || FFormat == TSampleFormat::Float64) {
        if (!prepared.emplace(*this, true).EnsureInMemory()) throw std::bad_alloc();
        prepared->ConvertToSupportedFormat();
        if (prefilter) LowPass(*prepared, ratio);
    }
    // The resampler's own anti-aliasing is switched off when LowPass has already removed the upper
    // band.
    TSampleBuffer frames = RenderResampled(prepared ? *prepared : *this, ratio, quality, !prefilter, length);
    // Rendering read the old format and frames, so both are replaced only now. Positions are
    // scaled last, to suit the new length.
    SetFormat(FChannels, TSampleFormat::Float32);
    SetData(std::move(frames), length);
    ScalePositions(ratio);
}

} // namespace kestrin
