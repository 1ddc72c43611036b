/*
 * Stretches a range of a sample slice by slice, from the end backwards, so that resizing one slice
 * leaves the positions of those still to come unchanged. Each slice is copied into a work buffer
 * of the length it needs before the pitch change. If that is longer than the slice, the slice's
 * envelope is measured, the buffer is filled and shaped by a gain curve, and the faded original is
 * added on top. The buffer is then resampled for pitch, finished at its end and mixed over the
 * silenced slice. Slices share the look-ahead detector, which is reset before each use.
 */
#include "analysis/DrumStretcher.h"

#include "analysis/TimeStretcher.h"
#include "audio/WAVSample.h"
#include "base/Numbers.h"
#include "base/Progress.h"
#include "dsp/Constants.h"
#include "dsp/Smoothing.h"
#include "dsp/fourier/WindowFunctions.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

// 2^-20, about -120 dB: keeps the logarithms of a silent envelope finite and the divisor in
// `ShapeGain` above zero.
constexpr float EnvelopeFloor = 0x1p-20f;
constexpr float MaximumGain = 4;
constexpr int StretchBlock = 256;
constexpr TFadeShape AttackFade(TFadeKind::Tension), CrossFadeShape(TFadeKind::RaisedCosine);
constexpr double AttackTension = 10;

/// A float sample of `frames` silent frames at the rates of `model`.
void MakeLike(TWAVSample& sample, const TWAVSample& model, int channels, int frames) {
    sample.SetFormat(channels, TSampleFormat::Float32);
    sample.SetLength(frames);
    sample.SetSampleRate(model.SampleRate());
}

// Works in place, with times in frames. The follower starts at the first value, not at zero, so a
// curve that begins at 0.8 gets no ramp up to it.
void Smooth(std::span<float> values, double attack, double release) {
    if (values.empty()) return;
    TAttackRelease follower;
    SetupAttackRelease(follower, attack, release);
    follower.Value = values[0];
    AttackReleaseBlock(follower, values);
}

void FloorValues(std::span<float> values) {
    for (float& value : values) value = std::max(value, EnvelopeFloor);
}

/// Stretches the first `frames` frames of `work` to all of it, through a time stretcher of the first method.
void StretchInPlace(TWAVSample& work, int frames, int block, const TWAVSample* curve) {
    TTimeStretcher stretcher;
    // On failure the work stays as the caller left it: the slice, then silence.
    if (stretcher.Init(block, work.Channels(), work.SampleRate(), smV3Generic) != 0) return;
    stretcher.RatioCurve = curve;
    ReportProgressText(&stretcher, u"Stretching...", 0, work.Length());
    stretcher.ProgressTotal = work.Length();
    // The output is the work itself, so the source is a copy.
    const std::vector<float> source(work.Values<float>().begin(),
                                    work.Values<float>().begin() + ptrdiff_t{frames} * work.Channels());
    stretcher.Process(source.data(), work.Values<float>().data(), frames, work.Length(), 1, work.Channels(), true);
    work.DataChanged();
}

} // namespace

TDrumStretcher::TDrumStretcher() {
    // The short kernel reads the gain curve, which is smooth; the long one reads the audio itself.
    FEnvelopeResampler.SetKernelSize(3);
    FPitchResampler.SetKernelSize(256);
    SetDefaults();
}

void TDrumStretcher::SetDefaults() {
    TailSlope = 1;
    TailSpeed = 1;
    TransientFactor = 1.0f / 3;
    TailSmoothing = 25;
    LookaheadMs = 10;
    NoiseSeed = 0;
    Declick = true;
    KeepLength = false;
    AdjustTempo = true;
    Blur = false;
}

void TDrumStretcher::SetSample(TWAVSample* sample) {
    Sample = sample;
    // `LookaheadMs` is read here, so it has to be set before the sample is.
    if (sample) FLookahead.SetLength(Round(sample->MsToFrames(LookaheadMs)));
}

void TDrumStretcher::Stretch(int first, int& last) {
    if (!Sample || Sample->IsEmpty()) return;
    if (!Sample->LoadIntoMemory()) return;
    Sample->ConvertFormat(Sample->Channels(), TSampleFormat::Float32);
    // Compared now, because `last` moves in the loop below.
    const bool loopEndsAtLast = Sample->Loop().End == last;
    // The later slices must move with their audio while the earlier ones are stretched.
    const bool regionsFixed = Sample->RegionsFixed();
    Sample->SetRegionsFixed(false);

    double carry = 0;
    // Each pass takes the latest region start within `first` .. `d`, or `first` if there is none,
    // so frames ahead of the first region form a slice too. `e` never exceeds `d`, so `d` falls
    // with each pass and the loop ends.
    for (int d = last; d >= first;) {
        int e = first;
        for (const TWAVRegion& region : Sample->Regions())
            if (!region.IsEmpty() && region.Start <= d && region.Start >= first) e = std::max(e, region.Start);
        // What rounding leaves over goes into the next slice's length. 1001 frames at a factor of
        // 1.25 make 1251.25: the slice gets 1251 and 0.25 is carried on.
        carry = (d - e + 1 + carry) * TimeFactor;
        const int f = Round(carry);
        carry -= f;
        // A slice keeps at least one frame, even where its new length rounds to 0.
        const int g = std::max(e + f - 1, e);
        StretchSlice(e, d, g);
        if (!KeepLength) last += g - d;
        d = e - 1;
    }

    if (AdjustTempo && !KeepLength && TimeFactor > 0) {
        // Longer audio means a slower beat: a tempo of 120 stretched by 1.5 becomes 80.
        Sample->SetTempo(Sample->Tempo() / TimeFactor);
        if (Sample->Loop().Start >= 0 && loopEndsAtLast) Sample->Loop().End = Sample->Length() - 1;
    }
    Sample->SetRegionsFixed(regionsFixed);
    Sample->ClearMipMaps();
}

void TDrumStretcher::StretchSlice(int start, int end, int newEnd) {
    TWAVSample& sample = *Sample;
    const int channels = sample.Channels();
    const int sliceLen = end - start + 1;
    // The length before the pitch change, which later divides it by `PitchFactor` again. For 1000
    // new frames at a factor of 2, 2000 are made and then read at double speed.
    const int workLen = std::max(Round((newEnd - start + 1) * PitchFactor), 1);
    const int lookahead = FLookahead.Length();

    // A slice no longer than the look-ahead window leaves no envelope to measure, so it is only
    // resized and declicked.
    if (sliceLen <= lookahead) {
        if (!KeepLength) {
            if (newEnd > end)
                sample.InsertFrames(end + 1, newEnd - end);
            else if (newEnd < end)
                sample.DeleteRange(newEnd + 1, end);
            end = newEnd;
        }
        sample.Declick(start, end, true, 0.5f);
        return;
    }

    TWAVSample env, out;
    MakeLike(env, sample, 1, workLen);
    MakeLike(out, sample, channels, workLen);
    // A work no longer than the slice is simply the slice cut short; it skips the whole block
    // below.
    const int copied = std::min(sliceLen, workLen);
    sample.ExtractRange(out.GetFramePtr(0), start, start + copied - 1, channels, TSampleFormat::Float32);
    out.DataChanged();

    if (workLen > sliceLen) {
        const std::span<float> envelope = env.Values<float>();
        const std::span<const float> slice =
            std::span<const float>(out.Values<float>()).first(size_t(sliceLen) * channels);

        // The slice's own envelope, each value looking ahead over the window.
        FLookahead.Reset();
        if (channels == 1)
            FLookahead.ProcessAbs(slice, envelope.first(size_t(sliceLen)));
        else
            FLookahead.ProcessMax(slice, envelope.first(size_t(sliceLen)));
        // The detector's output lags by the window, so it is moved forward by that much. With
        // 10000 frames and a window of 441, indices 0 .. 9558 are valid afterwards; the stale rest
        // is not used for the fit and is overwritten by the continued decay.
        std::copy(envelope.begin() + lookahead, envelope.begin() + sliceLen, envelope.begin());
        const int validEnd = std::max(sliceLen - lookahead - 1, 0);
        Smooth(envelope, sample.MsToFrames(2), sample.MsToFrames(20));

        // The attack ends where the envelope last stands above a fraction of its peak.
        const int searchEnd = std::min(validEnd, Round(sliceLen * 2.0 / 3));
        // This holds the threshold, not the peak: a peak of 0.9 and a factor of 1/3 give 0.3. The
        // search runs backwards from two thirds of the slice at most, and stays at `searchEnd` if
        // no value reaches the threshold.
        const float peak = *std::max_element(envelope.begin(), envelope.begin() + searchEnd + 1) * TransientFactor;
        int peakPos = searchEnd;
        for (int i = searchEnd; i >= 0; --i)
            if (envelope[size_t(i)] >= peak) {
                peakPos = i;
                break;
            }
        FloorValues(envelope);

        // The decay's slope in dB a frame, continued past the slice.
        const int step = std::min(Round(sample.MsToFrames(220)), sliceLen - 1) / 11;
        const int fitEnd = std::max(std::min(sliceLen - step - 1, validEnd), 0);
        const int fitStart = std::max(std::min(sliceLen - 6 * step - 1, fitEnd), 0);
        const auto dB = [&](int i) {
            const float value = envelope[size_t(i)];
            return value > 0 ? 20 * std::log10(value) : -INFINITY;
        };
        double drops = 0;
        int count = 0;
        // The differences add up to the level at `fitStart` less that at `fitEnd`, so this is the
        // mean drop a frame. An empty fit gives 0, and an ending that grows louder is held level
        // instead of rising on.
        for (int i = fitStart; i < fitEnd; ++i, ++count) drops += dB(i) - dB(i + 1);
        const double slope = std::max(drops / std::max(count, 1) * TailSlope, 0.0);
        const double lastLevel = dB(fitEnd);
        // A straight line in dB, so the linear level dies away exponentially from the last fitted
        // value.
        for (int i = fitEnd + 1; i < workLen; ++i) {
            const float level = float(lastLevel - slope * (i - fitEnd));
            envelope[size_t(i)] = std::exp(level * DbLog);
        }

        // Takes the attack out of the material before it is used for filling; the original attack
        // is added back further down and would otherwise sound twice.
        if (EnvMode != TDrumEnvelope::None) out.Fade(0, peakPos, 0, 1, AttackFade, AttackTension);
        Fill(out, sliceLen, peakPos);
        ShapeGain(out, env, peakPos, fitEnd);

        // This fade-out mirrors the fade-in `ShapeGain` gives the filling. Without an envelope the
        // slice is silenced, so the addition below adds nothing and the filling stands alone.
        if (EnvMode == TDrumEnvelope::None)
            sample.Silence(start, end);
        else
            sample.Fade(start + peakPos, start + fitEnd, 1, 0, CrossFadeShape, 0);
        // The slice's own attack, cross-faded into the filling.
        const int attackEnd = std::min(start + fitEnd, end);
        std::vector<float> attack(size_t(attackEnd - start + 1) * channels);
        sample.ExtractRange(attack.data(), start, attackEnd, channels, TSampleFormat::Float32);
        const std::span<float> values = out.Values<float>();
        for (size_t i = 0; i < attack.size() && i < values.size(); ++i) values[i] += attack[i];
        out.DataChanged();
    }

    if (PitchFactor != 1) {
        // `env` is no longer needed as an envelope and now holds the source, since `out` is
        // overwritten by the rendering.
        env.Assign(out);
        out.SetLength(std::max(Round(workLen / PitchFactor), 1));
        FPitchResampler.SetSample(env, false);
        FPitchResampler.SetRate(PitchFactor);
        FPitchResampler.Render(out.Values<float>().data(), out.Length());
        out.DataChanged();
    }

    FinishEnd(out);

    if (!KeepLength) {
        if (newEnd > end) {
            sample.InsertFrames(end + 1, newEnd - end);
            // Regions that end with the slice grow with it; markers have no end to move.
            for (TWAVRegion& region : sample.Regions())
                if (!region.IsMarker() && region.End == end) region.End = newEnd;
        } else if (newEnd < end) {
            sample.DeleteRange(newEnd + 1, end);
        }
        end = newEnd;
    }
    // Silenced first, so that mixing the work in amounts to replacing the slice.
    sample.Silence(start, end);
    int pasteStart = start, pasteEnd = -1;
    sample.PasteSampleAt(out, 0, pasteStart, pasteEnd, TPasteMode::Mix, false);
}

/// Fills the gap after the slice's first `sliceLen` frames of `out`.
void TDrumStretcher::Fill(TWAVSample& out, int sliceLen, int peakPos) {
    const int workLen = out.Length();
    switch (FillMode) {
    // The rest of the work stays silent, so the slice's end needs declicking.
    case TDrumFill::None: out.Declick(0, sliceLen - 1, true, 1); break;
    case TDrumFill::EchoGrains: FillWithGrains(out, sliceLen, peakPos); break;
    case TDrumFill::Stretch:
        out.Declick(0, sliceLen - 1, true, 1);
        StretchInPlace(out, sliceLen, StretchBlock, nullptr);
        break;
    case TDrumFill::Pogo: {
        out.Declick(0, sliceLen - 1, true, 1);
        const int block = std::clamp(Round(out.MsToFrames(1)), 1, StretchBlock);
        // One curve value a block, with a part block counted as a whole one: 10.2 blocks give 11.
        TWAVSample curve(2, TSampleFormat::Float32, std::max(Round(double(workLen) / block + 0.49999999999999994), 1));
        const double t = double(block) / workLen;
        const double reach = std::max(sliceLen - out.MsToFrames(40), 1.0) / block;
        double previous = 0;
        for (int k = 0; k < curve.Length(); ++k) {
            const float inner = float(2 * (k + 1) * t + 1);
            // The position in the source, in blocks, follows a logarithm that runs from 0 to 1:
            // halfway through the work it has read log 2 / log 3 = 0.63 of `reach`. The source
            // thus passes quickly at first and ever more slowly later.
            const double current = float(std::log(inner) / std::log(3.0)) * reach;
            // The source blocks read for one output block. The limits keep the ratio, its inverse,
            // between 0.1 and 100.
            const double step = std::clamp(current - previous, 0.01, 10.0);
            curve.SetValue(k, 0, float(1 / step));
            curve.SetValue(k, 1, 1);
            previous = current;
        }
        curve.DataChanged();
        StretchInPlace(out, sliceLen, block, &curve);
        break;
    }
    }
}

/// Alternately reversed and forward copies of the slice without its attack, overlapping by half.
void TDrumStretcher::FillWithGrains(TWAVSample& out, int sliceLen, int peakPos) {
    const int channels = out.Channels(), workLen = out.Length();
    // Despite its name, `grainLen` is the opening that is skipped. At 44100 Hz a slice of 10001
    // frames skips 1764 and yields a grain of 8236, which ends inside the slice.
    const int grainLen = std::min(Round(out.MsToFrames(40)), sliceLen / 2);
    const int grainFrames = std::max(sliceLen / 2 * 2 - grainLen, 1);
    const std::span<float> values = out.Values<float>();
    std::vector<float> grain(values.begin() + ptrdiff_t{grainLen} * channels,
                             values.begin() + ptrdiff_t{grainLen + grainFrames} * channels);
    auto window = std::vector<float>(size_t(grainFrames));
    FillWindow(window, TWindowFunction::Hann, 0.25);
    for (int i = 0; i < grainFrames; ++i)
        for (int c = 0; c < channels; ++c) grain[size_t(i * channels + c)] *= window[size_t(i)];

    const int hop = std::max(grainFrames / 2, 1);
    // The grain has been copied by now, so the slice can be cleared to make room for the sum.
    std::fill_n(values.begin(), ptrdiff_t{sliceLen} * channels, 0.0f);
    // Starting one and a half hops early puts two overlapping grains over the work's first frame
    // already. The swap below turns the same grain round on each pass, so the first one is
    // reversed.
    for (int at = -hop - hop / 2; at < workLen; at += hop) {
        // Frame by frame, so that a grain's first or last frames of a channel stay together.
        for (int i = 0; i < grainFrames / 2; ++i)
            for (int c = 0; c < channels; ++c)
                std::swap(grain[size_t(i * channels + c)], grain[size_t((grainFrames - 1 - i) * channels + c)]);
        // Grains reach past both ends of the work: only what lies inside is mixed.
        const int from = std::max(at, 0), to = std::min(at + grainFrames, workLen);
        for (int frame = from; frame < to; ++frame)
            for (int c = 0; c < channels; ++c)
                values[size_t(frame * channels + c)] += grain[size_t((frame - at) * channels + c)];
    }
    out.DataChanged();
    // With an envelope, the gain curve fades the filling in instead.
    if (EnvMode == TDrumEnvelope::None) out.Declick(0, workLen - 1, false, 1);
    if (Blur) out.Fade(0, peakPos, 0, 1, AttackFade, AttackTension);
}

/// Scales the filling so that its envelope follows the target envelope in `env`.
void TDrumStretcher::ShapeGain(TWAVSample& out, TWAVSample& env, int peakPos, int fitEnd) {
    const int workLen = out.Length(), channels = out.Channels();
    if (Blur) {
        auto window = std::vector<float>(size_t(workLen));
        FillWindow(window, TWindowFunction::Hann, 0.25);
        std::vector<float> gains(window);
        // Windowing the whole filling takes its edges down before it is convolved with noise.
        out.ApplyGainCurve(0, workLen - 1, gains);
        FFilter.SetTarget(out);
        FFilter.ComputeImpulse(std::min(Round(out.MsToFrames(5000)), std::max(workLen, 1)), NoiseSeed);
        // The gain shaping below sets the level, so the noise keeps its own (an impulse of energy 1).
        FFilter.SetMode(TImpulseMode::Plain);
        FFilter.SetWetGain(1);
        FFilter.SetDryGain(0);
        FFilter.SetPadStart(true);
        FFilter.SetPadEnd(true);
        int first = 0, last = workLen - 1;
        FFilter.Filter(first, last);
        FFilter.Mix(0, workLen - 1);
    }

    // The filling's own envelope, built like the slice's.
    TWAVSample gain;
    MakeLike(gain, out, 1, workLen);
    const std::span<float> g = gain.Values<float>();
    FLookahead.SetLength(Round(out.MsToFrames(LookaheadMs)));
    FLookahead.Reset();
    const std::span<const float> values = out.Values<float>();
    if (channels == 1)
        FLookahead.ProcessAbs(values, g);
    else
        FLookahead.ProcessMax(values, g);
    const int lookahead = std::min(FLookahead.Length(), workLen - 1);
    std::copy(g.begin() + lookahead, g.end(), g.begin());
    // The shift leaves no values for the last `lookahead` frames, so they repeat the last valid
    // one. The limit above keeps that index from falling below 0 in a very short work.
    std::fill(g.end() - lookahead, g.end(), g[size_t(workLen - 1 - lookahead)]);
    Smooth(g, out.MsToFrames(2), out.MsToFrames(20));
    FloorValues(g);

    const std::span<const float> target = env.Values<float>();
    // A target of 0.2 over an own level of 0.4 gives 0.5. The cap, about 12 dB, stops near-silent
    // filling from being blown up: 0.5 over 0.05 gives 4, not 10.
    for (int i = 0; i < workLen; ++i) g[size_t(i)] = std::min(target[size_t(i)] / g[size_t(i)], MaximumGain);

    if (TailSpeed > 1 && peakPos < workLen) {
        // Rendered from a copy, since the output overwrites the curve. At a `TailSpeed` of 2, the
        // gain 1000 frames after `peakPos` is the one that stood 500 after it.
        TWAVSample copy(gain, true);
        FEnvelopeResampler.SetSample(copy, false, peakPos);
        FEnvelopeResampler.SetRate(1 / TailSpeed);
        FEnvelopeResampler.Render(g.data() + peakPos, workLen - peakPos);
    }

    // A start past the end gives an empty span, which `Smooth` ignores.
    const auto tail = [&](int from) { return g.subspan(size_t(std::min(from, workLen))); };
    Smooth(tail(peakPos), out.MsToFrames(10), out.MsToFrames(10));
    for (int pass = 0; pass < 3; ++pass)
        Smooth(tail(fitEnd), out.MsToFrames(TailSmoothing), out.MsToFrames(TailSmoothing));
    gain.DataChanged();

    if (EnvMode != TDrumEnvelope::None) {
        // Moves the cross-fade to the last 20 ms before `fitEnd`, so the original is heard for
        // longer. Only this copy of `peakPos` changes; the caller's fade-out still begins at the
        // old one.
        if (EnvMode == TDrumEnvelope::Append) peakPos = std::max(peakPos, fitEnd - Round(out.MsToFrames(20)));
        gain.Silence(0, peakPos - 1);
        gain.Fade(peakPos, fitEnd, 0, 1, CrossFadeShape, 0);
    }
    out.ApplyGainCurve(0, workLen - 1, gain.Values<float>());
}

/// Loops the end back into the slice, or declicks it.
void TDrumStretcher::FinishEnd(TWAVSample& out) const {
    const int length = out.Length(), channels = out.Channels();
    if (LoopCrossfade >= 0) {
        const int n = Round(length * LoopCrossfade);
        // Limited to the frames on either side of `n`, so the frames read, all before `n`, are
        // never ones already blended.
        const int m = std::min(n, length - n);
        const std::span<float> values = out.Values<float>();
        // Runs backwards from the last frame. With 1000 frames and a fraction of 0.3, frame 999 is
        // nearly all frame 299 and frame 700 is all its own, so a jump from the end to frame 300
        // continues smoothly.
        for (int k = 1; k <= m; ++k) {
            const float w = float(k) / float(m);
            for (int c = 0; c < channels; ++c)
                values[size_t((length - k) * channels + c)] =
                    values[size_t((length - k) * channels + c)] * w + values[size_t((n - k) * channels + c)] * (1 - w);
        }
        out.DataChanged();
    } else if (Declick) {
        out.Declick(0, length - 1, true, 0.5f);
    }
}

} // namespace kestrin
