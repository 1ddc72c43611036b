#pragma once

#include "controls/knobs/BaseVectorWheel.h"
#include "controls/sliders/SliderStyle.h"

namespace kestrin {

enum TSliderColorIndex { scFill, scFillPressed, scHandle, scHandlePressed };

/// The linear fader, vertical at first. Its value grows upwards, or to the right.
///
///     slider->SetOrientation(trHorizontal);
///     slider->SetStyle({.RailStyle = VSR_Gauge, .HandleStyle = VSH_ChromeKnob, .HandleSize = 15});
class TVectorSlider : public TBaseVectorWheel {
public:
    /// These two are asked at each painting.
    TOnAdjustParams_VectorSlider OnAdjustParams;
    TOnAdjustFilling OnAdjustFilling;

    explicit TVectorSlider(TComponent* owner);

    void SetOrientation(TTrackBarOrientation orientation);
    const TSliderStyle& Style() const { return FStyle; }
    /// A new handle size is made odd or even like the thin line, which then lies in its exact middle.
    void SetStyle(TSliderStyle style);
    void SetHandleSize(int size);
    void SetHandleStyle(TVectorSliderHandleStyle style);
    void SetPointerStyle(TVectorSliderPointerStyle style);
    void SetRulerStyle(TVectorSliderRulerStyle style);
    TColor FillColor() const { return FStyle.FillColor; }
    void SetColorByIndex(TSliderColorIndex index, TColor color);

    const TSliderGeometry& Geometry() const { return FGeometry; }
    int GetTravelPixels() const { return Round(-FGeometry.TravelLength); }
    /// Where the handle shows, with its shadow.
    TRect GetHandleRect() const;
    /// Resizes the slider so that `step`, a share of the travel, is `pixels` long; when that is not positive it becomes
    /// the nearest whole length. An `align` of 0 keeps the left or top edge, -0.5 the centre.
    void FitTravelToSteps(double step, int& pixels, float align);
    /// Sets the speed of drags; at a factor of 1 the handle keeps up with the pointer.
    void SyncMoveSpeed(float factor);
    /// With a positive level, paints the handle as it looks now once and for all; with 0, forgets that picture.
    void CacheHandleBitmap(int level);

    int GetPauseMarkLevel() const override { return PauseMarkLevel(FStyle.HasPauseMarks()); }
    void RandomizeStyle() override;
    void UpdateGeometry() override { CalcGeometry(); }
    TRect GetRect_Outside() const override { return FGeometry.OutsideRect; }
    void Paint() override;
    void ChangeScale(int m, int d) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Dispatch(TMessage& message) override;

protected:
    std::optional<TValueJump> ValueAtPoint(int x, int y) const override;
    int IncrementAt(int pos) override;
    void RepeatStep(int& interval) override;
    void SetSmoothPos(double position) override;
    void RulerChanged() override;

private:
    void CalcGeometry();
    TSliderScene Scene();
    bool IsHorizontal() const { return FOrientation == trHorizontal; }
    /// Between a horizontal slider's x and the frame's y, either way.
    int Mirrored(int pos) const { return Width() - pos - 1; }
    int WithLineParity(int size) const { return (size & ~1) | (Metrics().ThinLineWidth() & 1); }
    /// The value's place in the frame, and the value at a place.
    int PlaceOfValue() const { return Round(FGeometry.PlaceOf((double(FValue) - FMin) * FRangeScale)); }
    int ValueAt(int place) const;
    void ReturnCursorToHandle(int x, int y);

    TSliderStyle FStyle;
    TSliderGeometry FGeometry;
    TOwned<TDIB> FHandleCache;
};

} // namespace kestrin
