#pragma once

#include "editor/PlugEditor.h"

namespace kestrin {

/// The `TEditorFactory` of `TSynthEditorForm`. Throws when the system gives no windows.
std::unique_ptr<IPlugEditor> CreatePlugWindow(IZoneOwner& owner, const TEditorPlaces& places);

} // namespace kestrin
