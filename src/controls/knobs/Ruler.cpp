/*
 * Builds rulers, keeps them in order when single ticks are added, and rounds ticks to the wheel
 * values they can stand for.
 */
#include "controls/knobs/Ruler.h"

#include "base/Numbers.h"

namespace kestrin {

TRuler MakeRuler(int big, int small, TRulerShape shape) {
    if (big < 1 && small < 1) return {};
    small = std::max(small, 1);
    const int count = std::max(big, 1) * small;
    TRuler ruler;
    for (int i = 0; i <= count; ++i) {
        const float pos = float(i) / float(count);
        // The 0.1 keeps the shortest tick visible: a rising ruler runs from 0.1 to 1.
        const float length = shape == rsEven ? 1 : (shape == rsRising ? pos : std::abs(2 * pos - 1)) * 0.9f + 0.1f;
        // With 2 big and 4 small divisions, ticks 0, 4 and 8 are big.
        ruler.push_back({pos, big >= 1 && i % small == 0 ? -length : length});
    }
    return ruler;
}

void PutRulerStep(TRuler& ruler, TRulerStep step) {
    const auto place = std::ranges::find_if(ruler, [&](const TRulerStep& other) { return other.Pos >= step.Pos; });
    if (place != ruler.end() && place->Pos == step.Pos)
        *place = step;
    else
        ruler.insert(place, step);
}

std::vector<int> SnapRulerToValues(TRuler& ruler, const TWheelRange& range, float threshold) {
    std::vector<int> values;
    for (TRulerStep& step : ruler) {
        if (step.Level >= threshold || range.Span() <= 0) continue;
        // In a range of 0 to 10, a tick at 0.33 gives 3 and moves to 0.3.
        const int value = SaturateToInt(range.Min + Round64(step.Pos * double(range.Span())));
        step.Pos = float(range.PositionOf(value));
        // An endless range keeps its minimum, but not its maximum.
        if ((value > range.Min || range.Endless) && value < range.Max) values.push_back(value);
    }
    return values;
}

} // namespace kestrin
