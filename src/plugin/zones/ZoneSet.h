#pragma once

#include "dsp/Constants.h"
#include "dsp/FastExp.h"
#include "editor/Zones.h"

#include <span>

namespace kestrin {

class Tmt19937;

/// The response curve of both maps, (11^value - 1) / 10: 0 stays 0 and 1 stays 1.
inline float ShapeMapValue(float value) {
    if (value == 0 || value == 1) return value;
    return float((FastExp(double(value * Ln11)) - 1) * 0.1f);
}

/// Where a pitch in cents puts a note on the key maps, which span `MappedKeyCount` keys.
constexpr double KeyPositionOfCents(float cents) {
    return cents * (1.0 / (MappedKeyCount * 100));
}

/// The velocity of each of MIDI's 128 steps, as hosts hand it over.
constexpr int VelocitySteps = 127;
constexpr float VelocityOfStep(int step) {
    return float(step) / VelocitySteps;
}

/// A zone with both maps at their defaults.
TKeyPart MakeUnusedZone(int index);

/// What a note reads of a zone: a copy of the editor's, so that the editor's thread may show a loaded state without
/// stopping the notes.
struct TPlayedZone {
    TOwned<TMMap> KeyMap;
    TOwned<TMMap> VelocityMap;
    int32_t KeyOffset = 0;
    bool AbsoluteVelocity = false;
    bool RandomGroup = false;
};

/// The zones of a plug-in, and the rule by which they share a note.
///
/// Notes play a copy of the zones that the editor edits. The copy changes only where the host keeps notes out: inside
/// an edit bracket, and in a load.
class TZoneSet : public TZoneModel {
public:
    using TLevels = std::array<float, ZoneCount>;

    /// The first zone takes every note as it is; the others are unused.
    TZoneSet();

    /// Has the notes play the zones as they are now. Call it after any change to a zone, before the edit bracket
    /// closes. It copies only the maps that changed, and works out their weights again.
    void RebuildActiveZones();
    /// Has the notes play these zones, all 16 of them, whatever the editor's zones hold; call it where the host keeps
    /// notes out.
    void PlayZones(std::span<const TKeyPart> zones);
    /// The indices of the zones in use, ascending.
    std::span<const int> ActiveZones() const { return std::span(FActiveZones).first(FActiveCount); }
    /// The zone as notes play it.
    const TPlayedZone& Played(int zone) const { return FPlayed[zone]; }

    /// The level at which each zone plays a note: finite, and 0 for one that stays silent. Never allocates.
    TLevels Weigh(double keyPosition, float velocity, Tmt19937& random) const;

private:
    /// A map's weights at the inputs of MIDI notes, whole keys and velocities in steps, computed as any input is, so
    /// that they stand in for that computation bit for bit. They hold for the map with their stamp.
    template <int Size>
    struct TStepWeights {
        uint64_t Stamp = 0;
        std::array<float, Size> Weights{};
    };
    using TKeyWeights = TStepWeights<MappedKeyCount>;
    using TVelocityWeights = TStepWeights<VelocitySteps + 1>;

    void DrawRandomZone(TLevels& weights, Tmt19937& random) const;
    void RebuildPlayed();

    std::array<TPlayedZone, ZoneCount> FPlayed;
    /// The stamps of the editor's maps when they were last copied; 0 for none.
    std::array<uint64_t, ZoneCount> FCopiedKeyStamps{}, FCopiedVelocityStamps{};

    std::array<TKeyWeights, ZoneCount> FKeyWeights;
    std::array<TVelocityWeights, ZoneCount> FVelocityWeights;

    std::array<int, ZoneCount> FActiveZones{};
    int FActiveCount = 0;
};

} // namespace kestrin
