#pragma once

#include "envelope/MMap.h"

namespace kestrin {

/// A key position beyond the keyboard, for the last range.
inline constexpr float PastLastKey = 2;

/// Makes a key map play from the key at `first` up to the one below `next`, and nowhere else. A negative `first`
/// starts at the lowest key.
void MapKeyRange(TMMap& map, float first, float next);

} // namespace kestrin
