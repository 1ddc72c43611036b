#pragma once

#include <cstdint>

namespace kestrin {

/// The way a slider or a scroll bar runs.
enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };

} // namespace kestrin
