#include "analysis/SpectralPrint.h"

#include "base/Numbers.h"

#include <cmath>

namespace kestrin {

namespace {

/// A band's edges in Hz, and how much its level counts when the bands are compared.
struct TBandEdges {
    double Lower, Upper;
    float Weight;
};

constexpr std::array<TBandEdges, TSpectralPrint::BandCount> BandTable = {{
    {30, 120, 1.0f},
    {160, 1000, 1.25f},
    {1000, 2000, 1.0f},
    {2000, 14000, 2.0f},
}};

/// What a hit is called after its loudest band, in the order of the bands.
constexpr std::array<const char*, TSpectralPrint::BandCount> ClassNames = {"Kick", "Snare", "Perc", "HiHat"};

/// alpha / sin(omega) of the first and second section of each pair of filters: 1 / (2 Q), Q about 1.40 and 0.53.
constexpr double EvenSectionAlpha = 0.356510361215121, OddSectionAlpha = 0.943792598854838;
/// The kick's band must reach this level to win, so that a faint rumble under another drum does not name it.
constexpr float KickThreshold = 0.05f;
/// How much of a region's start is heard, and the fade-in that keeps the click of the cut out of the bands.
constexpr double AnalysisMs = 200, FadeInMs = 5;

} // namespace

TSpectralPrint::TSpectralPrint() : FRenderer(std::make_unique<TAudioRenderer>()) {
    FRenderer->SetSampleRate(44100);
    const double twoPiByRate = 2 * Pi / FRenderer->SampleRate();
    for (int b = 0; b < BandCount; ++b) {
        FBands[size_t(b)].Weight = BandTable[size_t(b)].Weight;
        for (int j = 0; j < 4; ++j) {
            TBiquad& filter = FBands[size_t(b)].Filters[size_t(j)];
            const bool highPass = j < 2;
            filter.FilterType = highPass ? TBiquadType::HighPass : TBiquadType::LowPass;
            filter.Frequency = highPass ? BandTable[size_t(b)].Lower : BandTable[size_t(b)].Upper;
            const double omega = filter.Frequency * twoPiByRate;
            const double alpha = std::sin(omega) * (j % 2 == 0 ? EvenSectionAlpha : OddSectionAlpha);
            DesignBiquad(filter, 0, alpha, std::sin(omega), std::cos(omega));
        }
    }
}

void TSpectralPrint::Analyze(const TWAVSample& sample, int a, int b) {
    FValues = {};
    sample.ClampRange(a, b);
    if (sample.IsEmpty() || b < a) return;

    TWAVSample work(sample.Channels(), TSampleFormat::Float32, b - a + 1);
    work.SetSampleRate(sample.SampleRate());
    sample.ExtractRange(work.GetFramePtr(0), a, b, sample.Channels(), TSampleFormat::Float32);
    work.DataChanged();
    work.ConvertFormat(1, TSampleFormat::Float32);
    work.SetSampleRate(FRenderer->SampleRate(), 6);
    work.Fade(0, Round(work.MsToFrames(FadeInMs)) - 1, 0, 1, TFadeShape(TFadeKind::RaisedCosine), 0);

    const std::span<const float> source = work.Values<float>();
    std::vector<float> out(source.size());
    for (int band = 0; band < BandCount; ++band) {
        TBand& filters = FBands[size_t(band)];
        for (size_t j = 0; j < filters.Filters.size(); ++j) {
            TBiquad& filter = filters.Filters[j];
            filter.State = {};
            BiquadBlock(filter, filter.State, j == 0 ? source : std::span<const float>(out), out);
        }
        double sum = 0;
        for (float value : out) sum += double(value) * value;
        FValues[size_t(band)] = float(std::sqrt(sum / double(std::max<size_t>(out.size(), 1)))) * filters.Weight;
    }
}

std::string TSpectralPrint::GetClassName() const {
    int chosen = 0;
    float best = 0;
    for (int i = 0; i < BandCount; ++i)
        if (FValues[size_t(i)] > best && (FValues[size_t(i)] >= KickThreshold || i > 0)) {
            chosen = i;
            best = FValues[size_t(i)];
        }
    return ClassNames[size_t(chosen)];
}

void RenameRegionsByDrum(TWAVSample& sample) {
    TSpectralPrint print;
    const int reach = Round(sample.MsToFrames(AnalysisMs));
    for (int i = 0; i < sample.RegionCount(); ++i) {
        const int start = sample.Regions()[size_t(i)].Start;
        print.Analyze(sample, start, std::min(start + reach - 1, sample.GetRegionEnd(i)));
        sample.Regions()[size_t(i)].Name = print.GetClassName();
    }
}

} // namespace kestrin
