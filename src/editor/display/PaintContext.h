#pragma once

#include "editor/core/EditorState.h"
#include "graphics/drawing/SpanAdder.h"
#include "graphics/text/QuickFont.h"

namespace kestrin {

/// Which of the `AACoverageCurves` the curves are drawn with.
inline constexpr int CurveCoverage = 1;

enum TPointStyle { pointOutlined, pointHollow, pointDarkCentre };

/// How an owner wants its curves to look.
struct TDisplayStyle {
    TPointStyle PointStyle = pointOutlined;
    float CurveThickness = 1; ///< At 96 dots per inch.
    float HotGlow = 0.25f;    ///< The opacity of the glow round a dragged point.
    /// Attaching an envelope makes its default value the level towards which curves are filled.
    bool ShowDefaultLine = true;
    double DefaultLevel = 0;
    /// The frame is not taking input.
    bool Disabled = false;
};

struct TEditorFonts {
    TQuickFont Label;
    TQuickFont Glyphs;
    /// A region's key, a little larger and heavier than its name.
    TQuickFont Key;

    /// Changes nothing when the scale is the same.
    void SetupFonts(const TViewport& viewport);
};

/// What every layer of the display is painted with. Each paints only within the bitmap's clip, and the same pixels
/// whatever that clip is.
struct TPaintContext {
    const TEditorState& Editor;
    const TDisplayStyle& Style;
    TEditorFonts& Fonts;
    TDIB& Buffer;
    /// Collects the areas under the ghosts and the curve, which the curve's line then goes over.
    TSpanAdder& Areas;

    const TViewport& Viewport() const { return Editor.Viewport; }
    TRect Clip() const { return Buffer.GetClipRect(); }
    /// The part of a column or a row that is to be painted.
    TRect Column(int x) const { return {x, Clip().Top, x + 1, Clip().Bottom}; }
    TRect Row(int y) const { return {Clip().Left, y, Clip().Right, y + 1}; }
};

} // namespace kestrin
