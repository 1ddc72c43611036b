#pragma once

#include "audio/WAVSample.h"
#include "dsp/AudioRenderer.h"
#include "dsp/filters/Biquad.h"

#include <array>
#include <memory>
#include <string>

namespace kestrin {

/// Tells which drum a hit sounds like from how loud it is in four weighted bands, from the low thump of a kick to the
/// hiss of a hi-hat; the names are those a region takes.
class TSpectralPrint {
public:
    TSpectralPrint();

    /// Measures the frames `a` .. `b` of the sample.
    void Analyze(const TWAVSample& sample, int a, int b);
    /// The name of the drum the last range sounded like; with nothing in any band, the kick's.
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

/// Gives each region the name of the drum heard at its start, as the editor's renaming of all regions does.
void RenameRegionsByDrum(TWAVSample& sample);

} // namespace kestrin
