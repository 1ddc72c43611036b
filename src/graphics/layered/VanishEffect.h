#pragma once

#include "graphics/bitmap/DIB.h"

namespace kestrin {

/// How a floating picture comes and goes. All but the first also blur it.
enum TVanishStyle : uint8_t { vsFade, vsZoom, vsZoomQuickFade, vsTiltTop, vsTiltBottom };

/// Turns a premultiplied picture into its look at `position`, from 0, fully there, to 1, gone. The zooms shrink it
/// towards `zoomOrigin`, which counts from its centre. Portable; any thread.
void ApplyVanishEffect(TDIB& bitmap, TVanishStyle style, float position, TPointF zoomOrigin = {});

/// Clears all of the bitmap that a quadrangle, given clockwise from its top left, is not sure to cover.
void ClearAroundQuad(TDIB& bitmap, const TQuad& quad);

constexpr TQuad QuadOf(const TRectD& r) {
    return {{{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}}};
}

} // namespace kestrin
