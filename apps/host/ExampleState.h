#pragma once

#include "base/Stream.h"

namespace kestrin {

/// A state as the plug-in would save it: a bass below C5, and from there up two zones that cross-fade by velocity.
TBytes ExampleState();

} // namespace kestrin
