#include "analysis/SpectralPrint.h"

#include "base/Numbers.h"

#include <cmath>

namespace kestrin {

namespace {

/// A drum's band: its edges in Hz, and how much its level counts against the other bands'.
struct TDrumBand {
    const char* Name;
    double LowHz, HighHz;
    float Weight;
};

constexpr std::array<TDrumBand, TSpectralPrint::BandCount> DrumBands = {{
    {"Kick", 30, 120, 1.0f},
    {"Snare", 160, 1000, 1.25f},
    {"Perc", 1000, 2000, 1.0f},
    {"HiHat", 2000, 14000, 2.0f},
}};

/// Each edge is cut by two sections in a row, a peaked one and a gentle one: 1 / (2 Q) of each, Q about 1.40 and 0.53.
constexpr std::array<double, 2> SectionDamping = {0.356510361215121, 0.943792598854838};
/// What the kick's band must hear to count, so that a faint rumble under another drum does not make it a kick.
constexpr float KickFloor = 0.05f;
/// How much of a region's opening is heard, and the fade-in that keeps the click of the cut out of the bands.
constexpr double HeardMs = 200, FadeInMs = 5;

TBiquad Section(TBiquadType type, double hz, double damping, double radiansPerHz) {
    TBiquad section;
    section.FilterType = type;
    section.Frequency = hz;
    const double omega = hz * radiansPerHz;
    DesignBiquad(section, 0, std::sin(omega) * damping, std::sin(omega), std::cos(omega));
    return section;
}

double RootMeanSquare(std::span<const float> values) {
    double sum = 0;
    for (float value : values) sum += double(value) * value;
    return std::sqrt(sum / double(std::max<size_t>(values.size(), 1)));
}

} // namespace

TSpectralPrint::TSpectralPrint() : FRenderer(std::make_unique<TAudioRenderer>()) {
    FRenderer->SetSampleRate(Rate);
    const double radiansPerHz = 2 * Pi / FRenderer->SampleRate();
    for (size_t b = 0; b < FBands.size(); ++b) {
        const TDrumBand& band = DrumBands[b];
        const auto [sharp, gentle] = SectionDamping;
        FBands[b] = {{Section(TBiquadType::HighPass, band.LowHz, sharp, radiansPerHz),
                      Section(TBiquadType::HighPass, band.LowHz, gentle, radiansPerHz),
                      Section(TBiquadType::LowPass, band.HighHz, sharp, radiansPerHz),
                      Section(TBiquadType::LowPass, band.HighHz, gentle, radiansPerHz)},
                     band.Weight};
    }
}

void TSpectralPrint::Analyze(const TWAVSample& sample, int first, int last) {
    FValues = {};
    sample.ClampRange(first, last);
    if (sample.IsEmpty() || last < first) return;

    TWAVSample heard(sample.Channels(), TSampleFormat::Float32, last - first + 1);
    heard.SetSampleRate(sample.SampleRate());
    sample.ExtractRange(heard.GetFramePtr(0), first, last, sample.Channels(), TSampleFormat::Float32);
    heard.DataChanged();
    heard.ConvertFormat(1, TSampleFormat::Float32);
    heard.SetSampleRate(FRenderer->SampleRate(), ResampleQuality);
    heard.Fade(0, Round(heard.MsToFrames(FadeInMs)) - 1, 0, 1, TFadeShape(TFadeKind::RaisedCosine), 0);

    const std::span<const float> source = heard.Values<float>();
    std::vector<float> filtered(source.size());
    for (size_t b = 0; b < FBands.size(); ++b) {
        TBand& band = FBands[b];
        std::span<const float> input = source;
        for (TBiquad& section : band.Filters) {
            section.State = {};
            BiquadBlock(section, section.State, input, filtered);
            input = filtered;
        }
        FValues[b] = float(RootMeanSquare(filtered)) * band.Weight;
    }
}

std::string TSpectralPrint::GetClassName() const {
    size_t loudest = 0;
    float most = 0;
    for (size_t b = 0; b < FValues.size(); ++b) {
        const bool counts = b > 0 || FValues[b] >= KickFloor;
        if (counts && FValues[b] > most) {
            loudest = b;
            most = FValues[b];
        }
    }
    return DrumBands[loudest].Name;
}

void RenameRegionsByDrum(TWAVSample& sample) {
    TSpectralPrint print;
    const int reach = Round(sample.MsToFrames(HeardMs));
    for (int i = 0; i < sample.RegionCount(); ++i) {
        const int start = sample.Regions()[size_t(i)].Start;
        print.Analyze(sample, start, std::min(start + reach - 1, sample.GetRegionEnd(i)));
        sample.Regions()[size_t(i)].Name = print.GetClassName();
    }
}

} // namespace kestrin
