/*
 * Runs a linear fader from one computed layout, FGeometry, which painting, hit testing and the
 * handle's rectangle share. It depends on the style, the base's scene and the orientation, so
 * changes that affect it have to go through CalcGeometry. The layout describes an upright frame in
 * which the value grows as y falls; Mirrored turns a horizontal slider's x into that y and back. A
 * press is turned into a value by ValueAtPoint or into a step by IncrementAt, and a moved handle
 * repaints by way of SetSmoothPos.
 */
#include "controls/sliders/VectorSlider.h"

#include "controls/core/ControlRoutines.h"
#include "controls/core/HiddenDrag.h"
#include "controls/knobs/StyleDice.h"
#include "forms/controls/ControlTools.h"

namespace kestrin {

TVectorSlider::TVectorSlider(TComponent* owner) : TBaseVectorWheel(owner) {
    FVectorOptions = {vwSnapRuler, vwSnapHandle, vwFillRail};
    SetFXWhen(FX_OnDemand);
    CalcGeometry();
}

void TVectorSlider::SetOrientation(TTrackBarOrientation orientation) {
    FOrientation = orientation;
    SetStyle(FStyle);
}

void TVectorSlider::SetStyle(TSliderStyle style) {
    if (style.HandleSize != FStyle.HandleSize) style.HandleSize = WithLineParity(style.HandleSize);
    FStyle = style;
    CalcGeometry();
    Invalidate();
}

void TVectorSlider::SetHandleSize(int size) {
    // The parity is applied here because SetStyle, handed FStyle itself, sees no change of size.
    FStyle.HandleSize = WithLineParity(size);
    SetStyle(FStyle);
}

void TVectorSlider::SetHandleStyle(TVectorSliderHandleStyle style) {
    FStyle.HandleStyle = style;
    SetStyle(FStyle);
}

void TVectorSlider::SetPointerStyle(TVectorSliderPointerStyle style) {
    FStyle.PointerStyle = style;
    Invalidate();
}

void TVectorSlider::SetRulerStyle(TVectorSliderRulerStyle style) {
    FStyle.RulerStyle = style;
    Invalidate();
}

void TVectorSlider::SetColorByIndex(TSliderColorIndex index, TColor color) {
    // Indexed by TSliderColorIndex, so both have to keep the same order.
    constexpr TColor TSliderStyle::*Colors[] = {&TSliderStyle::FillColor, &TSliderStyle::FillPressedColor,
                                                &TSliderStyle::HandleColor, &TSliderStyle::HandlePressedColor};
    FStyle.*Colors[index] = color;
    Invalidate();
}

void TVectorSlider::CalcGeometry() {
    const TSliderGeometry geometry(FStyle, WheelScene(), FOrientation);
    // GetRect_Outside answers from FGeometry, so a changed outside rectangle is assigned within
    // ChangeOutside, which can ask for it before and after.
    if (geometry.OutsideRect == FGeometry.OutsideRect)
        FGeometry = geometry;
    else
        ChangeOutside([&] { FGeometry = geometry; });
}

void TVectorSlider::Dispatch(TMessage& message) {
    if (message.Msg == WM_WINDOWPOSCHANGED) CalcGeometry();
    TBaseVectorWheel::Dispatch(message);
}

TSliderScene TVectorSlider::Scene() {
    return {WheelScene(), FGeometry, FHandleCache.get(), this, OnAdjustParams, OnAdjustFilling};
}

void TVectorSlider::Paint() {
    if (DIB()) PaintSlider(*DIB(), FStyle, Scene());
}

void TVectorSlider::CacheHandleBitmap(int level) {
    // Dropped first, so that Scene passes on no old picture while the new one is rendered. The
    // style setters here don't renew it, so a change of style needs another call. vwSnapHandle
    // stays on even after a call with 0.
    FHandleCache.reset();
    if (level <= 0) return;
    FVectorOptions.Include(vwSnapHandle);
    FHandleCache = RenderSliderHandle(FStyle, Scene());
}

TRect TVectorSlider::GetHandleRect() const {
    const TRectF r = FGeometry.ToControl(FGeometry.HandleRectAt(FSmoothPos, FVectorOptions.Has(vwSnapHandle)));
    // Rounds outwards to include pixels that are covered only in part. The shadow is added after
    // ToControl, so it falls downwards in either orientation: 10.3 to 24.6 with a shadow of 2
    // gives 10 to 27.
    return {RoundDown(r.Left), RoundDown(r.Top), RoundUp(r.Right), RoundUp(r.Bottom + FGeometry.Shadow)};
}

void TVectorSlider::SetSmoothPos(double position) {
    if (!Options().Has(wwInvalidateHandle)) return TBaseVectorWheel::SetSmoothPos(position);
    // Has to be read before FSmoothPos changes, since the place the handle leaves needs painting
    // as much as the one it reaches. If both are equal, nothing is painted.
    const TRect before = GetHandleRect();
    FSmoothPos = position;
    if (const TRect after = GetHandleRect(); after != before) InvalidateRect(before.United(after));
}

void TVectorSlider::FitTravelToSteps(double step, int& pixels, float align) {
    CalcGeometry();
    if (!(step > 0)) return;
    const int travel = GetTravelPixels();
    if (pixels <= 0) pixels = Round(step * travel);
    // Round(1 / step) is the number of steps in the travel. For a step of 0.1 and a travel of 204,
    // pixels becomes 20 and wanted 200, so growth is -4; an align of -0.5 then moves the near edge
    // by 2 and keeps the centre.
    const int wanted = SaturateToInt(int64_t{pixels} * Round(1 / step));
    if (wanted <= 0) return;
    const int growth = wanted - travel, offset = Round(float(growth) * align);
    if (IsHorizontal())
        SetBoundsKeepAnchors(*this, Left() + offset, Top(), Width() + growth, Height());
    else
        SetBoundsKeepAnchors(*this, Left(), Top() + offset, Width(), Height() + growth);
}

void TVectorSlider::SyncMoveSpeed(float factor) {
    UpdateGeometry();
    // TravelLength runs upwards and is negative, hence the sign.
    SetMoveSpeedForTravel(-FGeometry.TravelLength, factor);
}

void TVectorSlider::RulerChanged() {
    TBaseVectorWheel::RulerChanged();
    int pixels = 0;
    // The second mark's position serves as the step, and pixels of 0 lets the call choose the
    // nearest whole length.
    if (Options().Has(wwAutoSize) && !IsLoading() && Ruler().size() > 1)
        FitTravelToSteps(Ruler()[1].Pos, pixels, -0.5f);
}

void TVectorSlider::ChangeScale(int m, int d) {
    if (m == d || d == 0) return TBaseVectorWheel::ChangeScale(m, d);
    const auto scaled = [&](int size) { return Round(double(size) * m / d); };
    // Rounding could turn an odd size even and shift what is centred on it, so the old parity is
    // put back: a rail of 5 scaled by 1.5 gives 8 and then 9. The breadth is noted before the base
    // scales it and corrected last, after RulerChanged may have altered the length.
    const auto withParity = [](int size, int like) { return (size & ~1) | (like & 1); };
    FStyle.HandleSize = WithLineParity(scaled(FStyle.HandleSize & ~1));
    for (int* size : {&FStyle.RailSize, &FStyle.RailPressedSize}) *size = withParity(scaled(*size), *size);
    const int across = IsHorizontal() ? Height() : Width();
    TBaseVectorWheel::ChangeScale(m, d);
    CalcGeometry();
    RulerChanged();
    SetBoundsKeepAnchors(*this, Left(), Top(), IsHorizontal() ? Width() : withParity(Width(), across),
                         IsHorizontal() ? withParity(Height(), across) : Height());
}

int TVectorSlider::ValueAt(int place) const {
    return SaturateToInt(FMin + Round64(FGeometry.PositionAt(place) * (double(FMax) - FMin)));
}

std::optional<TValueJump> TVectorSlider::ValueAtPoint(int x, int y) const {
    return TValueJump{ValueAt(IsHorizontal() ? Mirrored(x) : y), true};
}

int TVectorSlider::IncrementAt(int pos) {
    const int inHotZone = TBaseVectorWheel::IncrementAt(pos);
    if (!Options().Has(wwSliderIncMode)) return inHotZone;
    if (AxesSwapped()) pos = Mirrored(pos);

    // The handle is a little larger to grab than it looks, and once the steps run it is just its middle line.
    const auto place = float(PlaceOfValue()), slack = 0.2f * FGeometry.HandleRect.Height();
    float top = place + FGeometry.HandleRect.Top - slack, bottom = place + FGeometry.HandleRect.Bottom + slack;
    // For a handle from -10 to 10 around place 100, the zone that keeps the base's result is 86 to
    // 114 when idle. In any other state it shrinks to the single row at 100, and FPressValue
    // follows the pointer.
    if (FDragState != TDragState::Idle) {
        FPressValue = ValueAt(pos);
        top = place;
        bottom = place + 1;
    }
    // Above the zone the increment is 1, plus 1 for each pixel past the rail's end, so 6 pixels
    // beyond it give 7. Below, the same holds with a minus sign.
    if (float(pos) < top) return 1 + std::max(0, Round(FGeometry.RailRect.Top) - pos);
    if (float(pos) >= bottom) return -1 - std::max(0, pos - Round(FGeometry.RailRect.Bottom));
    return inHotZone;
}

void TVectorSlider::RepeatStep(int& interval) {
    const TWeak<TControl> alive(this);
    TBaseVectorWheel::RepeatStep(interval);
    if (alive) ResendMouseMove(*this); // The handle may have reached the pointer.
}

void TVectorSlider::ReturnCursorToHandle(int x, int y) {
    TPoint handle = ClientToScreen(IsHorizontal() ? TPoint{Mirrored(PlaceOfValue()), y} : TPoint{x, PlaceOfValue()});
    ControlLogicalToPhysical(this, handle);
    const TPoint start = HiddenDragStart();
    // Only the coordinate along the travel is replaced; across it the cursor keeps the place where
    // the drag began.
    SetHiddenDragStart(IsHorizontal() ? TPoint{handle.X, start.Y} : TPoint{start.X, handle.Y});
}

void TVectorSlider::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (IsTouchMouseMsg(*this, shift)) return;
    // Done before the base handles the button, while the hidden drag still runs and its start can
    // be moved.
    if (FDragState == TDragState::Mouse && IsHiddenDragRunning() && !Options().Has(wwNoMouseRelocation))
        ReturnCursorToHandle(x, y);
    TBaseVectorWheel::MouseUp(button, shift, x, y);
}

void TVectorSlider::RandomizeStyle() {
    TStyleDice dice;
    TSliderStyle style = FStyle;
    style.PauseStepStyle = dice.Member(VSPS_InRuler, VSPS_HorseShoe);
    style.RulerStyle = dice.Member(VSRU_Transparent, VSRU_InterFill);
    style.RailStyle = dice.Member(VSR_Line, VSR_GaugeDarkCenterAlt);
    style.HandleStyle = dice.Member(VSH_Classic, VSH_PointUp);
    style.PointerStyle = dice.Member(VSP_None, VSP_ColorDots);
    style.HandlePinch = dice.Between(0, 0.2f);
    style.HandleMiddle = dice.Between(0.6f, 1);
    style.HandleCornerSize = dice.Between(0, 0.25f);
    style.HandleCornerAspect = std::exp2(dice.Between(-2, 2));
    style.HandleBorder = dice.Between(0, 0.1f);
    style.RailSize = dice.Below(Width() / 4);
    // Differs from the idle rail by one pixel at most, and is kept from going below zero.
    style.RailPressedSize = std::max(0, style.RailSize + dice.Below(3) - 1);

    const auto width = float(Width()), length = float(IsHorizontal() ? ClientHeight() : ClientWidth());
    if (style.HandleStyle == VSH_Flat) {
        style.HandleSize = std::max(Width() / 2, Round(length * dice.Between(0.25f, 0.5f)));
        style.HandleSizeAspect = dice.Between(1, 2);
    } else {
        style.HandleSizeAspect = dice.Between(1 / 3.0f, 1);
        const float size = std::max(length * dice.Between(0.25f, 0.75f), width / (style.HandleSizeAspect * 2.5f));
        style.HandleSize = Round(std::min(size, width * 0.9f));
    }
    style.RulerPan = dice.Coin() ? dice.Between(-1, 1) : 0;
    style.FillColor = dice.BrightColor();
    style.FillPressedColor = ColorAddValue(style.FillColor, 64);
    if (style.HandleStyle == VSH_SimpleEqKnob) style.ShadowSize = 0;
    FVectorOptions.Set(vwFillRail, dice.Coin());
    // The dice changed a copy, so handle parity, layout and repaint are settled in one go here.
    SetStyle(style);

    const int big = 1 + dice.Below(8);
    BuildRuler(big, style.RulerStyle >= VSRU_InterFillIn ? 1 : 32 / big, dice.RulerShape());
}

} // namespace kestrin
