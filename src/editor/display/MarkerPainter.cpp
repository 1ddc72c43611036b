/*
 * Paints the locators and the selection by changing the colours already in the buffer, so what is
 * painted before them shows through. `PaintMarkers` handles one layer per call and picks the
 * locators by style. `PaintSelection` takes its columns from the view and its rows from the clip.
 */
#include "editor/display/MarkerPainter.h"

namespace kestrin {

namespace {

constexpr TARGB Neutral = TEditorColors::NeutralTint;

void PaintGlow(const TPaintContext& context, const TLocator& marker, const TRect& rect, TARGB tint) {
    constexpr double strengthAtEnd = 0.015;
    const int length = context.Editor.Markers.GlowLength();
    for (int i = 0; i < length; ++i) {
        const int x = rect.Left + (marker.TrailsRight ? i : -i);
        // The tint is full at the marker and falls exponentially, to about 12 percent halfway and
        // close to 1.5 percent at the end.
        const int strength = Round(FullOpacity * std::pow(strengthAtEnd, double(i) / length));
        context.Buffer.ShiftRectColor({x, rect.Top, x + 1, rect.Bottom}, BlendColors(tint, Neutral, strength), Neutral);
    }
}

void PaintMarker(const TPaintContext& context, const TLocator& marker) {
    TRect rect = context.Editor.Markers.GetMarkerRect(marker);
    const TARGB tint = marker.Color.value_or(context.Editor.Colors.MarkerColor).WithAlpha(0);
    switch (marker.Style) {
    case msLine: return context.Buffer.BrightenRect(rect, 48);
    case msGlow: return PaintGlow(context, marker, rect, tint);
    case msShade: ++rect.Left; [[fallthrough]];
    case msTint: return context.Buffer.ShiftRectColor(rect, tint, Neutral);
    }
}

} // namespace

void PaintMarkers(const TPaintContext& context, TMarkerLayer layer) {
    for (const TLocator& marker : context.Editor.Markers.Locators()) {
        const bool isLine = marker.Style == msLine;
        // Lines go under the curves and the other styles over them; a horizontal line is painted
        // in both passes.
        if (layer == mlUnderCurves ? isLine : !isLine || marker.Horizontal) PaintMarker(context, marker);
    }
}

void PaintSelection(const TPaintContext& context) {
    TRect rect = context.Editor.View.GetSelectionRect();
    if (rect.IsEmpty()) return;
    rect.Top = context.Clip().Top;
    rect.Bottom = context.Clip().Bottom;
    context.Buffer.ShiftRectColor(rect, TEditorColors::SelectionTint, Neutral);
}

} // namespace kestrin
