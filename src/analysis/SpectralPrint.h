#pragma once

#include "audio/WAVSample.h"
#include "dsp/AudioRenderer.h"
#include "dsp/filters/Biquad.h"

#include <array>
#include <memory>
#include <string>

namespace kestrin {

/// Measures a stretch of audio in four bands and names the drum it most likely is: "Kick", "Snare", "HiHat" or
/// "Perc".
class TSpectralPrint {
public:
    TSpectralPrint();

    /// Measures the frames `a` .. `b` of the sample.
    void Analyze(const TWAVSample& sample, int a, int b);
    /// The class of the last range measured. Silence is a "Kick".
    std::string GetClassName() const;

    float BandValue(int band) const { return FValues[band]; }

    static constexpr int BandCount = 4;

private:
    struct TBand {
        std::array<TBiquad, 4> Filters;
        float Weight;
    };

    std::unique_ptr<TAudioRenderer> FRenderer;
    std::array<TBand, BandCount> FBands;
    std::array<float, BandCount> FValues{};
};

/// Names every region of the sample after the drum of its first 200 ms. The editor's "Auto rename all".
void RenameRegionsByDrum(TWAVSample& sample);

} // namespace kestrin
