#pragma once

// The slice points that a slicing tool leaves beside an audio file, in a file of the same name that ends in ".KGR".

#include "base/Stream.h"

#include <optional>

namespace kestrin {

class TWAVSample;

struct TkvPosition {
    int Position = 0;
    std::string Name;
};
using TkvPositions = std::vector<TkvPosition>;

struct TSliceGrid {
    double Tempo = 0;
    uint32_t Bars = 0;
    TkvPositions Positions; ///< The start of each slice, then the end of the last.
};

/// Nothing for a foreign, obsolete or damaged file.
std::optional<TSliceGrid> ReadGridFile(TByteView bytes, bool showErrors = false);

/// Adds a marker for each slice, at its position times `scale`, and takes the tempo.
void ApplyGrid(TWAVSample& sample, TByteView bytes, double scale);

/// Applies the grid beside the audio file, if there is one. It never throws.
void ReadGridSideCar(TWAVSample& sample, TStringView audioFileName, bool onlyWithoutRegions);

} // namespace kestrin
