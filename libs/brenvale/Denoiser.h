#pragma once

// The denoise engine's signal path, channel by channel: the input is gathered into hops, the repairs look one hop
// ahead, and the spectral denoiser works on frames of four hops with a square-root Hann window on both sides, so that
// with every gain at 1 the output is the input, delayed by exactly `BrenvaleLatency` frames.

#include "Brenvale.h"
#include "Repairs.h"
#include "halvern/Fourier.h"

#include <array>
#include <span>
#include <vector>

namespace brenvale {

class TDenoiser {
public:
    static constexpr int Channels = 2;
    static constexpr int FrameSize = 1 << BrenvaleFFTOrder, Hop = BrenvaleHop, Bins = BrenvaleProfileSize;

    TDenoiser();

    void SetParameter(int index, float value);
    float Parameter(int index) const;

    /// Forgets the audio; a learning run ends here and becomes the profile.
    void Reset();

    void GetProfile(std::span<float> values) const;
    void SetProfile(std::span<const float> values);

    /// Null inputs are silence; null outputs are skipped.
    void Process(const float* const* inputs, float* const* outputs, int frames);

private:
    struct TChannel {
        std::array<float, Hop> In{}, Out{};
        std::array<float, 3 * Hop> Repair{};     // The last hop, the one being repaired, and the one ahead.
        std::array<uint8_t, 3 * Hop> Repaired{}; // What the repairs have filled already.
        std::array<float, FrameSize> Frame{}, Overlap{};
        std::array<float, BrenvaleLatency> Dry{}; // The input as it was, for the removed-only output.
        std::array<std::array<float, Bins>, 4> Pending{};
        std::array<bool, 4> PendingUsed{};
    };

    bool Switch(int index) const { return FParameters[index] > 0.5f; }
    void RunHop(TChannel& channel);
    void RepairHop(TChannel& channel);
    void Learn(TChannel& channel, bool counts);
    void ApplyGains();
    void FinishLearning();
    void UpdateNoise();

    std::array<float, BrenvaleParameterCount> FParameters{};
    std::array<TChannel, Channels> FChannels;
    halvern::TFourier FFourier{BrenvaleFFTOrder};
    TDeclicker FDeclicker{3 * Hop};
    std::array<float, FrameSize> FWindow{}, FSpectrum{};
    std::array<float, Bins> FProfile{}; // dB
    std::array<float, Bins> FNoise{};   // The profile as smoothed powers.
    std::array<double, Bins> FLearnt{};
    int64_t FLearntFrames = 0;
    int FPosition = 0; // Within the current hop.
    int FDryAt = 0;    // Within the dry delay.
    int64_t FHops = 0; // Since the last reset.
};

} // namespace brenvale
