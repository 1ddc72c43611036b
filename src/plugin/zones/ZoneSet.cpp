#include "plugin/zones/ZoneSet.h"

#include "dsp/Constants.h"
#include "dsp/Random.h"

#include <bit>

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

/// The inputs of MIDI notes, one for each step, and the steps in one unit of input.
template <int Size>
struct TStepInputs {
    double StepsPerUnit;
    std::array<double, Size> Inputs;
};

constexpr auto KeyInputs = [] {
    TStepInputs<MappedKeyCount> keys{.StepsPerUnit = MappedKeyCount, .Inputs = {}};
    for (int key = 0; key < MappedKeyCount; ++key) keys.Inputs[key] = KeyPositionOfCents(float(key * 100));
    return keys;
}();

constexpr auto VelocityInputs = [] {
    TStepInputs<VelocitySteps + 1> velocities{.StepsPerUnit = VelocitySteps, .Inputs = {}};
    for (int step = 0; step <= VelocitySteps; ++step) velocities.Inputs[step] = VelocityOfStep(step);
    return velocities;
}();

template <int Size>
void WorkOut(const TMMap& map, const TStepInputs<Size>& inputs, auto& weights) {
    if (weights.Stamp == map.Stamp()) return;
    for (int i = 0; i < Size; ++i) weights.Weights[i] = Weight(map.GetValueAt(inputs.Inputs[i]));
    weights.Stamp = map.Stamp();
}

/// The index of the input in the table, or -1 when it is none of them.
template <int Size>
int StepOf(const TStepInputs<Size>& inputs, double input) {
    const double step = input * inputs.StepsPerUnit;
    if (!(step > -0.5 && step < Size - 0.5)) return -1;
    const int index = int(step + 0.5);
    return std::bit_cast<uint64_t>(inputs.Inputs[index]) == std::bit_cast<uint64_t>(input) ? index : -1;
}

/// The weight at that step of the table while the map has not changed since it was worked out; else null, and the
/// weight is to be computed.
const float* TabledWeight(const TMMap& map, const auto& weights, int step) {
    return step >= 0 && weights.Stamp == map.Stamp() ? &weights.Weights[step] : nullptr;
}

} // namespace

TKeyPart MakeUnusedZone(int index) {
    // Two and a half turns of the colour wheel keep neighbouring zones far apart.
    const TARGB color = ToARGB(HLSToColorEvenLuma(float(index) * 2.5f / ZoneCount, 0.7f, 1));
    return {
        .KeyMap = MakeFlatMap(0), .VelocityMap = MakeFlatMap(1), .Color = color, .DarkColor = ColorScaleRGB(color, 26)};
}

TZoneSet::TZoneSet() {
    for (int i = 0; i < ZoneCount; ++i) {
        Zones[i] = MakeUnusedZone(i);
        FPlayed[i] = {.KeyMap = MakeFlatMap(0), .VelocityMap = MakeFlatMap(1)};
    }
    Zones[0].KeyMap->SetFlat(1);
    Zones[0].KeyMap->Changed();
    RebuildActiveZones();
}

void TZoneSet::RebuildActiveZones() {
    for (int i = 0; i < ZoneCount; ++i) {
        const TKeyPart& zone = Zones[i];
        TPlayedZone& played = FPlayed[i];
        if (std::exchange(FCopiedKeyStamps[i], zone.KeyMap->Stamp()) != zone.KeyMap->Stamp())
            played.KeyMap->Assign(*zone.KeyMap);
        if (std::exchange(FCopiedVelocityStamps[i], zone.VelocityMap->Stamp()) != zone.VelocityMap->Stamp())
            played.VelocityMap->Assign(*zone.VelocityMap);
        played.KeyOffset = zone.KeyOffset;
        played.AbsoluteVelocity = zone.AbsoluteVelocity;
        played.RandomGroup = zone.RandomGroup;
    }
    RebuildPlayed();
}

void TZoneSet::PlayZones(std::span<const TKeyPart> zones) {
    for (size_t i = 0; i < std::min<size_t>(zones.size(), ZoneCount); ++i) {
        TPlayedZone& played = FPlayed[i];
        played.KeyMap->Assign(*zones[i].KeyMap);
        played.VelocityMap->Assign(*zones[i].VelocityMap);
        played.KeyOffset = zones[i].KeyOffset;
        played.AbsoluteVelocity = zones[i].AbsoluteVelocity;
        played.RandomGroup = zones[i].RandomGroup;
        // The editor's maps are copied again at the next rebuild, whatever they hold.
        FCopiedKeyStamps[i] = FCopiedVelocityStamps[i] = 0;
    }
    RebuildPlayed();
}

void TZoneSet::RebuildPlayed() {
    FActiveCount = 0;
    for (int i = 0; i < ZoneCount; ++i)
        if (!FPlayed[i].KeyMap->IsFlatAtDefault() || !FPlayed[i].VelocityMap->IsFlatAtDefault())
            FActiveZones[FActiveCount++] = i;
    for (const int zone : ActiveZones()) {
        WorkOut(*FPlayed[zone].KeyMap, KeyInputs, FKeyWeights[zone]);
        WorkOut(*FPlayed[zone].VelocityMap, VelocityInputs, FVelocityWeights[zone]);
    }
}

// Each step is one pass over the zones, so that the processor works on several zones at once. The weights of MIDI's
// inputs come from the tables, and only the others are shaped.
TZoneSet::TLevels TZoneSet::Weigh(double keyPosition, float velocity, Tmt19937& random) const {
    TLevels levels{};
    bool anyRandom = false;
    const int keyStep = StepOf(KeyInputs, keyPosition), velocityStep = StepOf(VelocityInputs, velocity);
    std::array<bool, ZoneCount> computed{}; // Not from a table, so still to be shaped.
    for (const int zone : ActiveZones()) {
        const TMMap& map = *FPlayed[zone].KeyMap;
        const float* tabled = TabledWeight(map, FKeyWeights[zone], keyStep);
        levels[zone] = tabled ? *tabled : map.GetValueAt(keyPosition);
        computed[zone] = !tabled;
        anyRandom |= FPlayed[zone].RandomGroup;
    }
    for (const int zone : ActiveZones())
        if (computed[zone]) levels[zone] = Weight(levels[zone]);
    if (anyRandom) DrawRandomZone(levels, random);

    TLevels velocityWeights{};
    for (const int zone : ActiveZones()) {
        computed[zone] = false;
        if (!(levels[zone] > 0)) continue;
        const TMMap& map = *FPlayed[zone].VelocityMap;
        const float* tabled = TabledWeight(map, FVelocityWeights[zone], velocityStep);
        velocityWeights[zone] = tabled ? *tabled : map.GetValueAt(velocity);
        computed[zone] = !tabled;
    }
    for (const int zone : ActiveZones()) {
        const float weight = computed[zone] ? Weight(velocityWeights[zone]) : velocityWeights[zone];
        const float level = levels[zone] > 0 ? levels[zone] * weight : 0;
        levels[zone] = level > SilentLevel ? level : 0;
    }
    return levels;
}

/// The key weights of the random zones are their odds: the winner gets the weight 1 and the others 0.
void TZoneSet::DrawRandomZone(TLevels& weights, Tmt19937& random) const {
    float total = 0;
    for (const int zone : ActiveZones())
        if (FPlayed[zone].RandomGroup) total += weights[zone];
    const auto target = float(random.NextFraction() * total);

    float* winner = nullptr;
    float passed = 0;
    for (const int zone : ActiveZones()) {
        if (!FPlayed[zone].RandomGroup || weights[zone] <= 0) continue;
        if (target >= passed) winner = &weights[zone];
        passed += std::exchange(weights[zone], 0.0f);
    }
    if (winner) *winner = 1;
}

} // namespace kestrin
