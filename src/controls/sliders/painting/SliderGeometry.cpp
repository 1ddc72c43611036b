/*
 * Works out where a slider's rail, handle, ruler area and fill lie. The constructor measures the
 * handle about a zero origin, then the travel and the rail; Pan shifts the rail sideways, and only
 * then can MeasureOutside use its final place. Later calls only read the result: PlaceOf turns a
 * position into a place, HandleRectAt and FillSpan build on it, and PositionAt goes back. Travel
 * runs from a high coordinate to a low one, so `TravelLength` is negative, or zero when there is
 * no room.
 */
#include "controls/sliders/SliderStyle.h"

namespace kestrin {
namespace {

int HandleWidth(const TSliderStyle& style, int across) {
    // Depends on the order of the enumeration: styles from `VSH_SoftBumpKnob` on are square and
    // ignore the aspect.
    const bool square = style.HandleStyle == VSH_None || style.HandleStyle >= VSH_SoftBumpKnob;
    // Odd or even like the slider, so that the handle lies centred on whole pixels.
    return square ? style.HandleSize : (Round(float(style.HandleSize) * style.HandleSizeAspect) & ~1) | (across & 1);
}

int PauseMarkRoom(TVectorSliderPauseStepStyle style, const TDispMetrics& metrics) {
    switch (style) {
    case VSPS_Dot: return metrics.Scale(3) + metrics.Scale(1);
    case VSPS_Bar: return 2 * metrics.Scale(1);
    case VSPS_Ruler: return metrics.Scale(2) + metrics.Scale(1);
    default: return metrics.Scale(3);
    }
}

} // namespace

TSliderGeometry::TSliderGeometry(const TSliderStyle& style, const TWheelScene& scene, TTrackBarOrientation orientation)
    : Horizontal(orientation == trHorizontal), Across(float(Horizontal ? scene.Height : scene.Width)),
      Along(float(Horizontal ? scene.Width : scene.Height)), RulerAreaRight(Across) {
    const auto width = float(HandleWidth(style, int(Across))), length = float(style.HandleSize);
    // Integer division puts the middle thin line on the place itself: size 30 with a line of 1
    // gives a top of -14.
    const auto top = float(-((style.HandleSize - (scene.Metrics.ThinLineWidth() & 1)) / 2));
    HandleRect = TRectF::Bounds(-width / 2, top, width, length);
    Shadow = float(Round(std::max(width, length) * style.ShadowSize));

    const auto margin = float(style.RailStyle == VSR_Carved ? Round(Across * 0.15f) : 0);
    const float start = margin - top, left = (Across - float(style.RailSize)) / 2;
    // With a length of 200, that handle and no margin, the start is 14, the origin 184 and the
    // travel -170, so the handle just touches both ends. The lower limit stops the travel from
    // reversing on a short slider.
    TravelOrigin = std::max(Along - HandleRect.Bottom - margin, start);
    TravelLength = start - TravelOrigin;
    RailRect = {left, start, left + float(style.RailSize), TravelOrigin + 1};
    Pan(style, scene);
    MeasureOutside(style, scene);
}

void TSliderGeometry::Pan(const TSliderStyle& style, const TWheelScene& scene) {
    const auto pad = float(style.RailStyle == VSR_Carved ? scene.Metrics.Scale(3) : 0);
    const float free =
        Across - float(style.RailSize) - 2 * style.RailOutline - 6 * scene.Metrics.LineWidthF() - 2 * pad;
    const float shift = Clamp(style.RulerPan, -1, 1) * free / 2;
    if (style.RulerPan < 0)
        RulerAreaLeft = style.RulerPan <= -1 ? Across : float(-std::min(Round(shift), 0));
    else
        RulerAreaRight = style.RulerPan >= 1 ? 0 : Across - float(std::max(Round(shift), 0));

    // The rail may move only as far as the handle stays inside. With 40 across and a handle 24
    // wide the slack is 8, so a shift of -14 moves it by -8.
    const float slack = std::max(Across / 2 - HandleRect.Right - pad, 0.0f);
    if (!scene.VectorOptions.Has(vwAltRulerPan))
        RailRect = RailRect.Moved(float(Round(Clamp(shift, -slack, slack))), 0);
}

void TSliderGeometry::MeasureOutside(const TSliderStyle& style, const TWheelScene& scene) {
    TRect& rect = OutsideRect;
    rect = {0, 0, scene.Width, scene.Height};
    rect.Bottom =
        std::max(rect.Bottom, RoundUp((Horizontal ? RailRect.Center().X + HandleRect.Right : Along) + Shadow));
    if (!style.HasPauseMarks() || scene.Pauses.empty()) return;
    const int room = PauseMarkRoom(style.PauseStepStyle, scene.Metrics);
    int& nearSide = Horizontal ? rect.Top : rect.Left;
    int& farSide = Horizontal ? rect.Bottom : rect.Right;
    // A centred ruler has marks on both sides, so a pan of 0 takes both branches.
    if (style.RulerPan >= 0) nearSide = -room;
    if (style.RulerPan <= 0) farSide = std::max(farSide, int(Across) + room);
}

float TSliderGeometry::PlaceOf(double position, bool snap) const {
    const double place = TravelOrigin + position * TravelLength;
    return float(snap ? Round(place) : place);
}

double TSliderGeometry::PositionAt(int place) const {
    // Zero travel would divide by zero, so it gives position 0. With the numbers above, place 99
    // gives -85 / -170 = 0.5.
    return TravelLength < 0 ? Clamp((double(place) - TravelOrigin) / TravelLength, 0, 1) : 0;
}

TRectF TSliderGeometry::HandleRectAt(double position, bool snap) const {
    return HandleRect.Moved(RailRect.Center().X, PlaceOf(position, snap));
}

TFillSpan TSliderGeometry::FillSpan(double position, TWheelOptions options, bool snap) const {
    const float anchor = PlaceOf(options.Has(wwCentered) ? 0.5 : options.Has(wwRight) ? 1 : 0, snap);
    const float place = PlaceOf(position, snap);
    // The extra pixel includes the last place itself, so even an empty fill is one pixel long.
    return {std::min(anchor, place), std::max(anchor, place) + 1};
}

} // namespace kestrin
