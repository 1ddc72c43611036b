/*
 * Writes the zones as a header, the number of the shown map and one fixed-order record for each
 * zone, and reads them back in two stages. Reading builds detached zones and touches nothing that
 * plays or shows, so a failure part way leaves the plug-in as it was. The result then goes to the
 * notes through `PlayZoneState` and to the editor through `CommitZoneState`.
 */
#include "plugin/zones/ZoneState.h"

#include "plugin/frame/StreamStrings.h"

namespace kestrin {

namespace {

// The header holds the version in its top 12 bits and a count below them. The count is not that of the zones: it is
// written as 3, and any positive one means that all 16 follow.
constexpr int32_t FirstVersionedHeader = 1 << 20;
// 1048576 + 3 = 1048579. A header above this is refused on reading.
constexpr int32_t CurrentHeader = FirstVersionedHeader + 3;

void WriteZone(TStream& stream, const TKeyPart& zone) {
    zone.KeyMap->SaveToStream(stream);
    zone.VelocityMap->SaveToStream(stream);
    stream.WriteValue<int32_t>(zone.KeyOffset);
    stream.WriteValue<uint8_t>(zone.AbsoluteVelocity);
    stream.WriteValue<uint8_t>(zone.RandomGroup);
    IStreamWriteString(stream, zone.Name);
}

// Reads the fields in the order in which `WriteZone` puts them. The colours are not in the stream;
// they come from `MakeUnusedZone`.
TKeyPart ReadZone(TStream& stream, int index) {
    TKeyPart zone = MakeUnusedZone(index);
    if (!zone.KeyMap->LoadFromStream(stream) || !zone.VelocityMap->LoadFromStream(stream))
        throw EStreamError(u"A map cannot be read.");
    zone.KeyOffset = stream.ReadValue<int32_t>();
    zone.AbsoluteVelocity = stream.ReadValue<uint8_t>() != 0;
    zone.RandomGroup = stream.ReadValue<uint8_t>() != 0;
    zone.Name = IStreamReadString(stream);
    return zone;
}

void CommitZone(TKeyPart& zone, TKeyPart& loaded) {
    zone.KeyMap->TakeCurve(*loaded.KeyMap);
    zone.VelocityMap->TakeCurve(*loaded.VelocityMap);
    zone.KeyOffset = loaded.KeyOffset;
    zone.AbsoluteVelocity = loaded.AbsoluteVelocity;
    zone.RandomGroup = loaded.RandomGroup;
    zone.Name = std::move(loaded.Name);
}

// A pending state without zones still decides the map, because committing it sets the map too,
// while the zones are then saved from `zones`.
void WriteState(TStream& stream, const TZoneSet& zones, const TZoneState* pending) {
    const bool pendingZones = pending && !pending->Zones.empty();
    TMemoryStream state;
    state.WriteValue<int32_t>(CurrentHeader);
    state.WriteValue<uint8_t>(pending ? pending->Map : zones.CurrentMap);
    for (int i = 0; i < ZoneCount; ++i) WriteZone(state, pendingZones ? pending->Zones[i] : zones.Zones[i]);
    stream.WriteBytes(state.Bytes());
}

} // namespace

void SaveZoneState(TStream& stream, const TZoneSet& zones) {
    WriteState(stream, zones, nullptr);
}

void SaveZoneState(TStream& stream, const TZoneSet& zones, const TZoneState& pending) {
    WriteState(stream, zones, &pending);
}

std::optional<TZoneState> ReadZoneState(TStream& stream) {
    TZoneState state;
    try {
        const auto header = stream.ReadValue<int32_t>();
        if (header > CurrentHeader) return std::nullopt;
        const bool versioned = header >= FirstVersionedHeader;
        // 1048579 gives 3, and so does an old header that is just 3. Zero or less is a valid state
        // that leaves `Zones` empty.
        const int32_t count = versioned ? header - FirstVersionedHeader : header;
        if (count > 0) {
            // An unversioned state has no map byte, so the test of `versioned` must come first or
            // the read would eat into the first zone. A value other than `mcVelocity` counts as
            // the key map.
            if (versioned && stream.ReadValue<uint8_t>() == mcVelocity) state.Map = mcVelocity;
            for (int i = 0; i < ZoneCount; ++i) state.Zones.push_back(ReadZone(stream, i));
        }
    } catch (const EStreamError&) {
        return std::nullopt;
    }
    return state;
}

void PlayZoneState(const TZoneState& state, TZoneSet& zones) {
    if (!state.Zones.empty()) zones.PlayZones(state.Zones);
}

void CommitZoneState(TZoneState& state, TZoneSet& zones) {
    for (size_t i = 0; i < state.Zones.size(); ++i) CommitZone(zones.Zones[i], state.Zones[i]);
    zones.CurrentMap = state.Map;
}

bool LoadZoneState(TStream& stream, TZoneSet& zones) {
    std::optional<TZoneState> state = ReadZoneState(stream);
    if (!state) return false;
    // Must come before the commit, which takes the curves out of `state`.
    PlayZoneState(*state, zones);
    CommitZoneState(*state, zones);
    return true;
}

} // namespace kestrin
