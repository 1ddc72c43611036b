/*
 * Denoises a stereo stream in hops of 512 samples. Process gathers the input, and each full hop is
 * repaired in the time domain, appended to a 2048-sample frame, transformed, then learnt from or
 * attenuated, and overlap-added into the next hop of output. Callers see the profile in dB, while
 * the gains use its smoothed powers, so a change to the profile must be followed by UpdateNoise.
 * FSpectrum is scratch shared by the channels, which therefore run one after the other.
 */
#include "Denoiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brenvale {
namespace {

constexpr float LowestDb = -200, HighestDb = 40, SilentDb = -120;
/// Where the denoiser begins at a threshold of 0 dB: a little above the profile, where most of the noise lies.
constexpr double Oversubtraction = 4;
/// Frames of four hops overlap four times: the squared window sums to 2.
constexpr float OverlapGain = 0.5f;
constexpr int SmoothingBins = 2;

} // namespace

TDenoiser::TDenoiser() {
    // Dividing by FrameSize, not FrameSize - 1, makes the window periodic, which the constant
    // overlap sum depends on.
    for (int i = 0; i < FrameSize; ++i)
        FWindow[i] = static_cast<float>(std::sqrt(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / FrameSize)));
    FParameters = {0.5f, 0.5f, 0.1f, 0.25f, 1, 0, 0, 0, 0, 0};
    FProfile.fill(SilentDb);
    UpdateNoise();
}

void TDenoiser::SetParameter(int index, float value) {
    // NaN is refused here because clamp would let it through.
    if (index < 0 || index >= BrenvaleParameterCount || std::isnan(value)) return;
    // The switch is read before and after the write: going from on to off turns what was learnt
    // into the profile.
    const bool wasLearning = Switch(bpAnalyse);
    FParameters[index] = std::clamp(value, 0.0f, 1.0f);
    if (wasLearning && !Switch(bpAnalyse)) FinishLearning();
}

float TDenoiser::Parameter(int index) const {
    return index >= 0 && index < BrenvaleParameterCount ? FParameters[index] : 0.0f;
}

void TDenoiser::Reset() {
    FinishLearning();
    for (TChannel& channel : FChannels) channel = TChannel{};
    FPosition = FDryAt = 0;
    FHops = 0;
}

void TDenoiser::GetProfile(std::span<float> values) const {
    std::copy_n(FProfile.begin(), std::min<size_t>(values.size(), Bins), values.begin());
}

void TDenoiser::SetProfile(std::span<const float> values) {
    // A short list is padded with -120 dB; infinities and NaN become -200 dB.
    for (int k = 0; k < Bins; ++k) {
        const float value = k < static_cast<int>(values.size()) ? values[k] : SilentDb;
        FProfile[k] = std::isfinite(value) ? std::clamp(value, LowestDb, HighestDb) : LowestDb;
    }
    UpdateNoise();
}

void TDenoiser::UpdateNoise() {
    // The profile of a few seconds still wobbles from bin to bin; a short average across frequency steadies it.
    std::array<double, Bins> power;
    for (int k = 0; k < Bins; ++k) power[k] = std::pow(10.0, FProfile[k] / 10.0);
    for (int k = 0; k < Bins; ++k) {
        // At the edges the average takes fewer bins: k = 0 covers bins 0 to 2 and divides by 3.
        const int first = std::max(0, k - SmoothingBins), last = std::min(Bins - 1, k + SmoothingBins);
        double sum = 0;
        for (int j = first; j <= last; ++j) sum += power[j];
        FNoise[k] = static_cast<float>(sum / (last - first + 1));
    }
}

void TDenoiser::FinishLearning() {
    // Without counted frames the old profile stays, so a second call in a row changes nothing.
    if (FLearntFrames > 0)
        for (int k = 0; k < Bins; ++k)
            FProfile[k] = std::clamp(static_cast<float>(10 * std::log10(std::max(FLearnt[k] / FLearntFrames, 1e-30))),
                                     LowestDb, HighestDb);
    if (FLearntFrames > 0) UpdateNoise();
    FLearnt.fill(0);
    FLearntFrames = 0;
}

void TDenoiser::Process(const float* const* inputs, float* const* outputs, int frames) {
    const bool removedOnly = Switch(bpRemovedOnly);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < Channels; ++c) {
            TChannel& channel = FChannels[c];
            const float input = inputs && inputs[c] ? inputs[c][i] : 0.0f;
            // Read before it is overwritten, the slot holds the input of 2560 frames ago, in step
            // with wet.
            const float dry = channel.Dry[FDryAt];
            channel.Dry[FDryAt] = input;
            channel.In[FPosition] = input;
            // A hop gathered now is repaired one hop later, leaves the overlap three hops after
            // that and is played during the next: 5 * 512 = 2560 frames.
            const float wet = channel.Out[FPosition];
            if (outputs && outputs[c]) outputs[c][i] = removedOnly ? dry - wet : wet;
        }
        if (++FDryAt == BrenvaleLatency) FDryAt = 0;
        if (++FPosition == Hop) {
            for (TChannel& channel : FChannels) RunHop(channel);
            ++FHops;
            FPosition = 0;
        }
    }
}

void TDenoiser::RepairHop(TChannel& channel) {
    std::copy(channel.Repair.begin() + Hop, channel.Repair.end(), channel.Repair.begin());
    std::copy(channel.In.begin(), channel.In.end(), channel.Repair.begin() + 2 * Hop);
    // The marks move with their samples, since a repair that starts in the middle hop may run on
    // into the hop ahead, which is searched next time.
    std::copy(channel.Repaired.begin() + Hop, channel.Repaired.end(), channel.Repaired.begin());
    std::fill(channel.Repaired.begin() + 2 * Hop, channel.Repaired.end(), uint8_t(0));
    if (Switch(bpDeclip)) {
        const auto level = static_cast<float>(std::pow(10.0, -9.0 * FParameters[bpClipLevel] / 20));
        Declip(channel.Repair, channel.Repaired, Hop, 2 * Hop, level);
    }
    if (Switch(bpDeclick))
        FDeclicker.Run(channel.Repair, channel.Repaired, Hop, 2 * Hop, 1 + 9 * FParameters[bpClickSensitivity]);
}

void TDenoiser::RunHop(TChannel& channel) {
    RepairHop(channel);
    std::copy(channel.Frame.begin() + Hop, channel.Frame.end(), channel.Frame.begin());
    std::copy_n(channel.Repair.begin() + Hop, Hop, channel.Frame.end() - Hop);
    double energy = 0;
    for (int i = 0; i < FrameSize; ++i) {
        FSpectrum[i] = channel.Frame[i] * FWindow[i];
        energy += double(channel.Frame[i]) * channel.Frame[i];
    }
    FFourier.Forward(FSpectrum.data(), FSpectrum.data());
    if (Switch(bpAnalyse))
        // The first frames still hold the silence from before the run; a silent channel is no noise.
        Learn(channel, FHops >= 4 && energy > 1e-12);
    else if (Switch(bpDenoise))
        ApplyGains();
    FFourier.Inverse(FSpectrum.data(), FSpectrum.data(), 1.0f / FrameSize);
    for (int i = 0; i < FrameSize; ++i) channel.Overlap[i] += FSpectrum[i] * FWindow[i] * OverlapGain;
    // The first hop has now received all four of its frames and is final; the cleared end waits
    // for the next frame.
    std::copy_n(channel.Overlap.begin(), Hop, channel.Out.begin());
    std::copy(channel.Overlap.begin() + Hop, channel.Overlap.end(), channel.Overlap.begin());
    std::fill(channel.Overlap.end() - Hop, channel.Overlap.end(), 0.0f);
}

namespace {

/// The power of bin k of a packed spectrum, and the bin's place.
struct TBin {
    float* Re;
    float* Im; // Null for the two real bins.
};
// Layout of the 2048 floats: bin 0 at index 0, bin 1 at 1 and 2, bin 1023 at 2045 and 2046, bin
// 1024 at 2047.
TBin BinOf(std::span<float> spectrum, int k, int bins) {
    if (k == 0) return {&spectrum[0], nullptr};
    if (k == bins - 1) return {&spectrum[spectrum.size() - 1], nullptr};
    return {&spectrum[2 * k - 1], &spectrum[2 * k]};
}

/// Scales a spectrum so that a full-scale sine reads 1 in its bin.
double AmplitudeScale(std::span<const float> window) {
    double sum = 0;
    for (const float w : window) sum += w;
    return 2 / sum;
}

} // namespace

void TDenoiser::Learn(TChannel& channel, bool counts) {
    const double scale = AmplitudeScale(FWindow);
    // The frame of hop 4 waits in slot 0 until hop 8; a run that ends before then leaves it out.
    const auto slot = static_cast<size_t>(FHops % 4);
    // The frame of four hops ago has now been followed by the engine's latency, so it belongs to the run.
    if (channel.PendingUsed[slot]) {
        // Both channels add to one sum, so a stereo hop can count twice and the profile is the
        // mean power of the two.
        for (int k = 0; k < Bins; ++k) FLearnt[k] += channel.Pending[slot][k];
        ++FLearntFrames;
    }
    channel.PendingUsed[slot] = counts;
    for (int k = 0; k < Bins; ++k) {
        const TBin bin = BinOf(FSpectrum, k, Bins);
        const double re = *bin.Re, im = bin.Im ? *bin.Im : 0.0;
        channel.Pending[slot][k] = static_cast<float>((re * re + im * im) * scale * scale);
    }
}

void TDenoiser::ApplyGains() {
    const double scale = AmplitudeScale(FWindow);
    // The threshold scales powers (dB / 10), the floor amplitudes (dB / 20): an amount of 0.5
    // gives 21.5 dB, a gain of about 0.084.
    const double threshold = Oversubtraction * std::pow(10.0, (12 * FParameters[bpThreshold] - 6) / 10);
    const double floor = std::pow(10.0, -(37 * FParameters[bpAmount] + 3) / 20);
    for (int k = 0; k < Bins; ++k) {
        const TBin bin = BinOf(FSpectrum, k, Bins);
        const double re = *bin.Re, im = bin.Im ? *bin.Im : 0.0;
        const double power = (re * re + im * im) * scale * scale;
        const double noise = FNoise[k] * threshold;
        // Power subtraction: noise at 0.75 of the power gives sqrt(0.25) = 0.5. Zero power takes
        // the floor, so nothing is divided by zero.
        const double gain = power > noise ? std::max(std::sqrt(1 - noise / power), floor) : floor;
        *bin.Re = static_cast<float>(re * gain);
        if (bin.Im) *bin.Im = static_cast<float>(im * gain);
    }
}

} // namespace brenvale
