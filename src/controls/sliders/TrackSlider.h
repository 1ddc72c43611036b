#pragma once

#include "controls/core/Orientation.h"
#include "controls/core/QuickCustomControl.h"
#include "graphics/bitmap/DIBmp.h"

namespace kestrin {

enum TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };

class TSliderKnob;

/// A classic track bar with ticks, a groove and a knob from a glyph strip. It has a window and takes the keyboard.
/// Its position grows downwards, or to the right.
class TTrackSlider : public TQuickCustomControl {
public:
    static constexpr int NoDefault = MaxInt;

    /// The user has changed the position, and has finished doing so.
    TNotifyEvent OnChange;
    TNotifyEvent OnRelease;

    int DefaultPosition = NoDefault; ///< Which a right click or Alt restores.
    int LineSize = 10;
    int PageSize = 100;
    int UpdateFreq = 0;  ///< Above 0, `OnRelease` also fires whenever a drag rests that many milliseconds.
    int RepeatFreq = 60; ///< The milliseconds between pages while the track is pressed.
    bool FocusOnClick = true;
    bool CanGetFocus = true; ///< Off, it ignores keys and shows no focus frame.

    explicit TTrackSlider(TComponent* owner);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetMin(int value) { Relayout(FMin, value); }
    void SetMax(int value) { Relayout(FMax, value); }
    int Position() const { return FPosition; }
    /// Fires nothing.
    void SetPosition(int position) { SetPositionEx(position, false); }
    void SetPositionEx(int position, bool notify);
    /// Neither limits the position nor moves the knob.
    void SetPosition_NoUpdate(int position) { FPosition = position; }
    void ResetToDefault();

    TTrackBarOrientation Orientation() const { return FOrientation; }
    /// Drops the glyph strip: set that afterwards.
    void SetOrientation(TTrackBarOrientation orientation);
    /// Not owned. From `StripIndex` on, its cells show the knob idle, dragged and disabled.
    TDIBmpList* BmpList() const { return FBmpList; }
    void SetBmpList(TDIBmpList* list);
    int StripIndex() const { return FStripIndex; }
    void SetStripIndex(int index) { Relayout(FStripIndex, index); }
    /// The distance between ticks, in values.
    int Frequency() const { return FFrequency; }
    void SetFrequency(int frequency) { Relayout(FFrequency, frequency); }
    /// The long ticks between the two ends.
    int nBigTicks() const { return FBigTicks; }
    void SetnBigTicks(int count) { Relayout(FBigTicks, count); }
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark marks) { Relayout(FTickMarks, marks); }
    /// The pixels that the knob leaves free at each end.
    int SideGap() const { return FSideGap; }
    void SetSideGap(int gap) { Relayout(FSideGap, gap); }

    void Paint() override;
    void Dispatch(TMessage& message) override;
    void SetBounds(int left, int top, int width, int height) override;
    void KeyDown(TKey& key, TShiftState shift) override;
    void KeyUp(TKey& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    friend class TSliderKnob;

    template <class T>
    void Relayout(T& field, T value) {
        field = value;
        UpdateTrack();
        Invalidate();
    }

    bool IsVertical() const { return FOrientation == trVertical; }
    /// A point's coordinate along the track, and a vertical slider's rectangle as this one has it.
    int Along(TPoint p) const { return IsVertical() ? p.Y : p.X; }
    TRect Oriented(const TRect& r) const { return IsVertical() ? r : r.Transposed(); }
    int64_t Span() const { return int64_t{FMax} - FMin; }
    int KnobLength() const;
    int KnobStart() const;
    int TrackStart() const { return KnobLength() / 2 + FSideGap; }
    int TrackLength() const { return Along({Width(), Height()}) - 2 * FSideGap - KnobLength(); }
    int CentreLine() const;
    void UpdateTrack();

    void PaintTicks(TDIB& bitmap, const TShadeColors& shades) const;
    bool WantsReset(TMouseButton button, TShiftState shift) const;
    void TakeFocus();
    void PageTowardsPointer(TObject*);
    /// Puts the knob's top or left edge there.
    void DragTo(int place);
    void ReleaseTick(TObject*);

    TSliderKnob* FKnob = nullptr;
    TWeak<TDIBmpList> FBmpList;
    TTrackBarOrientation FOrientation = trVertical;
    TTickMark FTickMarks = tmBoth;
    int FMin = 0;
    int FMax = 1000;
    int FPosition = 0;
    int FStripIndex = 0;
    int FFrequency = 50;
    int FBigTicks = 3;
    int FSideGap = 5;
    TPoint FPointer;
    bool FChangedByKeys = false;
    bool FReleasePending = false;
};

} // namespace kestrin
