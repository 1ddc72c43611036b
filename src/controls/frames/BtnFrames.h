// The faces and borders of buttons and of everything that looks like one.
#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "controls/frames/BorderStyles.h"
#include "graphics/display/DispMetrics.h"
#include "graphics/paths/RoundRect.h"

namespace kestrin {

enum TBtnFrameStyle : uint8_t {
    FS_Bitmap, ///< No frame: the button is its glyph.
    FS_Transparent,

    // Pixel for pixel, by `PaintClassicFrame`
    FS_Zorv3D,
    FS_Zorv3D2,
    FS_ZorvFlat,
    FS_ZorvFlat2,
    FS_ZorvGradient,
    FS_Raised,
    FS_Engraved,
    FS_Plain,
    FS_FlatBorder,
    FS_Glass,
    FS_Glass2,
    FS_ZorvFlatOld,

    FS_VectorTransparent,

    // Anti-aliased, by `PaintBtnFrame`
    FS_Sober,
    FS_SoberCombo,
    FS_SoberDarkBottom,
    FS_SoberFlat,
    FS_SoberLight,
    FS_SoberLightFill,
    FS_SoberGlass,
    FS_SoberPlain,
    FS_Pad,
    FS_TitleBar,
    FS_DigiWheel,
    FS_SoberSunken,
    FS_SoberOutline,
    FS_SoberOutlineColor,
    FS_SoberOutlineTransparent,
    FS_SoberOutlineSwitch,
    FS_SoberOutlineFill,
    FS_SoberPlainFadeIn,
    FS_Channel,
    FS_PanelTab,
    FS_DistinctArrow,
    FS_ColorBtn,
    FS_Pad2Color,
};

constexpr bool IsVectorStyle(TBtnFrameStyle style) {
    return style >= FS_VectorTransparent;
}

/// These are only a line around the content.
constexpr bool IsOutlineStyle(TBtnFrameStyle style) {
    return style >= FS_SoberOutline && style <= FS_SoberOutlineFill;
}

/// `_H` shapes the left or right end of a frame, `_V` its top or bottom.
enum TBtnCornerStyle : uint8_t {
    BC_Square,
    BC_Rounded_Light,
    BC_Rounded_Medium,
    BC_Rounded_Full,
    BC_Rounded_Full_MoreRoom,
    BC_Rounded_Full_H,
    BC_Rounded_Full_V,
    BC_Rounded_Rel_Light,
    BC_Balloon_Light,
    BC_Balloon_Medium,
    BC_Balloon_Full,
    BC_CRT,
    BC_Pad_Soft,
    BC_Pad_Light,
    BC_Pad_Medium,
    BC_Pad_Full,
    BC_Pad_Cut,
    BC_Bulge_H,
    BC_Bulge_V,
    BC_Drop_H,
    BC_Drop_V,
    BC_Bean,
    BC_Bean_H,
    BC_Bean_V,
    BC_Bean_Alt_H,
    BC_Cushion_Light_H,
    BC_Cushion_Medium_H,
    BC_Drop_In_H,
    BC_Arrow_In_H,
    BC_Arrow_In_V,
    BC_Arrow_Out_H,
    BC_Arrow_Out_V,
    BC_Skew_H,
    BC_Skew_V,
    BC_AltSkew_H,
    BC_AltSkew_V,
    BC_SharpSkew_H,
    BC_SharpSkew_V,
};

enum TBtnCorner { bcTopLeft, bcTopRight, bcBottomRight, bcBottomLeft };
using TBtnCorners = std::array<TBtnCornerStyle, 4>;

constexpr TBtnCorners SameCorners(TBtnCornerStyle style) {
    return {style, style, style, style};
}

/// Tells `PaintBtnFrame` that the renderer's path is the outline already.
inline constexpr TBtnCorners PrebuiltOutline = SameCorners(TBtnCornerStyle{0xFF});

constexpr void FillCornerStyles(TBtnCorners& corners, TBtnCornerStyle style) {
    corners.fill(style);
}
constexpr void SetCornerStyle(TBtnCorners& corners, TBtnCorner corner, TBtnCornerStyle style) {
    corners[corner] = style;
}
constexpr void ClearCornerStyles(TBtnCorners& corners) {
    corners.fill(BC_Square);
}

/// A stretch of an edge.
struct TEdgeSpan {
    float Start = 0;
    float End = 0;
};

/// All that decides the look of one frame.
///
///     TBtnFrameShape shape{.Color = face, .BackColor = panel, .Rect = {0, 0, 80, 22}, .Metrics = &metrics};
///     PaintBtnFrame(shape, bitmap);
///     bitmap.DrawTextF(font, caption, ToRectD(shape.Rect), tfCenter | tfVCenter, ink);
struct TBtnFrameShape {
    TColor Color{};     ///< The face.
    TColor BackColor{}; ///< What lies behind the frame; borders are shades of it.
    TColor Color2{};    ///< The pads' second colour.
    float Level = 0;    ///< How far the frame is pressed or lit, 0..1. Anything above 0 counts as pressed.
    float Value = 0;    ///< What `FS_DigiWheel` shows, 0..1.
    float Flash = 0;    ///< Brightens `FS_Pad`, 0..1.
    TRectF Rect{};
    TBtnCorners Corners{};
    TBtnFrameStyle Style = FS_Sober;
    TQuickBorderStyleEx BorderStyleEx = {bsxDouble};
    const TDispMetrics* Metrics = &PlainMetrics;

    TRoundRectShape CalcCorners() const;
    /// Makes the outline the path of the bitmap's renderer.
    void AddToPath(TDIB& bitmap) const;
    /// Moves `Rect` in by the room that the corners take.
    void ShrinkToContent();
    /// The straight part of the right edge when `vertical`, else that of the bottom edge.
    TEdgeSpan GetInnerSpan(bool vertical) const;
    /// Whether the point lies inside the outline. Replaces the path of the bitmap's renderer.
    bool ContainsPoint(TDIB& bitmap, int x, int y) const;
};

/// Paints a frame of a vector style, and leaves in `shape.Rect` the room for a caption. Other styles paint as
/// `FS_Sober`.
void PaintBtnFrame(TBtnFrameShape& shape, TDIB& bitmap);

} // namespace kestrin
