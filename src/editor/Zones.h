#pragma once

#include "base/Color.h"
#include "envelope/MMap.h"

#include <array>
#include <atomic>

namespace kestrin {

inline constexpr int ZoneCount = 16;
/// A key map's input runs from 0 to 1 over this many keys.
inline constexpr int MappedKeyCount = 132;

/// Which of a zone's two maps is meant. The numbers are stored, and are the cells of the form's map selector.
enum TMapChoice : uint8_t { mcKey, mcVelocity };

/// A zone: the keys and velocities that go to one output.
struct TKeyPart {
    /// The maps stay the same objects for as long as the plug-in lives, also when a state is loaded.
    TOwned<TMMap> KeyMap;          ///< Its default value is 0.
    TOwned<TMMap> VelocityMap;     ///< Its default value is 1.
    int32_t KeyOffset = 0;         ///< In semitones.
    bool AbsoluteVelocity = false; ///< The zone's level replaces the note's instead of scaling it.
    bool RandomGroup = false;      ///< Of the zones with this switch one plays the note, chosen by key weight.
    TString Name;                  ///< Empty for the default name.
    TARGB Color;
    TARGB DarkColor;

    TMMap& Map(TMapChoice choice) const { return choice == mcKey ? *KeyMap : *VelocityMap; }
};

using TZones = std::array<TKeyPart, ZoneCount>;

/// True when both maps are flat at their default values, so that the zone never plays.
inline bool ZoneIsUnused(const TKeyPart& zone) {
    return zone.KeyMap->IsFlatAtDefault() && zone.VelocityMap->IsFlatAtDefault();
}

/// What a plug-in shares with its editor. The host's threads read the zones, so the editor changes them only between
/// `IZoneOwner::BeginEdit` and `EndEdit`.
struct TZoneModel {
    TZones Zones;
    int CurrentZone = 0;
    TMapChoice CurrentMap = mcKey;
    /// Manual mapping: notes are not played but go to `IPlugEditor::PostLearnedKey`.
    std::atomic<bool> LearnMode = false;
    /// The key position of the previous note of manual mapping; -1 before the first.
    float LastLearnPos = -1;

    /// The zone's own name, or "Zone 1" to "Zone 16".
    TString GetZoneName(int index) const {
        return Zones[index].Name.empty() ? u"Zone " + IntToStr(index + 1) : Zones[index].Name;
    }
};

} // namespace kestrin
