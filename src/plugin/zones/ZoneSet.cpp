#include "plugin/zones/ZoneSet.h"

#include "dsp/Constants.h"
#include "dsp/Random.h"

namespace kestrin {

namespace {

/// A level up to this one (-100 dB) is not worth a voice.
constexpr float SilentLevel = 1e-5f;
/// Only a damaged state gives a weight beyond this. Its zone stays silent, and no product of weights overflows.
constexpr float LargestWeight = 1e9f;

TOwned<TMMap> MakeFlatMap(float defaultValue) {
    auto map = Make<TMMap>();
    map->SetDefaultValue(defaultValue);
    map->Reset();
    map->Changed();
    return map;
}

float Weight(float mapValue) {
    const float weight = ShapeMapValue(mapValue);
    return weight <= LargestWeight ? weight : 0;
}

} // namespace

TKeyPart MakeUnusedZone(int index) {
    // Two and a half turns of the colour wheel keep neighbouring zones far apart.
    const TARGB color = ToARGB(HLSToColorEvenLuma(float(index) * 2.5f / ZoneCount, 0.7f, 1));
    return {
        .KeyMap = MakeFlatMap(0), .VelocityMap = MakeFlatMap(1), .Color = color, .DarkColor = ColorScaleRGB(color, 26)};
}

TZoneSet::TZoneSet() {
    for (int i = 0; i < ZoneCount; ++i) Zones[i] = MakeUnusedZone(i);
    Zones[0].KeyMap->SetFlat(1);
    Zones[0].KeyMap->Changed();
    RebuildActiveZones();
}

void TZoneSet::RebuildActiveZones() {
    FActiveCount = 0;
    for (int i = 0; i < ZoneCount; ++i)
        if (!ZoneIsUnused(Zones[i])) FActiveZones[FActiveCount++] = i;
}

// Each step is one pass over the zones, so that the processor works on several zones at once.
TZoneSet::TLevels TZoneSet::Weigh(double keyPosition, float velocity, Tmt19937& random) const {
    TLevels levels{};
    bool anyRandom = false;
    for (const int zone : ActiveZones()) {
        levels[zone] = Zones[zone].KeyMap->GetValueAt(keyPosition);
        anyRandom |= Zones[zone].RandomGroup;
    }
    for (const int zone : ActiveZones()) levels[zone] = Weight(levels[zone]);
    if (anyRandom) DrawRandomZone(levels, random);

    TLevels velocityValues{};
    for (const int zone : ActiveZones())
        if (levels[zone] > 0) velocityValues[zone] = Zones[zone].VelocityMap->GetValueAt(velocity);
    for (const int zone : ActiveZones()) {
        const float level = levels[zone] > 0 ? levels[zone] * Weight(velocityValues[zone]) : 0;
        levels[zone] = level > SilentLevel ? level : 0;
    }
    return levels;
}

/// The key weights of the random zones are their odds: the winner gets the weight 1 and the others 0.
void TZoneSet::DrawRandomZone(TLevels& weights, Tmt19937& random) const {
    float total = 0;
    for (const int zone : ActiveZones())
        if (Zones[zone].RandomGroup) total += weights[zone];
    const auto target = float(random.NextFraction() * total);

    float* winner = nullptr;
    float passed = 0;
    for (const int zone : ActiveZones()) {
        if (!Zones[zone].RandomGroup || weights[zone] <= 0) continue;
        if (target >= passed) winner = &weights[zone];
        passed += std::exchange(weights[zone], 0.0f);
    }
    if (winner) *winner = 1;
}

} // namespace kestrin
