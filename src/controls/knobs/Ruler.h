// The tick marks along the travel of a knob or slider. Portable.
#pragma once

#include "controls/knobs/WheelRange.h"

namespace kestrin {

struct TRulerStep {
    float Pos = 0;   ///< From 0 to 1 along the travel.
    float Level = 1; ///< Negative for a big tick; its size is the tick's share of the full length.

    bool IsBig() const { return Level < 0; }
};

/// Ascending in `Pos`.
using TRuler = std::vector<TRulerStep>;

enum TRulerShape { rsEven, rsRising, rsFromCentre };

/// `big` divisions of `small` steps each. Without big ones all ticks are small, and without either there are none.
TRuler MakeRuler(int big, int small, TRulerShape shape = rsEven);

/// Inserts a step in its place, or replaces the one that is there.
void PutRulerStep(TRuler& ruler, TRulerStep step);

/// Moves the steps whose level is below `threshold` to whole values, and answers those values, without the ends.
std::vector<int> SnapRulerToValues(TRuler& ruler, const TWheelRange& range, float threshold);

} // namespace kestrin
