/*
 * Paints a whole slider, or its handle alone into a bitmap for reuse. The TSliderPainting
 * constructor settles colours, fill and rectangles, which the painters then read. PaintSlider
 * paints the track first and the handle over it, either from the ready bitmap or through
 * PaintHandle, which picks the painter by style. RenderSliderHandle stores an offset relative to
 * the handle's corner, and PaintSlider adds the corner back at the current position.
 */
#include "controls/sliders/painting/SliderPainting.h"

namespace kestrin {
namespace {

void PaintHandle(const TSliderPainting& slider) {
    if (slider.Handle.IsEmpty()) return;
    switch (slider.Style.HandleStyle) {
    case VSH_None: break;
    case VSH_Classic:
    case VSH_ClassicAlt:
    case VSH_ClassicChromed: PaintCapHandle(slider); break;
    case VSH_Mixer:
    case VSH_Flat:
    case VSH_PointUp: PaintBlockHandle(slider); break;
    // Styles not named above count as knobs, so a new cap or block style needs its own case.
    default: PaintRoundHandle(slider);
    }
}

TPoint HandleCorner(const TSliderPainting& slider) {
    return {Round(slider.Handle.Left), Round(slider.Handle.Top)};
}

TRectF CarvedRect(const TSliderPainting& slider, float left, float right) {
    // With a thin line of 1 the middle is one pixel below LineTop, so the rectangle covers the
    // line's row and the one after it.
    const float middle = slider.LineTop() + float(Round(slider.Thin + 0.5f) / 2);
    return {left, middle - slider.Thin, right, middle + slider.Thin};
}

/// From the middle of the first row of pixels to that of the last.
TGradientColors DownThrough(const TSliderPainting& slider, const TRectF& rect) {
    return slider.Pen.Vertical(rect.Top + 0.5f, rect.Bottom - 0.5f);
}

} // namespace

TSliderPainting::TSliderPainting(TDIB& bitmap, const TSliderStyle& style, const TSliderScene& scene)
    : Style(style), Scene(scene), Pen(bitmap) {
    const TColor plain = scene.Dimmed() ? ColorAddValue(style.FillColor, -96) : style.FillColor;
    const TFillSpan span = Geometry.FillSpan(scene.SmoothPos, scene.Options, scene.VectorOptions.Has(vwSnapRuler));
    TParams_VectorSlider params{ToColor(scene.FillColor(plain, style.FillPressedColor)), span.From, span.To,
                                Geometry.Shadow};
    // The callback may change the colour, the fill's ends and the shadow, so these are read back
    // from `params` and not from the values computed above.
    scene.OnAdjustParams(scene.Sender, params);
    FillColor = ToABGR(params.Color);
    Fill = {params.FillFrom - HalfPixel, params.FillTo - HalfPixel};
    Shadow = params.Shadow;

    Rail = Geometry.RailRect.Moved(0, -HalfPixel).Inflated(FX * float(style.RailPressedSize - style.RailSize) / 2, 0);
    Handle = Geometry.ToControl(Geometry.HandleRectAt(scene.SmoothPos, scene.VectorOptions.Has(vwSnapHandle)));
    HandleColor = ToABGR(scene.Highlighted(style.HandleColor, style.HandlePressedColor));
    // Needs the final `HandleColor`, highlight included, and must be set before the first call of
    // Shade.
    Light = 1.8f * float(ColorLuma16(HandleColor)) / (1 << 24);
}

void TSliderPainting::CarvedLine(float left, float right, int lowerAlpha) const {
    const TRectF rect = CarvedRect(*this, left, right);
    DownThrough(*this, rect).Fade(Black(0xB0), Black(lowerAlpha));
    Pen.Box(rect);
}

void TSliderPainting::EmbossedLine(float left, float right, float depth) const {
    const TRectF rect = CarvedRect(*this, left, right);
    // Under the overlay blend, shades darker than middle grey deepen the handle's colour and
    // lighter ones raise it.
    DownThrough(*this, rect).Ramp(ToABGR(clGray), -depth * Light, 48 * Light);
    Pen.Box(rect, bmOverlay);
}

void TSliderPainting::ColorLineBed(float left, float right) const {
    const TRectF rect{left, LineTop() - Thin, right, LineTop() + 1.5f * Thin};
    DownThrough(*this, rect).Fade(TABGR(0xFF303030), TABGR(0xFF606060));
    Pen.Box(rect, bmHardLight);
}

void TSliderPainting::Band(float left, float right, float extra, int upperAlpha, int lowerAlpha, float curve) const {
    const TRectF rect{left, LineTop() - extra, right, LineTop() + Thin + extra};
    DownThrough(*this, rect).Fade(Black(upperAlpha), Black(lowerAlpha), curve);
    Pen.Box(rect);
}

void PaintSlider(TDIB& bitmap, const TSliderStyle& style, const TSliderScene& scene) {
    if (scene.Width < 1 || scene.Height < 1) return;
    TSliderPainting slider(bitmap, style, scene);
    PaintTrack(slider);
    if (!scene.HasRange) return;
    // The bitmap shows the handle at rest, so it serves only while the highlight rounds to 0 of
    // 256 steps: a level of 0.001 still uses it, 0.004 paints afresh.
    if (const TDIB* cache = scene.HandleCache; cache && Round(scene.FXLevel * 256) == 0) {
        const TPoint place = HandleCorner(slider) + cache->CropOffset();
        cache->CompositeRectTo(bitmap, place.X, place.Y, cache->GetBoundsRect());
    } else {
        PaintHandle(slider);
    }
}

TOwned<TDIB> RenderSliderHandle(const TSliderStyle& style, TSliderScene scene) {
    // The scene is a copy, so these changes stay local. They must come before the TSliderPainting,
    // which reads both while it is constructed.
    scene.FXLevel = 0;
    scene.VectorOptions.Include(vwSnapHandle);
    const TRect area = scene.Geometry.OutsideRect;
    auto bitmap = Make<TDIB>(area.Width(), area.Height());
    // The area can start at negative coordinates, which this shifts into the bitmap; the second
    // move undoes it.
    bitmap->MoveOrigin(-area.Left, -area.Top);
    const TSliderPainting slider(*bitmap, style, scene);
    PaintHandle(slider);
    bitmap->FreeRenderer();
    bitmap->MoveOrigin(area.Left, area.Top);
    // With the area at (-4, 0) and the handle's corner at (3, 50) the offset is (-7, -50) before
    // the crop.
    bitmap->SetCropOffset(area.TopLeft() - HandleCorner(slider));
    bitmap->CropToContent();
    return bitmap;
}

} // namespace kestrin
