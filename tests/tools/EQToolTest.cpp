#include "tools/audio/EQTool.h"
#include "base/Stream.h"
#include "dsp/ValueTexts.h"
#include "editor/display/WAVScope.h"
#include "graphics/text/QuickFont.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "tools/audio/EQBackground.h"
#include "tools/audio/EQMap.h"

#include <cmath>

namespace kestrin {
namespace {

double Rms(std::span<const float> values) {
    double sum = 0;
    for (const float v : values) sum += double(v) * v;
    return std::sqrt(sum / double(std::max<size_t>(values.size(), 1)));
}

/// How far below the reference the difference lies, in dB.
double NullDepth(const TSignal& result, const TSignal& reference) {
    TSignal difference(reference.size());
    for (size_t i = 0; i < reference.size(); ++i) difference[i] = result[i] - reference[i];
    return 20 * std::log10(Rms(difference) / Rms(reference));
}

TOwned<TMEQMap> MapAt(double rate, double curve = 1) {
    auto map = Make<TMEQMap>();
    map->SetupScale(rate, curve);
    map->FromHz(true);
    return map;
}

/// A map at one value from 0 Hz to the Nyquist frequency.
TOwned<TMEQMap> FlatMap(double rate, float value) {
    auto map = MapAt(rate);
    map->SetFlat(value);
    map->Changed();
    return map;
}

TEST(EQMap, StartsFlatAtUnityBecauseItsDefaultReachesTheBaseConstruction) {
    const auto map = Make<TMEQMap>();
    EXPECT_EQ(map->Kind(), ekEQMap);
    ASSERT_GE(map->PointCount(), 1);
    for (const TMEnvPoint& point : map->Points()) EXPECT_EQ(point.Value, 0.5f);
    EXPECT_TRUE(map->IsDefault());
}

TEST(EQMap, KeepsItsFrequenciesAcrossRatesAndScales) {
    auto map = MapAt(44100);
    map->InsertPointAt(map->HzToPosition(1000), 0.9f, 0);
    const auto atHz = [](const TMEQMap& m, float value) {
        for (int i = 0; i < m.PointCount(); ++i)
            if (m.Points()[i].Value == value) return m.PositionToHz(m.GetPointTime(i));
        return -1.0;
    };
    EXPECT_NEAR(atHz(*map, 0.9f), 1000, 0.5);

    // A change of the scale, wrapped in the round trip through Hz.
    map->ToHz();
    map->SetupScale(44100, 0.5);
    map->FromHz(true);
    EXPECT_NEAR(atHz(*map, 0.9f), 1000, 0.5);

    // The stream holds Hz, so another rate puts the point at another position but the same frequency.
    TMemoryStream stream;
    ASSERT_TRUE(map->StreamData(stream, true));
    EXPECT_NEAR(atHz(*map, 0.9f), 1000, 0.5);
    stream.SetPosition(0);
    auto other = MapAt(96000);
    ASSERT_TRUE(other->StreamData(stream, false));
    EXPECT_NEAR(atHz(*other, 0.9f), 1000, 1);
    EXPECT_NE(other->HzToPosition(1000), map->HzToPosition(1000));
    EXPECT_EQ(other->MaxLength(), 1);

    // Through the base, as the editor's file commands load a clone, the file still holds Hz.
    const TString file = FreshFolder() + u"curve.znv";
    ASSERT_TRUE(static_cast<TCustomMEnvelope&>(*map).SaveLoadFile(file, true));
    const TOwned<TCustomMEnvelope> clone = other->Clone();
    ASSERT_TRUE(clone->SaveLoadFile(file, false));
    EXPECT_NEAR(atHz(static_cast<TMEQMap&>(*clone), 0.9f), 1000, 1);

    // Without a rate nothing converts; a linear axis puts a quarter of the rate half way.
    auto idle = Make<TMEQMap>();
    idle->InsertPointAt(1000, 0.7f, 0);
    const TMEnvPoints before = idle->Points();
    idle->ToHz();
    idle->FromHz(true);
    EXPECT_EQ(idle->Points(), before);
    EXPECT_NEAR(MapAt(44100, 0)->HzToPosition(11025), 0.5, 1e-9);
}

TEST(Equalizer, AFlatCurveNullsAgainstTheInput) {
    const TSignal noise = Noise(2 * 44100, 3);
    TTestSample sample(noise);
    Equalize(sample, 0, sample.Length() - 1, *FlatMap(44100, 0.5f), {});
    EXPECT_LT(NullDepth(ValuesOf(sample), noise), -80);
}

TEST(Equalizer, APhaseCurveTurnsThePhaseAtUnityGain) {
    // A phase of pi everywhere inverts the signal; the middle value leaves it alone.
    for (const auto& [value, sign] : {std::pair{1.0f, -1.0f}, std::pair{0.5f, 1.0f}}) {
        const TSignal noise = Noise(44100, 6);
        TTestSample sample(noise);
        Equalize(sample, 0, sample.Length() - 1, *FlatMap(44100, value), {.PhasesBox = true});
        TSignal expected = noise;
        for (float& v : expected) v *= sign;
        EXPECT_LT(NullDepth(ValuesOf(sample), expected), -80) << value;
    }
}

TEST(Equalizer, PlateausGiveThePowerOfThreeInGain) {
    for (const float value : {0.25f, 0.4f, 0.75f, 1.0f}) {
        const TSignal sine = Sine(44100, 1000);
        TTestSample sample(sine);
        Equalize(sample, 0, sample.Length() - 1, *FlatMap(44100, value), {});
        const TSignal out = ValuesOf(sample);
        const auto middle = [](const TSignal& s) { return std::span(s).subspan(s.size() / 4, s.size() / 2); };
        const double gain = 20 * std::log10(Rms(middle(out)) / Rms(middle(sine)));
        const double expected = 20 * std::log10((std::pow(3.0, 2.0 * value) - 1) / 2);
        EXPECT_NEAR(gain, expected, 0.1) << value;
    }
}

TEST(SpectralMask, AMaskAndItsInverseAddUpToTheInput) {
    auto map = MapAt(44100);
    map->InsertPointAt(map->HzToPosition(500), 0.1f, 0);
    map->InsertPointAt(map->HzToPosition(2000), 0.95f, 0);
    map->InsertPointAt(map->HzToPosition(8000), 0.3f, 0);

    const TSignal noise = Noise(44100, 5);
    TTestSample masked(noise), inverse(noise);
    ApplySpectralMask(masked, 0, masked.Length() - 1, *map, true, false);
    ApplySpectralMask(inverse, 0, inverse.Length() - 1, *map, true, true);
    TSignal sum = ValuesOf(masked);
    const TSignal other = ValuesOf(inverse);
    for (size_t i = 0; i < sum.size(); ++i) sum[i] += other[i];
    EXPECT_LT(NullDepth(sum, noise), -80);
    // The mask does something on its own.
    EXPECT_GT(NullDepth(ValuesOf(masked), noise), -20);
}

TEST(EQCurve, HintsNameTheFrequencyAndTheLevel) {
    const auto map = MapAt(44100, 0);
    EXPECT_EQ(EQFrequencyHint(*map, 0), u"DC");
    EXPECT_EQ(EQFrequencyHint(*map, 1), u"Above Nyquist");
    EXPECT_EQ(EQFrequencyHint(*map, 440 / 22050.0), u"A4 / 440Hz");
    EXPECT_EQ(EQFrequencyHint(*map, 10 / 22050.0), u"10Hz"); // Below C1 there is no note.
    EXPECT_EQ(EQLevelHint(TEQMode::Equalizer, false, 0.5), GainToDbText(1));
    EXPECT_EQ(EQLevelHint(TEQMode::Equalizer, false, 1), GainToDbText(4));
    EXPECT_EQ(EQLevelHint(TEQMode::SpectralMask, false, 0.5), GainToDbText(0.5));
    EXPECT_EQ(EQLevelHint(TEQMode::Equalizer, true, 0.75), u"1.57rad  90\u00B0");
}

TEST(EQCurve, FilteringUnharmonicsLeavesBandsAtEachHarmonic) {
    // Root note 57 at 44.1 kHz on a linear axis: a band every 440 Hz, flat for 44 Hz, with slopes out to 132 Hz.
    auto map = MapAt(44100, 0);
    FilterUnharmonics(*map, 57, THarmonicWidth::Normal, false);
    const auto at = [&](double hz) { return map->GetValueAt(map->HzToPosition(hz)); };
    for (const int harmonic : {1, 2, 10, 40}) {
        const double hz = 440.0 * harmonic;
        EXPECT_NEAR(at(hz), 0.5, 1e-4) << harmonic;
        EXPECT_NEAR(at(hz + 21), 0.5, 1e-4) << harmonic;
        EXPECT_NEAR(at(hz + 220), 0, 1e-4) << harmonic; // Half way to the next, silence.
        const float slope = at(hz + 80);
        EXPECT_GT(slope, 0.001);
        EXPECT_LT(slope, 0.499);
    }
}

/// Every column of a display `width` wide across the whole axis.
TAxisColumns WholeAxis(int width) {
    return {0, 1.0 / (width - 1)};
}

TEST(EQBackground, LabelsStandAtTheirFrequenciesWithoutOverlapAndStopAtNyquist) {
    const auto map = MapAt(44100);
    const std::vector<TEQLabel> frequencies = EQFrequencyLabels();
    EXPECT_EQ(frequencies.front().Text, u"20");
    EXPECT_EQ(frequencies[5].Text, u"1\uE5A0k");
    EXPECT_EQ(EQNoteLabels().front().Text, u"C1");
    EXPECT_EQ(EQNoteLabels().back().Text, u"C11");

    constexpr int Width = 400, Gap = 4;
    const auto textWidth = [](const TString& text) { return 7 * int(text.size()); };
    for (const std::vector<TEQLabel>& labels : {frequencies, EQNoteLabels()}) {
        const std::vector<TPlacedLabel> placed = PlaceEQLabels(labels, *map, WholeAxis(Width), Width, Gap, textWidth);
        ASSERT_GE(placed.size(), 5u);
        int free = 0;
        for (const TPlacedLabel& label : placed) {
            SCOPED_TRACE(ToUTF8(label.Label->Text));
            EXPECT_LE(label.Label->Hz, 22050);
            const int text = textWidth(label.Label->Text);
            EXPECT_NEAR(label.Left, std::min(map->HzToPosition(label.Label->Hz) * (Width - 1), double(Width - text)), 1)
                << "at its frequency, or ending at the right edge";
            EXPECT_LE(label.Left + text, Width);
            EXPECT_GE(label.Left, free);
            free = label.Left + textWidth(label.Label->Text) + Gap;
        }
    }
    // A zoomed display shows only the labels inside it.
    const std::vector<TPlacedLabel> zoomed =
        PlaceEQLabels(frequencies, *map, {map->HzToPosition(900), 1e-4}, Width, Gap, textWidth);
    ASSERT_FALSE(zoomed.empty());
    EXPECT_EQ(zoomed.front().Label->Text, u"1\uE5A0k");
}

// The spectrum lies along the curve's own axis, on a logarithmic and on a linear scale, however far the display
// is zoomed, and time runs down the display.
TEST(EQBackground, TheSpectrumPeaksInTheColumnOfItsFrequency) {
    TTestSample sample(Sine(44100, 1000, 44100, 0.5));
    const TOwned<THQWAVScope> owned = Make<THQWAVScope>(nullptr);
    THQWAVScope& scope = *owned;
    scope.FSample = &sample;
    scope.FVisMode = 1;
    scope.SetFFTSize(8192, 0);
    struct TCase {
        double Curve;
        bool Reassigned;
        double Zoom;
    };
    for (const TCase& test : {TCase{1, true, 1}, TCase{1, false, 1}, TCase{0, true, 1}, TCase{1, true, 4}}) {
        SCOPED_TRACE(testing::Message() << test.Curve << (test.Reassigned ? " reassigned" : "") << " x" << test.Zoom);
        scope.FReassigned = test.Reassigned;
        const auto map = MapAt(44100, test.Curve);
        constexpr int Width = 300, Height = 120;
        const double step = 1.0 / (Width - 1) / test.Zoom;
        const TAxisColumns columns{map->HzToPosition(1000) - 100 * step, step};
        TDIB background(Width, Height);
        TQuickFont font;
        const TEQBackgroundLook look;
        PaintEQBackground(background, scope, *map, 0, sample.Length() - 1, columns, font, look);

        const int row = Height / 2 + 7; // below the centre line
        int brightest = 0;
        const auto level = [&](int x) {
            const TARGB pixel = background.GetPixel(x, row);
            return pixel.R() + pixel.G() + pixel.B();
        };
        for (int x = 1; x < Width; ++x)
            if (level(x) > level(brightest)) brightest = x;
        EXPECT_NEAR(brightest, columns.ColumnOf(map->HzToPosition(1000)), 2);
        EXPECT_GT(level(brightest), 3 * level(10));
        EXPECT_EQ(background.GetPixel(Width - 1, 0).WithAlpha(255), look.Strip) << "the strips";
    }
}

} // namespace
} // namespace kestrin
