#pragma once

#include "base/Text.h"

namespace kestrin {

// The steps of the base layer's start-up that differ between Windows and the native build.

void StartUpPlatform();
void ShutDownPlatform();

/// Tells the user before there is any window of ours.
void ShowStartUpError(TStringView title, TStringView text);

} // namespace kestrin
