#pragma once

#include "audio/WAVSample.h"
#include "dsp/AudioRenderer.h"
#include "dsp/filters/Biquad.h"

#include <array>
#include <memory>
#include <string>

namespace kestrin {

/// Names a drum hit after the band that carries most of its weighted level: a kick's thump at 30-120 Hz, a snare's
/// body at 160 Hz-1 kHz, other percussion at 1-2 kHz, a hi-hat's hiss at 2-14 kHz.
class TSpectralPrint {
public:
    TSpectralPrint();

    /// Filters frames `a` .. `b`, mixed to mono at 44.1 kHz, through each band and keeps each band's weighted RMS.
    void Analyze(const TWAVSample& sample, int a, int b);
    /// "Kick", "Snare", "Perc" or "HiHat", after the loudest band of the frames last filtered; silence reads as a kick.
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

/// Renames every region of `sample` after the drum that its first 200 ms sound like.
void RenameRegionsByDrum(TWAVSample& sample);

} // namespace kestrin
