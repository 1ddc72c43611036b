// The small arrow of drop-down buttons, scroll bars and panels.
#pragma once

#include "base/Color.h"
#include "base/Flags.h"

namespace kestrin {

class TDIB;

enum TArrowFlag {
    afOutline,    ///< An open chevron.
    afFractional, ///< The size is not fitted to whole pixels.
    afKeepPaint,  ///< Draws with the renderer's present paint instead of the colour.
};
using TArrowFlags = TFlags<TArrowFlag, uint8_t>;

// Where the tip points. The angle turns counter-clockwise.
inline constexpr float ArrowRight = 0;
inline constexpr float ArrowUp = static_cast<float>(Pi / 2);
inline constexpr float ArrowLeft = static_cast<float>(Pi);
inline constexpr float ArrowDown = static_cast<float>(3 * Pi / 2);

/// Draws an arrow around the pixel (x, y), `size` times `aspect` wide and half of `size` long. `tip` is the line width
/// of an outline; of a filled arrow it is the depth of the notch in its back, as a share of its length.
void DrawArrowGlyph(TDIB& bitmap, float x, float y, float size, float aspect, float tip, float angle, TARGB color,
                    TArrowFlags flags = {});

} // namespace kestrin
