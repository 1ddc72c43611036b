#include "controls/core/CustomSelector.h"

namespace kestrin {

void TCustomSelector::SetMinMax(TRangeEnd end, int value) {
    (end == reMin ? FMin : FMax) = value;
    FRangeScale = FMax > FMin ? 1 / (static_cast<double>(FMax) - FMin) : 0;
}

void TCustomSelector::StepValue(int delta, bool wrap) {
    const int64_t count = int64_t{FMax} - FMin + 1;
    const int64_t moved = int64_t{FValue} + delta;
    if (!wrap)
        SetValueEx(static_cast<int>(ClampInt64(moved, FMin, FMax)), true);
    else if (count > 0)
        SetValueEx(static_cast<int>(FMin + ((moved - FMin) % count + count) % count), true);
}

void TCustomSelector::ResetToDefault() {
    if (FDefaultValue == NoDefault) return;
    const TWeak<TCustomSelector> alive(this);
    SetValueEx(FDefaultValue, true);
    if (alive) OnRelease(this);
}

} // namespace kestrin
