#pragma once

#include "base/Text.h"

namespace kestrin {

// The steps of the base layer's start-up that differ between Windows and the native build.

void StartUpPlatform();
void ShutDownPlatform();

/// Tells the user before there is any window of ours.
void ShowStartUpError(TStringView title, TStringView text);

/// An event of the system's own that resets itself after each wait, not signalled; null when none can be made. Any
/// thread.
void* CreateAutoResetEvent();
/// Null is allowed.
void CloseAutoResetEvent(void* event);

} // namespace kestrin
