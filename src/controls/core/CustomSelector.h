#pragma once

#include "controls/core/QuickGraphicControl.h"

namespace kestrin {

/// When a control shows its value in a bolder way, provided the user has asked for high visibility.
enum THighVisibilityMode { HV_Off, HV_Always, HV_OnDown };

enum TRangeEnd { reMin, reMax };

/// The base of every windowless control that stands for one integer in a range: selectors, knobs, sliders, buttons.
class TCustomSelector : public TQuickGraphicControl {
public:
    static constexpr int NoDefault = MaxInt;

    /// The user has changed the value.
    TNotifyEvent OnChange;
    /// The user has finished doing so.
    TNotifyEvent OnRelease;

    using TQuickGraphicControl::TQuickGraphicControl;

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetMin(int value) { SetMinMax(reMin, value); }
    void SetMax(int value) { SetMinMax(reMax, value); }
    /// Here the value is neither limited nor repainted.
    virtual void SetMinMax(TRangeEnd end, int value);

    int Value() const { return FValue; }
    /// Fires nothing.
    void SetValue(int value) { SetValueEx(value, false); }
    /// Stores the value as the class sees fit and repaints; with `notify`, a change fires `OnChange`.
    virtual void SetValueEx(int value, bool notify) = 0;
    /// Moves the value, stopping at the ends or going round, and notifies.
    void StepValue(int delta, bool wrap);

    int DefaultValue() const { return FDefaultValue; }
    virtual void SetDefaultValue(int value) { FDefaultValue = value; }
    /// As if the user had chosen the default, when there is one.
    virtual void ResetToDefault();

    THighVisibilityMode HighVisibility() const { return FHighVisibility; }
    virtual void SetHighVisibility(THighVisibilityMode mode) { FHighVisibility = mode; }

protected:
    int FMin = 0;
    int FMax = 0;
    int FValue = 0;
    int FDefaultValue = NoDefault;
    double FRangeScale = 0; ///< 1 / (Max - Min), or 0 for an empty range.
    THighVisibilityMode FHighVisibility = HV_OnDown;
};

} // namespace kestrin
