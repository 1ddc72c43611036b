/*
 * Turns mouse and key input into a position, and the position into the place of a knob.
 * UpdateTrack goes from value to pixels, DragTo from pixels to value; both work as if the track
 * were vertical, and Oriented and Along swap the axes for a horizontal one. SetPositionEx limits
 * the value, moves the knob and can fire OnChange, while FReleasePending marks an OnRelease still
 * owed to a press or drag. Event handlers may destroy the slider, so code that runs on after one
 * checks a weak pointer first.
 */
#include "controls/sliders/TrackSlider.h"

#include "controls/core/QuickGraphicControl.h"
#include "controls/core/RepeatTimer.h"

namespace kestrin {

/// The part of a track slider that is dragged. It reports its mouse events as the slider's.
class TSliderKnob : public TQuickGraphicControl {
public:
    TSliderKnob(TComponent* owner, TTrackSlider& slider) : TQuickGraphicControl(owner), FSlider(slider) {
        SetNoFlicker(true);
        SetTransparent(true);
        SetCursor(crHandPoint);
    }

    bool IsDragged() const { return FGrab.has_value(); }

    void Paint() override {
        if (!DIB() || !FSlider.BmpList()) return;
        const TDIBmp& strip = FSlider.BmpList()->Glyph();
        // With a StripIndex of 3, an idle knob shows cell 3, a dragged one cell 4 and a disabled
        // one cell 5, dragged or not.
        strip.DrawTo(*DIB(), 0, 0, strip.GetCellRect(FSlider.StripIndex() + (!FSlider.Enabled() ? 2 : IsDragged())));
    }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        const TWeak<TControl> alive(this);
        FSlider.OnMouseDown(&FSlider, button, shift, x, y);
        if (!alive) return;
        // Tested before the left button, so that Alt with a left click resets and starts no drag.
        if (FSlider.WantsReset(button, shift)) {
            FSlider.ResetToDefault();
            if (alive) SetMouseCapture(false);
        } else if (button == mbLeft) {
            ::SetCursor(nullptr);
            FGrab = FSlider.Along({x, y});
            Invalidate();
            FSlider.TakeFocus();
        }
    }

    void MouseMove(TShiftState, int x, int y) override {
        // x and y count from the knob's corner, which moves with it. Held at 4, with the pointer
        // now at 10 and the knob at 50, the knob goes to 56; the pointer then reads 4 again and
        // asks for no further move.
        if (FGrab && MouseCapture()) FSlider.DragTo(FSlider.KnobStart() + FSlider.Along({x, y}) - *FGrab);
    }

    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
        const TWeak<TControl> alive(this);
        FGrab.reset();
        Invalidate();
        if (FSlider.FReleasePending) FSlider.ReleaseTick(this);
        if (alive) FSlider.OnMouseUp(&FSlider, button, shift, x, y);
    }

private:
    TTrackSlider& FSlider;
    std::optional<int> FGrab; ///< Where along it the knob is held.
};

TTrackSlider::TTrackSlider(TComponent* owner) : TQuickCustomControl(owner) {
    SetNoFlicker(true);
    FKnob = Own<TSliderKnob>(this, *this);
    FKnob->SetParent(this);
    UpdateTrack();
}

void TTrackSlider::SetPositionEx(int position, bool notify) {
    position = Clamp(position, FMin, FMax);
    if (position == FPosition) return;
    FPosition = position;
    UpdateTrack();
    if (notify) OnChange(this);
}

// OnRelease fires even when there is no default or the position already equals it.
void TTrackSlider::ResetToDefault() {
    const TWeak<TControl> alive(this);
    if (DefaultPosition != NoDefault) SetPositionEx(DefaultPosition, true);
    if (alive) OnRelease(this);
}

void TTrackSlider::SetOrientation(TTrackBarOrientation orientation) {
    FOrientation = orientation;
    SetBmpList(nullptr);
}

void TTrackSlider::SetBmpList(TDIBmpList* list) {
    FBmpList = list;
    // Has to come before UpdateTrack, which reads the knob's size for its centring and for the
    // track's length.
    if (list) FKnob->SetSize(list->DefaultWidth(), list->DefaultHeight());
    UpdateTrack();
    Invalidate();
}

void TTrackSlider::SetBounds(int left, int top, int width, int height) {
    const TWeak<TControl> alive(this);
    TQuickCustomControl::SetBounds(left, top, width, height);
    if (alive && !IsDestroying()) UpdateTrack();
}

int TTrackSlider::KnobLength() const {
    return Along({FKnob->Width(), FKnob->Height()});
}

int TTrackSlider::KnobStart() const {
    return Along(FKnob->BoundsRect().TopLeft());
}

// Bias is indexed by TTickMark and must keep its order. Across a breadth of 40, the three values
// put the line at 17, 24 and 20.
int TTrackSlider::CentreLine() const {
    constexpr int Bias[] = {-6, 8, 1}; // By the side of the ticks, which the groove makes room for.
    return (Oriented(GetLocalRect(*this)).Width() + Bias[FTickMarks]) >> 1;
}

// Works in 64 bits because FMax - FMin can exceed an int. For 0 to 1000 at position 250, a height
// of 231, a knob 21 long and gaps of 5, the track is 200 long and the knob starts at 5 + 50 = 55.
// A track without room leaves the knob at the gap, and an empty range divides by 1 instead of 0.
void TTrackSlider::UpdateTrack() {
    if (!FKnob) return;
    const int breadth = Oriented(GetLocalRect(*FKnob)).Width();
    const auto travelled =
        MulDivRound64(int64_t{FPosition} - FMin, std::max(TrackLength(), 0), std::max<int64_t>(Span(), 1));
    FKnob->SetBoundsRect(Oriented(
        TRect::Bounds(CentreLine() - (breadth + 1) / 2, SaturateToInt(FSideGap + travelled), breadth, KnobLength())));
}

void TTrackSlider::Paint() {
    TDIB* bitmap = DIB();
    if (!bitmap) return;
    TShadeColors shades;
    shades.Init(Color(), 86);
    bitmap->FillRect(GetLocalRect(*this), ToARGB(shades.Color));
    PaintTicks(*bitmap, shades);
    const TRect groove = Oriented(TRect::Bounds(CentreLine() - 2, TrackStart() - 3, 3, TrackLength() + 6));
    bitmap->FillRect(groove, ToARGB(clBlack));
    if (!groove.IsEmpty()) bitmap->Frame3D(groove, ToARGB(shades.Dark), ToARGB(shades.Light), FullOpacity);
    if (CanGetFocus && Focused())
        bitmap->FrameRect(GetLocalRect(*this), ToARGB(ColorAddLuma(shades.Color, -60)), FullOpacity, 1);
}

void TTrackSlider::PaintTicks(TDIB& bitmap, const TShadeColors& shades) const {
    if (FFrequency <= 0 || TrackLength() <= 0) return;
    // More ticks than pixels would look no different.
    const int inner = int(ClampInt64((Span() - 1) / FFrequency, 0, TrackLength() - 1));
    // For a span of 1000, a frequency of 50 and 3 big ticks, inner is 999 / 50 = 19, count 20 and
    // bigEvery 19 / 4 + 1 = 5, so ticks 0, 5, 10, 15 and 20 are long. The 1 taken from the span
    // keeps the end itself from counting as an inner tick.
    const int count = inner + 1, bigEvery = inner / (Clamp(FBigTicks, 0, inner) + 1) + 1;
    const auto engrave = [&](const TRect& tick) {
        bitmap.FillRect(Oriented(tick).Moved(-1, -1), ToARGB(shades.Dark));
        bitmap.FillRect(Oriented(tick), ToARGB(shades.Light));
    };
    for (int i = 0; i <= count; ++i) {
        const int place = TrackStart() + int(MulDiv64(TrackLength(), i, count)),
                  length = i == count || i % bigEvery == 0 ? 7 : 4;
        if (FTickMarks != tmBottomRight) engrave(TRect::Bounds(CentreLine() - 8 - length, place, length, 1));
        if (FTickMarks != tmTopLeft) engrave(TRect::Bounds(CentreLine() + 8, place, length, 1));
    }
}

void TTrackSlider::Dispatch(TMessage& message) {
    if (message.Msg == WM_GETDLGCODE) {
        message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    }
    const TWeak<TControl> alive(this);
    TQuickCustomControl::Dispatch(message);
    if (!alive || IsDestroying()) return;
    switch (message.Msg) {
    case WM_SIZE: UpdateTrack(); break;
    case WM_ENABLE: FKnob->Invalidate(); break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (CanGetFocus) Invalidate();
        // The exchange clears the flag on either message. If the focus goes while a key is down,
        // its KeyUp goes elsewhere too, so the release is reported here.
        if (std::exchange(FChangedByKeys, false) && message.Msg == WM_KILLFOCUS) OnRelease(this);
        break;
    case WM_CAPTURECHANGED:
        StopRepeatTimerOf(this);
        OnRelease(this);
        break;
    }
}

void TTrackSlider::KeyDown(TKey& key, TShiftState shift) {
    const TWeak<TControl> alive(this);
    TQuickCustomControl::KeyDown(key, shift);
    if (!alive || !CanGetFocus) return;
    // 64 bits keep a step near the limits of int from wrapping; SetPositionEx then applies the
    // range.
    int64_t target = FPosition;
    switch (key) {
    case VK_PRIOR: target -= PageSize; break;
    case VK_NEXT: target += PageSize; break;
    case VK_LEFT:
    case VK_UP: target -= LineSize; break;
    case VK_RIGHT:
    case VK_DOWN: target += LineSize; break;
    case VK_HOME: target = FMin; break;
    case VK_END: target = FMax; break;
    case VK_INSERT: target = (int64_t{FMin} + FMax) / 2; break;
    default: return;
    }
    key = 0;
    FChangedByKeys = true;
    SetPositionEx(SaturateToInt(target), true);
}

void TTrackSlider::KeyUp(TKey& key, TShiftState shift) {
    const TWeak<TControl> alive(this);
    TQuickCustomControl::KeyUp(key, shift);
    if (!alive || key < VK_PRIOR || key > VK_DOWN) return;
    FChangedByKeys = false;
    OnRelease(this);
}

bool TTrackSlider::WantsReset(TMouseButton button, TShiftState shift) const {
    return (button == mbRight && !PopupMenu()) || shift.Has(ssAlt);
}

void TTrackSlider::TakeFocus() {
    if (FocusOnClick && HandleAllocated()) ::SetFocus(Handle());
}

void TTrackSlider::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TControl> alive(this);
    TQuickCustomControl::MouseDown(button, shift, x, y);
    if (!alive) return;
    if (WantsReset(button, shift)) return ResetToDefault();
    if (button != mbLeft) return;
    if (UpdateFreq >= RepeatFreq) FReleasePending = true;
    FPointer = {x, y};
    // Started before the first page, whose OnChange may destroy the slider. Later ticks read
    // FPointer, which MouseMove keeps current.
    StartRepeatTimer(RepeatFreq, Method<&TTrackSlider::PageTowardsPointer>(this));
    PageTowardsPointer(this);
    if (alive) TakeFocus();
}

void TTrackSlider::MouseMove(TShiftState shift, int x, int y) {
    FPointer = {x, y};
    TQuickCustomControl::MouseMove(shift, x, y);
}

void TTrackSlider::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TControl> alive(this);
    if (FReleasePending) ReleaseTick(this);
    if (alive) TQuickCustomControl::MouseUp(button, shift, x, y);
}

// With 200 pixels for 1000 values, a page of 100 is 20 pixels: a target 95 away moves the position
// by 100, one 15 away is reached exactly through DragTo. That last jump keeps the knob from
// swinging around the pointer.
void TTrackSlider::PageTowardsPointer(TObject*) {
    const int64_t page = MulDivRound64(TrackLength(), PageSize, std::max<int64_t>(Span(), 1));
    const int target = Along(FPointer) - KnobLength() / 2, distance = target - KnobStart();
    if (std::abs(distance) > page)
        SetPositionEx(SaturateToInt(FPosition + int64_t{Sign(distance)} * PageSize), true);
    else
        DragTo(target);
}

void TTrackSlider::DragTo(int place) {
    if (TrackLength() <= 0) return;
    // Each move restarts the timer, so ReleaseTick comes only after a rest of UpdateFreq. Paging
    // gets here with no knob held and so keeps its own timer.
    if (UpdateFreq > 0 && FKnob->IsDragged()) {
        StopAnyRepeatTimer();
        StartRepeatTimer(UpdateFreq, Method<&TTrackSlider::ReleaseTick>(this));
        FReleasePending = true;
    }
    // The inverse of UpdateTrack: a start of 55 on a track of 200 gives 50 * 1000 / 200 = 250.
    // Places off the track are limited by SetPositionEx.
    SetPositionEx(SaturateToInt(FMin + MulDivRound64(place - FSideGap, Span(), TrackLength())), true);
}

void TTrackSlider::ReleaseTick(TObject*) {
    // Timer and flag are settled before the event, whose handler may destroy the slider.
    StopRepeatTimerOf(this);
    FReleasePending = false;
    OnRelease(this);
}

} // namespace kestrin
