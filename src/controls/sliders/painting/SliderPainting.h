// What the painters of a slider's parts share.
#pragma once

#include "controls/knobs/painting/VectorPen.h"
#include "controls/sliders/SliderStyle.h"

#include <optional>

namespace kestrin {

/// The fill as the rail painted it, for the handle to reflect.
struct TRailFill {
    TRectF Rect;
    float Cap;
};

/// One painting of a slider.
struct TSliderPainting {
    TSliderPainting(TDIB& bitmap, const TSliderStyle& style, const TSliderScene& scene);

    const TSliderStyle& Style;
    const TSliderScene& Scene;
    const TSliderGeometry& Geometry = Scene.Geometry;
    TVectorPen Pen;
    float FX = Scene.FXLevel;
    float LineWidth = Scene.Metrics.LineWidthF();
    float Thin = Scene.Metrics.ThinLineWidthF();
    /// Thin lines of even width are centred on a pixel's edge instead of its middle: this much further up.
    float HalfPixel = Scene.Metrics.ThinLineWidth() % 2 ? 0 : 0.5f;

    TABGR FillColor;
    TFillSpan Fill{};
    float Shadow = 0;
    TRectF Rail;   ///< In the frame.
    TRectF Handle; ///< In the control's coordinates.
    TABGR HandleColor;
    float Light = 0; ///< Scales the shading, so that dark handles get weaker highlights.
    std::optional<TRailFill> RailFill;

    /// Sets a gradient's colours to two shades of the handle's, both scaled by `Light`.
    void Shade(TGradientColors gradient, float from, float to, float curve = 0) const {
        gradient.Ramp(HandleColor, from * Light, to * Light, curve);
    }
    TABGR Shade(float amount) const { return Shaded(HandleColor, amount * Light); }

    // The marks across the middle of a handle, which all its families share.

    /// Where a thin line through the middle starts: across a vertical slider, and across a horizontal one.
    float LineTop() const { return Handle.Top + float(Round(Handle.Height() - Thin) / 2); }
    float LineLeft() const { return Handle.Left + float(Round(Handle.Width() - Thin) / 2); }
    /// Two thin lines, dark above and lighter below.
    void CarvedLine(float left, float right, int lowerAlpha = 0x40) const;
    /// The same, made of the handle's own colour.
    void EmbossedLine(float left, float right, float depth = 96) const;
    /// The groove that a coloured line lies in.
    void ColorLineBed(float left, float right) const;
    void ColorLine(float left, float right) const { Pen.Box({left, LineTop(), right, LineTop() + Thin}, FillColor); }
    /// A band `extra` pixels thicker on each side than a thin line.
    void Band(float left, float right, float extra, int upperAlpha, int lowerAlpha, float curve) const;
};

/// Rail, pause marks and ruler.
void PaintTrack(TSliderPainting& slider);

// The three families of handles, each with its pointers.
void PaintCapHandle(const TSliderPainting& slider);
void PaintRoundHandle(const TSliderPainting& slider);
void PaintBlockHandle(const TSliderPainting& slider);

} // namespace kestrin
