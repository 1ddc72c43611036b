#pragma once

// The shell list that follows the load request in share 6: the host's list on the way in, the module's own on the
// way back. Both ends write and read it here.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrin {

class TShellPluginInfoList;

/// What share 6 must hold for a load request with that many shell entries.
int64_t LoadRequestSize(int32_t shellCount);
/// Writes the count and the entries of the list (none for null) after the request; False when they do not fit.
bool WriteShellEntries(std::span<std::byte> share, const TShellPluginInfoList* list);
/// Adds the entries that follow the request to the list, once their count is checked against the share.
void ReadShellEntries(std::span<const std::byte> share, TShellPluginInfoList& list);

} // namespace kestrin
