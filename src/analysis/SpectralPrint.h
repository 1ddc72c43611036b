#pragma once

#include "audio/WAVSample.h"
#include "dsp/AudioRenderer.h"
#include "dsp/filters/Biquad.h"

#include <array>
#include <memory>
#include <string>

namespace kestrin {

/// Tells drum hits apart by where their weight lies in frequency. Four bands, from a kick's thump up to a hi-hat's
/// hiss, each hear the hit through a band-pass of their own; the band that hears the most names it.
class TSpectralPrint {
public:
    TSpectralPrint();

    /// Hears frames `first` .. `last` of `sample` through every band, in mono at the bands' own rate, and keeps how
    /// loud each band found them.
    void Analyze(const TWAVSample& sample, int first, int last);
    /// "Kick", "Snare", "Perc" or "HiHat": the band that found the last frames loudest. A kick must be firm to
    /// count, and where no band counts the hit is a kick.
    std::string GetClassName() const;

    float BandValue(int band) const { return FValues[band]; }

    static constexpr int BandCount = 4;
    /// The rate the bands hear at, and the quality of the resampling that brings a sample to it.
    static constexpr int Rate = 44100;
    static constexpr int ResampleQuality = 6;

private:
    struct TBand {
        /// Two high-pass sections at the band's lower edge, then two low-pass ones at its upper edge.
        std::array<TBiquad, 4> Filters;
        float Weight;
    };

    std::unique_ptr<TAudioRenderer> FRenderer;
    std::array<TBand, BandCount> FBands;
    std::array<float, BandCount> FValues{};
};

/// Names every region of `sample` after the drum its opening sounds like.
void RenameRegionsByDrum(TWAVSample& sample);

} // namespace kestrin
