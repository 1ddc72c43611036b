#pragma once

#include <cstdint>

namespace kestrin {

/// When a button, knob or slider lights up.
enum TFXWhen : uint8_t { FX_OnPress, FX_OnOver, FX_OnDemand };

/// Whether the light falls again once it has risen.
enum TFXBlink : uint8_t { FX_NoBlink, FX_BlinkOnPress, FX_BlinkOnOver };

} // namespace kestrin
