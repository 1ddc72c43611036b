#include "tools/audio/EQTool.h"
#include "base/Stream.h"
#include "support/Samples.h"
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

} // namespace
} // namespace kestrin
