#pragma once

#include "base/Stream.h"
#include "plugin/zones/ZoneSet.h"

namespace kestrin {

// The state that a song keeps of the plug-in: a header, the map that the editor shows, and for each of the 16 zones
// its two maps, its key offset, its two switches and its name.

/// Throws EStreamError when the stream takes less than it is given.
void SaveZoneState(TStream& stream, const TZoneSet& zones);

/// Loads all or nothing: false, with the zones as they were, for a newer format and for a cut or damaged state.
bool LoadZoneState(TStream& stream, TZoneSet& zones);

} // namespace kestrin
