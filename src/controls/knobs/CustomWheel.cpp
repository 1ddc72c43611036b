// A wheel's value, and the two animations that show it.

#include "controls/knobs/CustomWheel.h"

#include "base/Animation.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {

TCustomWheel::TCustomWheel(TComponent* owner) : TCustomSelector(owner) {
    SetNoFlicker(true);
    Canvas()->FreeUnusedResources();
    SetSize(29, 29);
    // Goes through the setter so that FRange gets the bounds too; the qualified name fixes which
    // override runs during construction.
    TCustomWheel::SetMinMax(reMax, 65536);
    Touch().InteractiveGestures = {igZoom, igRotate, igTwoFingerTap};
    Touch().SetTabletOptions(toPressAndHold);
}

void TCustomWheel::BeforeDestruction() {
    if (FPressed) MouseUp(mbLeft, {}, 0, 0);
    TCustomSelector::BeforeDestruction();
}

void TCustomWheel::Loaded() {
    TCustomSelector::Loaded();
    // A range of 0 to 32 keeps its setting, while 0 to 33 turns smoothing on.
    if (!IsSmallRange()) FOptions.Include(wwSmoothing);
    UpdateSmoothing();
}

void TCustomWheel::SetOptions(TWheelOptions options) {
    const TWheelOptions changed = options ^ FOptions;
    if (changed.IsEmpty()) return;
    FOptions = options;
    // Setting the default again makes it a pause if wwPause has just been switched on.
    if (changed.Has(wwPause)) SetDefaultValue(FDefaultValue);
    // The minimum stays as it is; the call carries wwEndless over to FRange and brings the
    // smoothing up to date.
    SetMinMax(reMin, FMin);
    Invalidate();
}

void TCustomWheel::SetMinMax(TRangeEnd end, int value) {
    TCustomSelector::SetMinMax(end, value);
    FRange.Min = FMin;
    FRange.Max = FMax;
    FRange.Endless = FOptions.Has(wwEndless);
    UpdateSmoothing();
}

void TCustomWheel::SetDefaultValue(int value) {
    TCustomSelector::SetDefaultValue(value);
    // This replaces the whole list of pauses, not just an earlier default.
    if (FOptions.Has(wwPause) && value != NoDefault) SetPauses({value});
}

void TCustomWheel::SetMoveSpeedForTravel(float pixels, float factor) {
    // With a range of 0 to 100, 200 pixels, factor 1 and scale 1, the speed is 100 * 16 / 200 = 8,
    // half a step per pixel. The subtraction is done in double because the span of two ints may
    // not fit in an int.
    if (pixels > 0) SetMoveSpeed(Round((double(FMax) - FMin) * 16 * Metrics().ScaleFactor() * factor / pixels));
}

void TCustomWheel::SetHotSideX(int margin) {
    FHotSide.X = margin;
    UpdatePaintBounds();
}

void TCustomWheel::SetHotSideY(int margin) {
    FHotSide.Y = margin;
    UpdatePaintBounds();
}

void TCustomWheel::UpdatePaintBounds() {
    TCustomSelector::UpdatePaintBounds();
    FPaintBounds = FPaintBounds.Inflated(FHotSide.X, FHotSide.Y);
}

void TCustomWheel::ChangeScale(int m, int d) {
    FHotSide = {int(MulDiv64(FHotSide.X, m, d)), int(MulDiv64(FHotSide.Y, m, d))};
    TCustomSelector::ChangeScale(m, d);
}

void TCustomWheel::SetPauses(std::vector<int> values) {
    // Small ranges round several ticks of a ruler to one value, which must not stick several times over.
    std::ranges::sort(values);
    // Only neighbouring duplicates are found, hence the sort first: {5, 3, 5} becomes {3, 5}.
    // IsOnPause relies on the same order for its binary search.
    values.erase(std::ranges::unique(values).begin(), values.end());
    FRange.Pauses = std::move(values);
    Invalidate();
}

bool TCustomWheel::IsOnPause() const {
    return std::ranges::binary_search(FRange.Pauses, FValue);
}

void TCustomWheel::SetValueEx(int value, bool notify) {
    // The old value is compared with the clamped one, so pushing further against an end does not
    // notify again.
    const int old = std::exchange(FValue, Clamp(value, FMin, FMax));
    UpdateSmoothing();
    if (notify && FValue != old) OnChange(this);
}

void TCustomWheel::SetValueWrapped(int64_t value, bool notify, bool smooth) {
    const bool suspended = !smooth && FOptions.Has(wwSmoothing);
    if (suspended) FOptions.Exclude(wwSmoothing);
    // The change handler may destroy the wheel, so the option is restored through a weak
    // reference, and on every way out of the method.
    const TFinally resume([suspended, self = TWeak<TCustomWheel>(this)] {
        if (self && suspended) self->FOptions.Include(wwSmoothing);
    });
    SetValueEx(FRange.Wrapped(value), notify);
}

void TCustomWheel::NextPause(int direction) {
    if (const auto target = FRange.NextPause(FValue, direction)) SetValueWrapped(*target, true, true);
}

void TCustomWheel::StepBy(int units) {
    SetValueWrapped(FRange.Stepped(FValue, units), true, true);
}

void TCustomWheel::SetSmoothPos(double position) {
    FSmoothPos = position;
    PositionChanged();
}

void TCustomWheel::UpdateSmoothing() {
    const double position = Clamp(GetPosition(), 0, 1);
    if (FSmoothPos == position) return;
    const bool trails = FOptions.Has(wwSmoothing) && SmoothingFactor() > 0 && !IsLoading() && !IsNotShowing();
    // Where no animation can run, the shown place jumps at once. If one was already running, its
    // next tick finds no distance left and ends it.
    if (!trails || !StartAnimation(Method<&TCustomWheel::SmoothTick>(this))) SetSmoothPos(position);
}

void TCustomWheel::SmoothTick() {
    constexpr double CloseEnough = 0.0005;
    // One step is taken for each tick counted, so a late frame catches up.
    for (int frames = GetAnimTickCount(); frames > 0; --frames) {
        double distance = Clamp(GetPosition(), 0, 1) - FSmoothPos;
        // From 0.9 to 0.1 the distance is -0.8; taking away its rounded value, -1, leaves 0.2, so
        // the display goes up through the seam.
        if (FRange.Endless) distance -= Round(distance); // The short way round.
        if (std::abs(distance) < CloseEnough) return StopSmoothing();
        const double position = FSmoothPos + distance * SmoothingCoefficient();
        // Adding 1 before taking the fraction keeps a step below zero in range: -0.05 becomes
        // 0.95.
        SetSmoothPos(FRange.Endless ? Frac(position + 1) : Clamp(position, 0, 1));
    }
}

void TCustomWheel::StopSmoothing() {
    if (StopAnimation(Method<&TCustomWheel::SmoothTick>(this))) SetSmoothPos(Clamp(GetPosition(), 0, 1));
}

void TCustomWheel::SetPressed(bool pressed) {
    if (pressed == FPressed) return;
    FPressed = pressed;
    if (FFXWhen == FX_OnPress || (FFXWhen == FX_OnOver && FFXBlink != FX_NoBlink)) SetFXTarget(pressed);
}

void TCustomWheel::SetFXTarget(bool on) {
    if ((on && !FXAllowed()) || on == FFXRising) return;
    FFXRising = on;
    if (FancyAnimations() < 1) FFXLevel = on;
    StartAnimation(Method<&TCustomWheel::FXTick>(this), true);
}

// The level closes in on 0 or 1 by a shrinking distance, faster when rising than when falling. A
// blink reverses once within 1/64 of its target, whereas a fade that is to stay goes on to within
// 1/2048, lands exactly on the target and stops the animation.
void TCustomWheel::FXTick() {
    constexpr int RiseMs = 300, FallMs = 900;
    constexpr double TurningPoint = 0x1p-6, Settled = 0x1p-11;
    const bool held = FPressed && FFXWhen != FX_OnDemand;
    // While rising, a blink turns back unless a press holds it up. While falling, it rises again
    // if the wheel is held, or if it blinks under the mouse and the mouse is still inside.
    const bool turns = FFXRising ? FFXBlink != FX_NoBlink && !held
                                 : FXAllowed() && (held || (FFXBlink == FX_BlinkOnOver && FMouseInside));
    const float target = FFXRising;
    const double distance = (FFXLevel - target) * AnimDecay(FFXRising ? RiseMs : FallMs);
    FFXLevel = float(target + distance);
    if (turns && std::abs(distance) <= TurningPoint) {
        FFXRising = !FFXRising;
    } else if (std::abs(distance) <= Settled) {
        FFXLevel = target;
        StopAnimation(Method<&TCustomWheel::FXTick>(this));
    }
    PositionChanged();
}

} // namespace kestrin
