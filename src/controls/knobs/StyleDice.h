#pragma once

#include "base/Color.h"
#include "controls/knobs/Ruler.h"
#include "dsp/Random.h"

namespace kestrin {

/// The draws from which knobs and sliders make a random style.
class TStyleDice {
public:
    int Below(int count) { return int(FRandom.NextFraction() * count); }
    float Between(float from, float to) { return from + float(FRandom.NextFraction()) * (to - from); }
    bool Coin() { return Below(2) == 0; }

    /// A member up to `last`; those before `first` count as it.
    template <class TEnum>
    TEnum Member(TEnum first, TEnum last) {
        return std::max(TEnum(Below(last + 1)), first);
    }

    TColor BrightColor() { return HLSToColor(Between(0, 1), Between(0.5f, 0.8f), 0.9f); }
    TRulerShape RulerShape() {
        const int draw = Below(6);
        return draw == 0 ? rsRising : draw == 1 ? rsFromCentre : rsEven;
    }

private:
    Tmt19937& FRandom = SharedRandom();
};

} // namespace kestrin
