// How a wheel takes the mouse, its wheel, fingers and gestures.

#include "controls/knobs/CustomWheel.h"

#include "controls/core/ControlRoutines.h"
#include "controls/core/HiddenDrag.h"
#include "controls/core/RepeatTimer.h"
#include "graphics/cursors/CursorNumbers.h"
#include "graphics/touch/windows/TouchEngine.h"

namespace kestrin {
namespace {

// A drag rests once 60 ms pass without a move, as MoveBy starts the timer anew each time.
constexpr int DelayedReleaseMs = 60;
constexpr int UnitsPerNotch = 8, ShiftWheelFactor = 2;

/// By orientation, for stepping down and up.
constexpr TCursor StepCursors[2][2] = {{crLeftEdge, crRightEdge}, {crBottomEdge, crTopEdge}};

/// A finger or pen that strays sideways makes the drag finer.
double SidewaysDamping(double pixels, double rate) {
    // The first 12 units of straying cost nothing. At a rate of 0.01 the speed then halves with
    // every 100 more: 112 give exp2(-1) = 0.5, and 212 give 0.25.
    constexpr double Slack = 12;
    return std::exp2(-rate * std::max(std::abs(pixels) - Slack, 0.0));
}

bool IsKeyDown(int key) {
    // The high bit marks a key that is down, and it makes the result negative.
    return GetKeyState(key) < 0;
}

} // namespace

// Ctrl or the other main button slows a drag. Unpress calls this again with the same button, to
// restore the mask that JumpToPointer empties.
void TCustomWheel::SetMouseButton(TMouseButton button) {
    FMouseButton = button;
    FSlowMask = {ssCtrl, button == mbLeft ? ssRight : ssLeft};
}

void TCustomWheel::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case CM_CURSORCHANGED: FSavedCursor = Cursor(); break;
    case CM_MOUSEENTER: SetMouseInside(true); break;
    case CM_MOUSELEAVE: SetMouseInside(false); break;
    }
    TCustomSelector::Dispatch(message);
}

// Leaving clears the step that hovering has set, but a pressed wheel keeps its highlight. On
// entering, the highlight is left as it is while a window other than the parent's holds the mouse.
void TCustomWheel::SetMouseInside(bool inside) {
    FMouseInside = inside && Enabled();
    if (!inside) FIncrement = 0;
    if (FFXWhen != FX_OnOver) return;
    if (!inside) {
        Invalidate();
        SetFXTarget(FPressed);
    } else if (const HWND capture = GetCapture(); !capture || (Parent() && capture == Parent()->Handle())) {
        SetFXTarget(FMouseInside);
    }
}

// Dragging

void TCustomWheel::StartDrag() {
    FPressValue = FValue;
    FDrag.Start(FRange, FValue, FFineMode);
}

void TCustomWheel::StartDragWithLinked() {
    StartDrag();
    if (FLinkedWheel) FLinkedWheel->StartDrag();
}

void TCustomWheel::MoveBy(double delta, TShiftState shift) {
    if (delta == 0) return;
    if (FOptions.Has(wwDelayedChange)) {
        // Each move puts the release off again. The value is set last, since that can run handlers
        // that destroy the wheel, and nothing here touches it afterwards.
        StopRepeatTimer(Method<&TCustomWheel::DelayedRelease>(this));
        StartRepeatTimer(DelayedReleaseMs, Method<&TCustomWheel::DelayedRelease>(this));
    }
    SetValueWrapped(FDrag.MoveBy(FRange, delta, shift.HasAny(FSlowMask), FFineMode), true,
                    shift.Has(ssTouch) || FOptions.Has(wwTweakSmoothing));
}

void TCustomWheel::DelayedRelease(TObject*) {
    StopRepeatTimer(Method<&TCustomWheel::DelayedRelease>(this));
    OnRelease(this);
}

/// X is along the wheel's own axis, and Y along the linked wheel's.
TPointD TCustomWheel::ToAxes(double right, double up) const {
    // Dividing by the scale makes the same distance count the same on every display: at 1.5, 30
    // pixels become 20.
    const double scale = Metrics().ScaleFactor();
    return AxesSwapped() ? TPointD{right / scale, up / scale} : TPointD{up / scale, right / scale};
}

void TCustomWheel::MoveWithLinked(TPointD axes, TShiftState shift) {
    // The copy stays valid even if a handler run by the first MoveBy destroys this wheel and its
    // fields.
    const TWeak<TCustomWheel> linked = FLinkedWheel;
    MoveBy(axes.X, shift);
    if (linked) linked->MoveBy(axes.Y, shift);
}

void TCustomWheel::FollowHiddenDrag(TShiftState shift) {
    // The offset grows to the left and upwards, while ToAxes takes right and up, so only X changes
    // its sign.
    const TPoint offset = HiddenDragDelta();
    const bool direct = HiddenDragShift().HasAny({ssTouch, ssPen});
    const double speedUp = direct ? 3 : 1; // Which the offset has in it.
    TPointD axes = ToAxes(-offset.X / speedUp, offset.Y / speedUp);
    // Without a linked wheel the sideways axis moves nothing and is free to set the damping. Its
    // travel is summed with its sign, so coming back to the line restores full speed.
    if (direct && !FLinkedWheel) axes.X *= SidewaysDamping(FDragAccumulator += axes.Y, 0.01);
    // An undamped finger offset of 30 at scale 1 has become 10 above. It goes back to 30 here, or
    // stays 10 with wwFixedMoveSpeed.
    const double speed = FOptions.Has(wwFixedMoveSpeed) ? 1 : speedUp;
    MoveWithLinked({axes.X * speed, axes.Y * speed}, shift);
}

void TCustomWheel::ReleaseIfChanged() {
    // An empty press value is unequal to any number, so it counts as a change.
    if (FOptions.Has(wwNeedRelease) || FPressValue != FValue) OnRelease(this);
}

// Auto-repeat

int TCustomWheel::IncrementAt(int pos) {
    // With no press value, RepeatStep has nothing to stop at on its way.
    FPressValue.reset();
    if (!FOptions.Has(wwIncMode) || AxesSwapped()) return 0;
    const THotZones zones{FPaintBounds.Top, FPaintBounds.Bottom, Metrics().Scale(4), Metrics().ScaleFactor()};
    return zones.IncrementAt(pos, FDragState != TDragState::Idle);
}

int TCustomWheel::GetRepeatInterval(bool first) const {
    return !IsSmallRange() ? 30 : first ? 240 : 60;
}

void TCustomWheel::RepeatStep(int& interval) {
    // RepeatTick keeps the timer going at 0, so a pointer that comes back to a hot zone steps
    // again without a new press.
    if (FIncrement == 0) return;
    int64_t target = FRange.Repeated(FValue, FIncrement, Metrics().TrueScaleFactor(), interval);
    // Stops at the press value instead of leaping over it. Pressed at 50, now at 48 and aiming for
    // 52, the signs are -1 and 1, so the target becomes 50. From 50 itself the product is 0, and
    // the value moves on.
    if (FPressValue && Sign(int64_t{FValue} - *FPressValue) * Sign(target - *FPressValue) < 0) target = *FPressValue;
    const bool smooth = FOptions.Has(wwTweakSmoothing);
    if (!smooth) StopSmoothing();
    SetValueWrapped(target, true, smooth);
}

void TCustomWheel::StartRepeating(bool byButton, TShiftState shift, TPoint screenPos) {
    FFineMode = true;
    FDragState = byButton ? TDragState::ButtonRepeat : TDragState::HotZoneRepeat;
    // A quick second press then arrives as an ordinary one and steps again. Press turns double
    // clicks back on for drags.
    ControlStyle().Exclude(csDoubleClicks);
    if (byButton)
        BeginHiddenDrag(this, screenPos, shift);
    else
        UpdateIncCursor();
    const TWeak<TControl> alive(this);
    int interval = GetRepeatInterval(true);
    RepeatStep(interval);
    // The first step may run handlers that destroy the wheel or end the press, and then no timer
    // may start.
    if (alive && FDragState != TDragState::Idle) StartRepeatTimer(interval, Method<&TCustomWheel::RepeatTick>(this));
}

void TCustomWheel::RepeatTick(TObject*) {
    const TWeak<TControl> alive(this);
    // Each tick begins with the full interval, so the shortening follows the pointer's present
    // depth and does not build up.
    int interval = GetRepeatInterval(false);
    RepeatStep(interval);
    if (alive && FDragState != TDragState::Idle) StartRepeatTimer(interval, Method<&TCustomWheel::RepeatTick>(this));
}

void TCustomWheel::UpdateIncCursor() {
    // Dispatch would take the stepping cursor for the wheel's own when CM_CURSORCHANGED arrives,
    // so the saved one is put back afterwards.
    const TCursor saved = FSavedCursor;
    SetCursor(FIncrement == 0 ? saved : StepCursors[FOrientation][FIncrement > 0]);
    FSavedCursor = saved;
}

// The mouse

bool TCustomWheel::WantsReset(TMouseButton button, TShiftState shift) const {
    // The middle button resets without asking for a default value. Alt and the double tap need
    // one, and are ordinary presses otherwise.
    const bool doubleTap = button == mbLeft && shift.HasAll({ssDouble, ssTouch});
    return button == mbMiddle || ((shift.Has(ssAlt) || doubleTap) && FDefaultValue != NoDefault);
}

void TCustomWheel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (IsTouchMouseMsg(*this, shift)) return;
    const TWeak<TControl> alive(this);
    TCustomSelector::MouseDown(button, shift, x, y);
    if (!alive || FDragState != TDragState::Idle || (button == mbRight && PopupMenu())) return;
    if (WantsReset(button, shift)) {
        ResetToDefault();
        // The state is still Idle, so this skips the end of a press and only completes the
        // inherited MouseDown.
        if (alive) MouseUp(button, shift, x, y);
        if (alive) SetMouseCapture(false);
        return;
    }
    FFineMode = shift.HasAny({ssShift, ssCtrl});
    // FIncrement is what the last hover left, so either Ctrl key jumps from a hot zone, but only
    // the right one from elsewhere.
    const bool jumps = button == mbRight || (shift.Has(ssCtrl) && (FIncrement != 0 || IsKeyDown(VK_RCONTROL)));
    if (!jumps || JumpToPointer(x, y)) Press(button, shift, x, y);
}

bool TCustomWheel::JumpToPointer(int x, int y) {
    const std::optional<TValueJump> jump = ValueAtPoint(x, y);
    if (!jump) return true;
    const TWeak<TControl> alive(this);
    FFineMode = false;
    SetValueEx(jump->Value, true);
    if (alive) MouseMove({}, x, y);
    if (alive) OnRelease(this);
    if (!alive || !jump->DragFollows) return false;
    // The Ctrl key or right button that asked for the jump may still be held and would slow the
    // drag, so the mask stays empty until Unpress. A step of 0 makes Press start a drag.
    FSlowMask = {};
    FIncrement = 0;
    return true;
}

void TCustomWheel::Press(TMouseButton button, TShiftState shift, int x, int y) {
    const TPoint screenPos = ClientToScreen({x, y});
    const bool byButton = button == mbExtra1 || button == mbExtra2;
    if (byButton) {
        // With Shift at scale 1 the size is 33. Repeated reads that as a depth of 32 pixels, which
        // halves the interval.
        const int size = 1 + (shift.Has(ssShift) ? Round(Metrics().ScaleF(32)) : 0);
        FIncrement = button == mbExtra1 ? -size : size;
        FPressValue.reset();
    } else if (shift.Has(ssShift) || (shift.Has(ssTouch) && Touch().TabletOptions().Has(toPressAndHold))) {
        FIncrement = 0;
    }
    if (FIncrement == 0 && !BeginHiddenDrag(this, screenPos, shift)) {
        Unpress(FMouseInside);
        return SetMouseCapture(false);
    }

    if (button != mbLeft) SetQuickCapture(*this);
    RefreshPauseMarks();
    SetPressed(true);
    if (FFXWhen == FX_OnOver) SetFXTarget(true);
    if (FIncrement != 0) return StartRepeating(byButton, shift, screenPos);
    FDragState = TDragState::Mouse;
    FDragAccumulator = 0;
    ControlStyle().Include(csDoubleClicks);
    StartDragWithLinked();
}

void TCustomWheel::RefreshPauseMarks() {
    // This acts only while fine mode is on, so Unpress has to call it before clearing the flag.
    if (FFineMode && GetPauseMarkLevel() > 0) PositionChanged();
}

void TCustomWheel::Unpress(bool keepHighlight) {
    SetPressed(false);
    FDragState = TDragState::Idle;
    RefreshPauseMarks();
    FFineMode = false;
    SetMouseButton(FMouseButton);
    if (FFXWhen == FX_OnOver && !keepHighlight) SetFXTarget(false);
}

void TCustomWheel::MouseMove(TShiftState shift, int x, int y) {
    if (IsTouchMouseMsg(*this, shift)) return;
    const TWeak<TControl> alive(this);
    if (FDragState == TDragState::Mouse) {
        FollowHiddenDrag(shift);
    } else if (FDragState == TDragState::Idle || FDragState == TDragState::HotZoneRepeat) {
        // Hovering sets the step in advance, and Press reads it to choose between stepping and
        // dragging. ButtonRepeat is left out, so that moving the pointer cannot change the step
        // its button set.
        FIncrement = IncrementAt(AxesSwapped() ? x : y);
        UpdateIncCursor();
    }
    if (alive) TCustomSelector::MouseMove(shift, x, y);
}

void TCustomWheel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (IsTouchMouseMsg(*this, shift)) return;
    const TWeak<TControl> alive(this);
    if (FDragState != TDragState::Idle && FDragState != TDragState::Touch) {
        // Must be read before Unpress sets the state to Idle. Stepping fires OnRelease even when
        // the value ends where it began.
        const bool repeated = FDragState != TDragState::Mouse;
        EndHiddenDragOf(*this);
        StopRepeatTimerOf(this);
        FIncrement = 0;
        // The press is over before the owner hears of it, for the owner may well open a dialog.
        Unpress(FMouseInside && !shift.Has(ssTouch));
        ReleaseQuickCapture(*this);
        repeated ? OnRelease(this) : ReleaseIfChanged();
    }
    if (alive) TCustomSelector::MouseUp(button, shift, x, y);
}

bool TCustomWheel::DoMouseWheel(TShiftState shift, int delta, TPoint) {
    if (FDragState != TDragState::Idle || GetCapture()) return true;
    const TWeak<TControl> alive(this);
    // Only the sign of delta counts, not its size. Turning up gives 8 units on a vertical control
    // and -8 on a horizontal one. Ctrl halves that and wins over Shift, which doubles it.
    const int direction = (delta >= 0) == (FOrientation == trVertical) ? 1 : -1, units = direction * UnitsPerNotch;
    if (shift.Has(ssAlt))
        NextPause(direction);
    else
        StepBy(shift.Has(ssCtrl) ? units / 2 : shift.Has(ssShift) ? units * ShiftWheelFactor : units);
    if (alive) OnRelease(this);
    return true;
}

// Fingers

void TCustomWheel::DoTouch() {
    const TWeak<TControl> alive(this);
    TCustomSelector::DoTouch();
    if (!alive || TouchEngine().Count() < 1 || !TouchEngine().GetPoint(0).IsPrimary()) return;
    TTouchPoint& point = TouchEngine().GetPoint(0);
    if (point.IsDown()) {
        if (FDragState != TDragState::Idle) return;
        // A touch brings no shift state along, so Alt is read from the keyboard.
        if (IsKeyDown(VK_MENU) && FDefaultValue != NoDefault) return ResetToDefault();
        point.TakeDown();
        FLastTouch = {point.X, point.Y};
        FDragState = TDragState::Touch;
        SetPressed(true);
        StartDragWithLinked();
        if (FFXWhen == FX_OnOver) SetFXTarget(true);
    } else if (FDragState == TDragState::Touch && point.IsUp()) {
        Unpress(false);
        ReleaseIfChanged();
    } else if (FDragState == TDragState::Touch) {
        FollowTouch(point);
    }
}

void TCustomWheel::FollowTouch(const TTouchPoint& point) {
    constexpr double TouchSpeed = 2;
    const TPointF last = std::exchange(FLastTouch, {point.X, point.Y});
    TPointD axes = ToAxes((point.X - last.X) * TouchSpeed, (last.Y - point.Y) * TouchSpeed);
    // The rate is half that of a hidden drag, so the speed halves at 212 pixels off the line
    // instead of 112.
    if (float dx, dy; !FLinkedWheel && point.GetMoveDelta(dx, dy))
        axes.X *= SidewaysDamping(AxesSwapped() ? dy : dx, 0.005);
    MoveWithLinked(axes, ssTouch);
}

void TCustomWheel::DoGesture(const TGestureEventInfo& info, bool& handled) {
    // A change of 2 in the distance counts as one unit. A full turn of the fingers comes to about
    // 402, and a falling angle raises the value.
    constexpr double PixelsPerDistance = 0.5, PixelsPerRadian = -64;
    const bool zooms = info.GestureID == igiZoom;
    if (!zooms && info.GestureID != igiRotate && info.GestureID != igiTwoFingerTap) return;
    handled = true;
    if (info.GestureID == igiTwoFingerTap) return ResetToDefault();

    const TWeak<TControl> alive(this);
    const double reading = zooms ? info.Distance * PixelsPerDistance : info.Angle * PixelsPerRadian;
    if (info.Flags.Has(gfBegin)) {
        SetPressed(true);
        StartDrag();
        FDragAccumulator = zooms ? reading : 0; // The first angle is the fingers' own, and the rest count from it.
    } else {
        // Each event carries the whole distance or angle, so only the difference moves the value:
        // distances of 200 and then 240 read as 100 and 120, a move of 20.
        MoveBy(reading - std::exchange(FDragAccumulator, reading), {});
    }
    if (!alive || !info.Flags.Has(gfEnd)) return;
    SetPressed(false);
    ReleaseIfChanged();
}

} // namespace kestrin
