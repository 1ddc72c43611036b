// Gains, fades and normalising.

#include "audio/WAVSample.h"
#include "dsp/Mixing.h"
#include "dsp/Smoothing.h"
#include "dsp/buffers/Blocks.h"
#include "dsp/buffers/EdgeSmoothing.h"

namespace kestrin {

namespace {

/// Bends the even progress of a fade, frame after frame.
class TFadeCurve {
public:
    // A tension of 0 selects the default for the Tension shape, while the smoother is given the
    // value as it came.
    TFadeCurve(TFadeKind kind, double frames, double tension, bool falling)
        : FKind(kind), FTension(tension != 0 ? tension : DefaultTension), FLogRange(std::log(std::abs(FTension) + 1)),
          FFalling(falling) {
        const auto mode = kind == TFadeKind::OnePole ? TSmootherMode::OnePole : TSmootherMode::SpreadPoles;
        SetupSmoother(FSmoother, mode, frames, tension);
    }

    // Maps progress from 0 to 1 onto the same range. The smoother kinds carry state from call to
    // call, so this has to be called once per frame and in order.
    double Next(double v) {
        switch (FKind) {
        case TFadeKind::OnePole:
        // The smoother's output is blended with the even progress, so that the result reaches 1 at
        // v = 1 even if the smoother has not settled.
        case TFadeKind::SpreadPoles: return v + FSmoother.Process(FState, 1) * (1 - v);
        // A falling fade uses the mirrored curve, which makes a fade-out the time reversal of the
        // fade-in with the same tension.
        case TFadeKind::Tension: return FFalling ? 1 - Tense(1 - v) : Tense(v);
        // Progress 0.25 gives about 0.146 and 0.5 gives 0.5, with a flat slope at both ends.
        case TFadeKind::RaisedCosine: return (std::cos((1 - v) * Pi) + 1) / 2;
        default: return v;
        }
    }

private:
    static constexpr double DefaultTension = 10;

    // Keeps 0 and 1 in place and bends what lies between. At v = 0.5 a tension of 10 gives about
    // 0.23 and -10 gives about 0.75.
    double Tense(double v) const {
        // A tension too small to change 1 when added to it leaves a range of 0; the straight line
        // avoids dividing by that.
        if (FLogRange == 0) return v;
        return FTension < 0 ? std::log(1 - v * FTension) / FLogRange : (std::exp(v * FLogRange) - 1) / FTension;
    }

    TFadeKind FKind;
    double FTension, FLogRange;
    bool FFalling;
    TSmoother FSmoother;
    TSmoothState FState;
};

} // namespace

void TWAVSample::RemoveDC(int start, int end) {
    // Unlike its neighbours, this method does nothing if either end lies outside the sample,
    // rather than clipping the range.
    if (!IsValidPos(start) || !IsValidPos(end)) return;
    const std::span<float> values = BeginFloatEdit(start, end);
    for (int c = 0; c < FChannels && !values.empty(); ++c) {
        double sum = 0;
        for (size_t i = c; i < values.size(); i += FChannels) sum += values[i];
        // Each channel has its own mean, summed in double so that long ranges lose little
        // precision.
        const double mean = sum / (end - start + 1);
        for (size_t i = c; i < values.size(); i += FChannels) values[i] = float(values[i] - mean);
    }
}

// Answers the level measured before any gain, or 0 if the range is empty.
float TWAVSample::Normalize(int start, int end, float level, bool onlyAbove, bool useRMS, bool toFloat) {
    if (!BeginEdit(start, end)) return 0;
    // Converting replaces the data, so it has to come before the measurement and the frame
    // pointer.
    if (toFloat) ConvertFormat(FChannels, TSampleFormat::Float32);
    const float measured = useRMS ? float(GetRMS(start, end)) : GetPeak(start, end);
    // Silence is left alone, which also avoids dividing by 0. With `onlyAbove`, quieter ranges
    // stay as they are. A level of 0.5 against a measured 0.8 gives a gain of 0.625.
    if (measured > 0 && (!onlyAbove || level < measured)) {
        VisitValues(FFormat, GetFramePtr(start), [&, gain = level / measured]<class T>(T* values) {
            for (T& value : std::span(values, (end - start + 1) * FChannels))
                value = StoreValue<T>(LoadValue(value) * gain);
        });
    }
    return measured;
}

void TWAVSample::Amplify(int start, int end, float gain) {
    const std::span<float> values = BeginFloatEdit(start, end);
    MulKernel(values, values, gain);
}

void TWAVSample::ApplyGainCurve(int start, int end, std::span<const float> gains) {
    // BeginFloatEdit may move `start`, but the first gain belongs to the frame given. With start
    // -5 and 20 gains, the range ends at 14 at the latest and the first 5 gains are skipped.
    const int64_t origin = start;
    end = SaturateToInt(std::min<int64_t>(end, origin + std::ssize(gains) - 1));
    const std::span<float> values = BeginFloatEdit(start, end);
    if (values.empty()) return;
    gains = gains.subspan(start - origin);
    if (FChannels == 2)
        MulStereoByGains(values, values, gains);
    else
        std::ranges::transform(values, gains, values.begin(), std::multiplies());
}

void TWAVSample::ApplyStereoMatrix(int start, int end, const TStereoGains& gains) {
    if (IsEmpty()) return;
    // A mono sample can stay mono only if both sides get the same steady gain and nothing crosses
    // over; otherwise it is widened to stereo first.
    const bool sidesAlike = gains.LeftToLeft == gains.RightToRight && !gains.CrossFeeds() && !gains.Ramps();
    ConvertFormat(sidesAlike ? FChannels : 2, TSampleFormat::Float32);
    const std::span<float> values = BeginFloatEdit(start, end);
    if (FChannels == 2)
        StereoGainKernel(values, values, gains);
    else
        MulKernel(values, values, gains.LeftToLeft);
}

void TWAVSample::Fade(int start, int end, float fromGain, float toGain, TFadeShape shape, double tension) {
    // With no other sample to blend in, a crossfade is a plain fade.
    CrossFade(nullptr, 0, start, end, fromGain, toGain, shape, tension);
}

void TWAVSample::CrossFade(const TWAVSample* other, int otherPos, int start, int end, float fromGain, float toGain,
                           TFadeShape shape, double tension) {
    constexpr double ShortFadeMs = 50;
    if (IsEmpty()) return;
    ConvertFormat(std::max(FChannels, other ? other->FChannels : 1), TSampleFormat::Float32);

    // The curve spans the range as it was given, also where that reaches beyond the data.
    const double frames = double(end) - start + 1;
    const bool isShort = shape.CosineWhenShort && FramesToMs(frames) <= ShortFadeMs;
    TFadeCurve curve(isShort ? TFadeKind::RaisedCosine : shape.Kind, frames - 1, tension, toGain < fromGain);

    // A copy is clipped, so that `start` still marks where the curve begins. If the range starts
    // before the data, progress is already under way at the first frame.
    int first = start;
    float* value = BeginFloatEdit(first, end).data();
    for (int64_t frame = first; frame <= end; ++frame) {
        const int64_t done = frame - start;
        // Three frames get the progress 0.25, 0.5 and 0.75, so a linear fade leaves the two end
        // gains to the frames just outside the range.
        const auto gain = float(fromGain + curve.Next(double(done + 1) / (frames + 1)) * (toGain - fromGain));
        // The other sample is weighted with 1 - gain, so the two weights add up to 1.
        for (int c = 0; c < FChannels; ++c, ++value)
            *value = *value * gain + (other ? other->GetValue(SaturateToInt(otherPos + done), c) * (1 - gain) : 0);
    }
}

void TWAVSample::Declick(int start, int end, bool atEnd, float scale) {
    // A single frame has no slope to smooth, so it is left alone, as is a reversed range.
    if (end <= start) return;
    const std::span<float> values = BeginFloatEdit(start, end);
    SmoothBufferEdge(values, FSampleRate, FChannels, atEnd, scale);
}

} // namespace kestrin
