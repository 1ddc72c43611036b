#pragma once

#include "base/Stream.h"
#include "plugin/zones/ZoneSet.h"

#include <optional>
#include <vector>

namespace kestrin {

// The state that a song keeps of the plug-in: a header, the map that the editor shows, and for each of the 16 zones
// its two maps, its key offset, its two switches and its name.

/// A state read aside, whole, to be committed to the zones later, on the thread that may change them.
struct TZoneState {
    TMapChoice Map = mcKey;
    /// All 16 zones, or none where the state keeps the zones as they are.
    std::vector<TKeyPart> Zones;
};

/// Throws EStreamError when the stream takes less than it is given.
void SaveZoneState(TStream& stream, const TZoneSet& zones);
/// Saves the zones as they will be once `pending` is committed.
void SaveZoneState(TStream& stream, const TZoneSet& zones, const TZoneState& pending);

/// Nothing for a newer format and for a cut or damaged state.
std::optional<TZoneState> ReadZoneState(TStream& stream);
/// Has the notes play the state's zones; where the host keeps notes out, as in a load.
void PlayZoneState(const TZoneState& state, TZoneSet& zones);
/// Fills the editor's zones, and its maps rather than replacing them, because the editor points at one; on the
/// editor's thread. What notes play stays as it is. Leaves `state` spent.
void CommitZoneState(TZoneState& state, TZoneSet& zones);

/// Loads all or nothing, for the notes and the editor at once: false, with the zones as they were, for a newer format
/// and for a cut or damaged state.
bool LoadZoneState(TStream& stream, TZoneSet& zones);

} // namespace kestrin
