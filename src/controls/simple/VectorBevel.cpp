/*
 * Paints one of several fixed shapes in the control's colour, with line widths and corner radii
 * scaled by the metrics. The style also decides whether the control counts as transparent.
 */
#include "controls/simple/VectorBevel.h"

namespace kestrin {

TVectorBevel::TVectorBevel(TComponent* owner) : TQuickGraphicControl(owner) {
    SetTransparent(true);
    SetNoFlicker(true);
    SetSolid(false);
}

void TVectorBevel::SetStyle(TVectorBevelStyle style) {
    if (std::exchange(FStyle, style) == style) return;
    // Only VB_Plain fills its whole rectangle; the other styles leave corners, the inside or
    // everything to what lies behind.
    SetTransparent(style != VB_Plain);
    Invalidate();
}

void TVectorBevel::Paint() {
    if (!DIB()) return;
    TDIB& bitmap = *DIB();
    const TRect r = GetLocalRect(*this);
    const TARGB color = ToARGB(Color());
    const int line = Metrics().LineWidth();
    const int radius = 4 * line;

    switch (FStyle) {
    case VB_Single: return;
    case VB_Plain: return bitmap.FillRect(r, color);
    case VB_OpaqueSingle: return bitmap.FrameRect(r, color, FullOpacity, line);
    case VB_OpaqueDouble: return bitmap.FrameRect(r, color, FullOpacity, 2 * line);
    case VB_OpaqueSingleRounded: return bitmap.FrameRoundRect(r, 3 * line, line, color, FullOpacity);
    case VB_OpaqueDoubleRounded: return bitmap.FrameRoundRect(r, 5 * line, 3 * line, color, FullOpacity);
    case VB_PlainRounded: return bitmap.FillRoundRect(r, radius, color, FullOpacity);
    case VB_PlainRoundedTop: return bitmap.FillRoundRect(r, radius, color, FullOpacity, TopCorners);
    case VB_PlainRoundedBottom: return bitmap.FillRoundRect(r, radius, color, FullOpacity, BottomCorners);
    case VB_PlainRoundedGradient:
        return bitmap.FillRoundRectGradient(r, radius, color, ColorAddValue(color, -16), FullOpacity);
    // The bright row is the bottom one here, with the shadow above it; the other split style puts
    // it at the top, with the shadow below.
    case VB_ShadowSplit_Up: return PaintShadowSplit(bitmap, Height() - 1);
    case VB_ShadowSplit_Down: return PaintShadowSplit(bitmap, 0);
    }
}

// Draws the same ellipse, centred on the row, through three clip bands, so that the row itself
// gets a different falloff from the area on either side. For row 0 the upper band is empty, for
// the last row the lower one.
void TVectorBevel::PaintShadowSplit(TDIB& bitmap, int row) const {
    constexpr float Strength = 1.0f / 3, LineFalloff = 1, ShadowFalloff = 5;
    // At least 1, because the height is divided by it below.
    const float radius = std::max(static_cast<float>(Width()) / 2, 1.0f);
    const auto glow = [&](int top, int bottom, float falloff) {
        if (const TClipScope clip{bitmap, {0, top, Width(), bottom}})
            bitmap.DrawGlowEllipse(radius, row, radius, Height() / radius, ToARGB(Color()), Strength, falloff);
    };
    glow(0, row, ShadowFalloff);
    glow(row, row + 1, LineFalloff);
    glow(row + 1, Height(), ShadowFalloff);
}

} // namespace kestrin
