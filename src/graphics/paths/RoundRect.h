#pragma once

#include <array>
#include <cstdint>

namespace kestrin {

class TDIB;
class TPathRenderer;

/// The shape of one corner. From `ckArrowOutH` on, a corner is a slanted line whose ends are softened by the roundness.
enum TCornerKind : uint8_t {
    ckCut,   ///< A straight line; a square corner when both radii are 0.
    ckRound, ///< A quarter ellipse at a roundness of 1, closer to the corner point below that.
    ckArrowOutH,
    ckArrowOutV,
    ckArrowInH,
    ckArrowInV,
    ckEarH,
    ckEarV,
    ckSkewH,
    ckSkewV,
    ckAltSkewH,
    ckAltSkewV,
    ckPadSoft,
    ckPad,
};

/// A rectangle with shaped corners. The arrays run top left, top right, bottom right, bottom left. A negative radius
/// turns its corner outward.
struct TRoundRectShape {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    std::array<float, 4> RadiusX{};
    std::array<float, 4> RadiusY{};
    std::array<float, 4> Roundness{1, 1, 1, 1};
    std::array<TCornerKind, 4> CornerKind{};
};

/// Makes the shape's outline, clockwise and closed, the renderer's path. The caller renders it.
void BuildRoundRectPath(TPathRenderer& renderer, const TRoundRectShape& shape);
/// The same with the bitmap's renderer.
void BuildRoundRectPath(TDIB& bitmap, const TRoundRectShape& shape);

} // namespace kestrin
