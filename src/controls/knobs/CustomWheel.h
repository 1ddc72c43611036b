#pragma once

#include "controls/core/CustomSelector.h"
#include "controls/core/HighlightOptions.h"
#include "controls/knobs/WheelOptions.h"
#include "controls/knobs/WheelRange.h"

namespace kestrin {

struct TTouchPoint;

/// What a right click means at a point.
struct TValueJump {
    int Value;
    bool DragFollows;
};

/// The base of knobs and sliders: it turns mouse, wheel, touch and gestures into a value, and paints nothing.
///
/// A drag is relative and hides the cursor. Ctrl or the other button slows it down; Shift or Ctrl at the press makes it
/// ignore the pauses. The middle button or Alt resets the value, and the right button jumps to the pointer.
class TCustomWheel : public TCustomSelector {
public:
    explicit TCustomWheel(TComponent* owner);

    TWheelOptions Options() const { return FOptions; }
    void SetOptions(TWheelOptions options);
    /// Sixteenths of a step for each pixel of drag at 96 PPI.
    int MoveSpeed() const { return FRange.MoveSpeed; }
    void SetMoveSpeed(int speed) { FRange.MoveSpeed = std::max(speed, 0); }
    /// So that dragging by `pixels` covers the range `factor` times.
    void SetMoveSpeedForTravel(float pixels, float factor);
    int SlowMotionDiv() const { return FRange.SlowMotionDiv; }
    void SetSlowMotionDiv(int divisor) { FRange.SlowMotionDiv = Clamp(divisor, 1, 256); }
    /// The other of the two main buttons slows a drag down.
    TMouseButton MouseButton() const { return FMouseButton; }
    void SetMouseButton(TMouseButton button);
    /// A second wheel, which the other axis of a drag moves.
    TCustomWheel* LinkedWheel() const { return FLinkedWheel; }
    void SetLinkedWheel(TCustomWheel* wheel) { FLinkedWheel = wheel; }
    /// How far beyond its bounds the control takes the mouse.
    int HotSideX() const { return FHotSide.X; }
    int HotSideY() const { return FHotSide.Y; }
    void SetHotSideX(int margin);
    void SetHotSideY(int margin);
    TTrackBarOrientation Orientation() const { return FOrientation; }

    /// The values at which a drag sticks and the wheel stops, in ascending order.
    const std::vector<int>& Pauses() const { return FRange.Pauses; }
    virtual void SetPauses(std::vector<int> values);
    bool IsOnPause() const;
    /// 0 when there are no pause marks, 1 while a fine drag hides them, else 2.
    virtual int GetPauseMarkLevel() const { return 0; }

    // Changes as the user makes them: these notify.

    /// Goes to the next pause up or down, or to the end.
    void NextPause(int direction);
    /// By as much as that many pixels of drag.
    virtual void StepBy(int units);
    /// Wraps an endless range. Unless it is to be `smooth`, the display jumps.
    void SetValueWrapped(int64_t value, bool notify, bool smooth);

    /// The value's place from 0 to 1, and the place shown, which may trail it.
    double GetPosition() const { return Range().PositionOf(FValue); }
    double SmoothPos() const { return FSmoothPos; }
    void StopSmoothing();
    int64_t GetRangeTop() const { return FMin + Range().Span(); }
    bool IsSmallRange() const { return int64_t{FMax} - FMin <= 32; }
    bool Pressed() const { return FPressed; }

    TFXWhen FXWhen() const { return FFXWhen; }
    void SetFXWhen(TFXWhen when) { FFXWhen = when; }
    TFXBlink FXBlink() const { return FFXBlink; }
    void SetFXBlink(TFXBlink blink) { FFXBlink = blink; }
    bool FXAllowed() const { return !FOptions.Has(wwShowDisabled); }
    /// The highlight, from 0 to 1.
    float FXLevel() const { return FFXLevel; }
    /// Fades the highlight in or out.
    void SetFXTarget(bool on);

    void SetMinMax(TRangeEnd end, int value) override;
    void SetValueEx(int value, bool notify) override;
    void SetDefaultValue(int value) override;
    void UpdatePaintBounds() override;
    void ChangeScale(int m, int d) override;
    void Loaded() override;
    void Dispatch(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) override;
    void DoTouch() override;
    void DoGesture(const TGestureEventInfo& info, bool& handled) override;

protected:
    enum class TDragState { Idle, Mouse, Touch, HotZoneRepeat, ButtonRepeat };

    void BeforeDestruction() override;

    virtual void StartDrag();
    /// `delta` is in pixels at 96 PPI.
    virtual void MoveBy(double delta, TShiftState shift);
    virtual void SetPressed(bool pressed);
    virtual std::optional<TValueJump> ValueAtPoint(int, int) const { return std::nullopt; }

    /// How a press at that coordinate along the axis would step the value; 0 for a drag.
    virtual int IncrementAt(int pos);
    virtual int GetRepeatInterval(bool first) const;
    /// One step of auto-repeat, which may ask for the next to come sooner.
    virtual void RepeatStep(int& interval);

    virtual void SetSmoothPos(double position);
    /// What is shown has changed.
    virtual void PositionChanged() { Invalidate(); }

    const TWheelRange& Range() const { return FRange; }
    bool AxesSwapped() const { return (FOrientation == trHorizontal) != FOptions.Has(wwFlipOrientation); }

    TTrackBarOrientation FOrientation = trVertical;
    TDragState FDragState = TDragState::Idle;
    int FIncrement = 0;
    std::optional<int> FPressValue; ///< Where a drag began, or where auto-repeat is to stop.
    double FSmoothPos = 0;
    bool FFineMode = false;

private:
    bool WantsReset(TMouseButton button, TShiftState shift) const;
    /// Answers whether the press goes on as a drag.
    bool JumpToPointer(int x, int y);
    void Press(TMouseButton button, TShiftState shift, int x, int y);
    void StartRepeating(bool byButton, TShiftState shift, TPoint screenPos);
    void RepeatTick(TObject*);
    void DelayedRelease(TObject*);
    void Unpress(bool keepHighlight);
    void ReleaseIfChanged();
    void StartDragWithLinked();
    /// Right and up are positive.
    TPointD ToAxes(double right, double up) const;
    void MoveWithLinked(TPointD axes, TShiftState shift);
    void FollowHiddenDrag(TShiftState shift);
    void FollowTouch(const TTouchPoint& point);
    void UpdateIncCursor();
    void SetMouseInside(bool inside);
    void RefreshPauseMarks();

    void UpdateSmoothing();
    void SmoothTick();
    void FXTick();

    TWheelOptions FOptions = wwAutoSize;
    TWheelRange FRange;
    TWheelDrag FDrag;
    TWeak<TCustomWheel> FLinkedWheel;
    TPoint FHotSide;
    TMouseButton FMouseButton = mbLeft;
    TShiftState FSlowMask = {ssCtrl, ssRight};
    TCursor FSavedCursor = crDefault;
    double FDragAccumulator = 0; ///< A pen's way sideways, or a gesture's last distance or angle.
    TPointF FLastTouch;
    bool FPressed = false;
    bool FMouseInside = false;

    TFXWhen FFXWhen = FX_OnPress;
    TFXBlink FFXBlink = FX_NoBlink;
    float FFXLevel = 0;
    bool FFXRising = false;
};

} // namespace kestrin
