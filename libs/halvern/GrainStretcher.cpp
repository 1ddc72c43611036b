#include "halvern/GrainStretcher.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace halvern {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double MinimumTime = 0.05, MaximumTime = 200;
/// The period estimate is taken again after the input moved on by this much.
constexpr double EstimateSpacing = 256;
constexpr int ReaderTaps = 16;
/// The input's slope is measured in blocks of this many frames.
constexpr int OnsetBlock = TOnsetFinder::Block;
/// How much steeper than the blocks before it an attack is.
constexpr double OnsetRatio = 12;
/// How long after an attack's start the reading stays at the input's own pace.
constexpr int AttackLength = 2 * OnsetBlock;

} // namespace

std::unique_ptr<TStretchCore> MakeStretchCore(int maxFrames, int channels, float rate, int mode) {
    if (ProfileOfMode(mode).TimeDomain)
        return std::make_unique<TGrainStretcher>(maxFrames, channels, rate, mode == hmSpeech);
    return std::make_unique<TStretcher>(maxFrames, channels, rate, mode);
}

TGrainStretcher::TGrainStretcher(int maxFrames, int channels, float rate, bool speech)
    : FChannels(channels), FBlock(std::clamp(maxFrames, 1, 8192)), FRate(rate), FSpeech(speech),
      FMinimumLag(std::max(2, int(rate / 1000))), FMaximumLag(int(rate / 60)),
      // Speech has short unvoiced sounds, which long grains would smear.
      FUnvoicedPeriod(int(rate * (speech ? 0.004 : 0.012))), FTaps(ReaderTaps), FVoicing(speech ? 0.6f : 0.35f),
      FFourier([&] {
          int order = 0;
          while ((1 << order) < 4 * (rate / 60)) ++order;
          return order + 1;
      }()),
      FInput(channels, int(4 * (FFourier.Size() / 2) + 16 * FMaximumLag + FBlock / MinimumTime * 2)) {
    FFrameSize = FFourier.Size() / 2;
    FFrame.Resize(size_t(FFourier.Size()));
    FSpectrum.Resize(size_t(FFourier.Size()));
    FPower.Resize(size_t(FFourier.Size()));
    FWindow.Resize(size_t(FFrameSize));
    for (int n = 0; n < FFrameSize; ++n) FWindow[size_t(n)] = float(0.5 - 0.5 * std::cos(2 * Pi * n / FFrameSize));
    // The window's own autocorrelation, by which the signal's is divided so that its peaks stay in place.
    FWindowCorrelation.resize(size_t(FFrameSize));
    for (int lag = 0; lag < FFrameSize; ++lag) {
        double sum = 0;
        for (int n = 0; n + lag < FFrameSize; ++n) sum += double(FWindow[size_t(n)]) * FWindow[size_t(n + lag)];
        FWindowCorrelation[size_t(lag)] = sum;
    }

    FAttacks.Prepare(FChannels, rate);
    FGrainCapacity = 8 * FBlock + 8 * FMaximumLag + 8 * FTaps + 1024;
    FGrains.resize(size_t(FChannels));
    for (int c = 0; c < FChannels; ++c) {
        FGrains[size_t(c)].Resize(size_t(FGrainCapacity));
    }
    SetStretchPitch(1, 1);
    Reset();
}

void TGrainStretcher::Reset() {
    FInput.Clear();
    for (int c = 0; c < FChannels; ++c) FGrains[size_t(c)].Zero();
    FGrainBase = -(2 * FMaximumLag + 2 * FTaps);
    FMark = FCentre = FNominal = FTarget = FLastPeriod = 0;
    FLockUntil = -1e300;
    FLockStarts = false;
    FAttacks.Reset();
    FStarted = false;
    FCachedAt = -1e300;
    FReadPos = 0;
    FOutputPos = 0;
}

void TGrainStretcher::SetStretchPitch(float time, float pitch) {
    if (std::isfinite(time)) FTime = std::clamp<double>(time, MinimumTime, MaximumTime);
    if (!std::isfinite(pitch)) return;
    const double newPitch = std::clamp<double>(pitch, 0.125, 8);
    const double cutoff = 0.97 / std::max(1.0, newPitch);
    const double oldCutoff = 0.97 / std::max(1.0, FPitch);
    FPitch = newPitch;
    if (!FKernel.empty() && std::abs(cutoff / oldCutoff - 1) < 0.01) return;
    // Below the lower of the two Nyquist frequencies.
    FillSincKernel(FKernel, FTaps, KernelPhases, cutoff);
}

float TGrainStretcher::InputAt(int channel, double position) const {
    const double whole = std::floor(position);
    const int64_t i = int64_t(whole);
    const float fraction = float(position - whole);
    return FInput.At(channel, i) + (FInput.At(channel, i + 1) - FInput.At(channel, i)) * fraction;
}

/// The grains' signal that the reader needs for `frames` more output frames.
double TGrainStretcher::GrainsNeeded(int frames) const {
    return FReadPos + frames * FPitch + FTaps + 2;
}

int TGrainStretcher::FramesNeeded() const {
    const double mark = GrainsNeeded(FBlock) + FMaximumLag;
    const double nominal = FNominal + std::max(mark - FMark, 0.0) / (FTime * FPitch);
    // Through an attack, and for a while after it, the grains read ahead of the schedule.
    const double target =
        FTarget + (FTarget < FLockUntil ? std::max(mark - FMark, 0.0) : FLastPeriod + FMaximumLag) / FPitch;
    const double needed = std::max(nominal, target) + FFrameSize / 2 + 3 * FMaximumLag;
    return int(std::clamp<double>(std::ceil(needed) - double(FInput.End()), 0, FInput.Capacity() / 2));
}

void TGrainStretcher::Process(float* const* inputs, int frames, float* const* outputs) {
    Append(inputs, std::max(frames, 0));
    MakeGrains(GrainsNeeded(FBlock), false);
    Emit(outputs, FBlock);
}

int TGrainStretcher::Flush(float* const* outputs) {
    // Where the schedule puts the end of the input, less the padding that ends the last call.
    const double grainsEnd = FMark + (double(FInput.End() - FInput.TrailingSilence()) - FNominal) * FTime * FPitch;
    const double end = double(FOutputPos) + (grainsEnd - FReadPos) / FPitch;
    const int64_t remaining = int64_t(std::ceil(end)) - FOutputPos;
    if (remaining <= 0) return 0;
    const int frames = int(std::min<int64_t>(remaining, FBlock));
    MakeGrains(GrainsNeeded(frames), true);
    Emit(outputs, frames);
    return frames;
}

void TGrainStretcher::Append(float* const* inputs, int frames) {
    FInput.DropBefore(std::min(FCentre, FNominal) - 2 * FMaximumLag - FFrameSize);
    FInput.Append(inputs, frames);
    FAttacks.Scan(FInput, OnsetRatio, 2 * FMaximumLag);
}

double TGrainStretcher::PeriodAt(double position) {
    if (std::abs(position - FCachedAt) < EstimateSpacing) return FCachedPeriod;
    FCachedAt = position;
    // The sum of the channels' autocorrelations, through their power spectra: a voice only in the stereo
    // difference has its period too.
    const int64_t first = int64_t(std::floor(position)) - FFrameSize / 2;
    const int size = FFourier.Size();
    FPower.Zero();
    for (int c = 0; c < FChannels; ++c) {
        std::fill_n(FFrame.Data(), size, 0.0f);
        for (int n = 0; n < FFrameSize; ++n) FFrame[size_t(n)] = InputAt(c, double(first + n)) * FWindow[size_t(n)];
        FFourier.Forward(FFrame.Data(), FSpectrum.Data());
        FPower[0] += FSpectrum[0] * FSpectrum[0];
        FPower[size_t(size - 1)] += FSpectrum[size_t(size - 1)] * FSpectrum[size_t(size - 1)];
        for (int k = 1; k < size / 2; ++k) {
            const float re = FSpectrum[size_t(2 * k - 1)], im = FSpectrum[size_t(2 * k)];
            FPower[size_t(2 * k - 1)] += re * re + im * im;
        }
    }
    FFourier.Inverse(FPower.Data(), FFrame.Data(), 1.0f / float(size));
    const float energy = FFrame[0];
    FCachedPeriod = 0;
    if (!(energy > 1e-8f)) return 0;

    // Each lag as a fraction of what the window itself allows there.
    const auto normalised = [&](int lag) {
        const double overlap = FWindowCorrelation[size_t(lag)] / FWindowCorrelation[0];
        return double(FFrame[size_t(lag)]) / energy / std::max(overlap, 1e-3);
    };
    double best = 0;
    for (int lag = FMinimumLag; lag <= FMaximumLag; ++lag) best = std::max(best, normalised(lag));
    if (best < FVoicing) return 0;
    // The shortest period that is nearly as good: not a multiple of it.
    int lag = FMinimumLag;
    while (lag < FMaximumLag && (normalised(lag) < 0.9 * best || normalised(lag + 1) > normalised(lag))) ++lag;
    const double a = normalised(lag - 1), b = normalised(lag), c = normalised(lag + 1);
    const double curvature = a - 2 * b + c;
    FCachedPeriod = lag + (curvature < 0 ? std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5) : 0);
    return FCachedPeriod;
}

void TGrainStretcher::AddGrain(double centre, double mark, double period) {
    const double left = FStarted ? FLastPeriod : period, right = period;
    const int64_t from = int64_t(std::ceil(mark - left)), to = int64_t(std::floor(mark + right));
    for (int64_t j = std::max(from, FGrainBase); j <= to && j - FGrainBase < FGrainCapacity; ++j) {
        const double t = double(j) - mark;
        const float weight = float(0.5 + 0.5 * std::cos(Pi * t / (t < 0 ? left : right)));
        for (int c = 0; c < FChannels; ++c)
            FGrains[size_t(c)][size_t(j - FGrainBase)] += weight * InputAt(c, centre + t);
    }
}

/// Where the next grain reads: the nominal schedule, except that an attack is played once at the input's own pace
/// from where the schedule reaches it, after which the reading returns to the schedule without going back.
double TGrainStretcher::NextTarget(double nominal, double step) {
    if (!FStarted) return nominal;
    const double nominalStep = nominal - FNominal;
    double target = FTarget;
    if (FTarget < FLockUntil) {
        target = FCentre + step;
    } else if (FTarget > nominal) {
        // Ahead after an attack: slower than the schedule, but never back into the attack.
        target = std::max(nominal, FTarget + 0.5 * nominalStep);
    } else {
        target = std::max(FTarget + nominalStep, FTarget + nominalStep + 0.25 * (nominal - FTarget - nominalStep));
    }
    if (FTarget >= FLockUntil && FAttacks.Pending()) {
        // The attack lands where the schedule puts it: a grain's reach before it in the output, played 1:1.
        const double onset = double(FAttacks.Next());
        if (nominal + FMaximumLag / FTime >= onset) {
            FAttacks.Take();
            target = std::max(FTarget, onset - (onset - nominal) * FTime);
            FLockUntil = onset + FMaximumLag + AttackLength;
            FLockStarts = true;
        } else {
            // Wait before the attack rather than smear it into grains that stretch.
            target = std::min(target, std::max(FTarget, onset - FMaximumLag - 1));
        }
    }
    return target;
}

void TGrainStretcher::MakeGrains(double needed, bool flushing) {
    const double scale = FTime * FPitch;
    while (!FStarted || FMark < needed) {
        double mark = 0, centre = 0, nominal = 0;
        if (FStarted) {
            mark = FMark + FLastPeriod;
            nominal = FNominal + FLastPeriod / scale;
        }
        if (!flushing &&
            std::max(nominal, FTarget + FLastPeriod / FPitch) + FFrameSize / 2 + 3 * FMaximumLag > double(FInput.End()))
            break;
        const double target = NextTarget(nominal, FLastPeriod / FPitch);
        double period = PeriodAt(target);
        if (FStarted && target < FLockUntil) {
            // Through an attack the grains read as far apart as they are laid, which gives the input back whole.
            centre = std::exchange(FLockStarts, false) ? target : FCentre + FLastPeriod / FPitch;
        } else if (period > 0 && FStarted && FLastPeriod > 0) {
            // A whole number of periods on from the last grain, as near the schedule as that gets.
            centre = FCentre + std::round((target - FCentre) / period) * period;
        } else {
            centre = target;
        }
        if (period <= 0) period = FUnvoicedPeriod;
        AddGrain(centre, mark, period);
        FStarted = true;
        FMark = mark;
        FCentre = centre;
        FNominal = nominal;
        FTarget = target;
        FLastPeriod = period;
    }
}

void TGrainStretcher::Emit(float* const* outputs, int frames) {
    for (int n = 0; n < frames; ++n) {
        const double whole = std::floor(FReadPos);
        const int phase = int(std::lround((FReadPos - whole) * KernelPhases));
        const float* kernel = FKernel.data() + size_t(phase) * size_t(2 * FTaps);
        const int64_t first = int64_t(whole) - FTaps + 1 - FGrainBase;
        for (int c = 0; c < FChannels; ++c) {
            const float* values = FGrains[size_t(c)].Data();
            float sum = 0;
            for (int tap = 0; tap < 2 * FTaps; ++tap) {
                const int64_t at = first + tap;
                if (at >= 0 && at < FGrainCapacity) sum += values[at] * kernel[tap];
            }
            outputs[c][n] = sum;
        }
        FReadPos += FPitch;
    }
    for (int c = 0; c < FChannels; ++c) SilenceNonFinite(outputs[c], frames);
    FOutputPos += frames;

    // What the reader has passed is no longer needed.
    const int64_t drop = std::min<int64_t>(int64_t(std::floor(FReadPos)) - FTaps - 2 - FGrainBase, FGrainCapacity);
    if (drop > 0) {
        for (int c = 0; c < FChannels; ++c) {
            float* const values = FGrains[size_t(c)].Data();
            std::copy(values + drop, values + FGrainCapacity, values);
            std::fill(values + FGrainCapacity - drop, values + FGrainCapacity, 0.0f);
        }
        FGrainBase += drop;
    }
}

} // namespace halvern
