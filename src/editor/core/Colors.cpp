/*
 * Derives the editor's colours from BaseColor and the four CurveColors. Segments and points each
 * hand Shade a plain, a dragged and a held tone, and it chooses by emphasis. Nothing is cached, so
 * a changed scheme counts from the next call.
 */
#include "editor/core/Colors.h"

namespace kestrin {

void TEditorColors::SetCurveColor(TARGB color) {
    CurveColors = {color, ColorAddValue(color, 64), ColorAddValue(color, 32), ColorAddValue(color, 64)};
}

void TEditorColors::UseToolColors() {
    constexpr TARGB steel = ColorAddValue(TARGB(0xFF9FA8AD), 40), amber{0xFFFFA830};
    BaseColor = TColor(0xAEA89F);
    CurveColors = {steel, amber, ColorAddValue(steel, 16), ColorAddValue(amber, 16)};
}

TARGB TEditorColors::GridColor(const TEditorSettings& settings) const {
    constexpr TColor ice{0xFBC82F};
    // Without InvGrid this is the same shade as Dark, so display and panels match.
    const TColor color = ColorAddValue(BaseColor, settings.InvGrid ? -101 : -112);
    return ToARGB(settings.Frozen ? BlendColors(TintColor(color, ice, 1), color, 32) : color);
}

TARGB TEditorColors::SegmentColor(TEmphasis emphasis, bool enabled) const {
    return Shade(CurveColors[0], CurveColors[1], AccentColor(), emphasis, enabled);
}

TARGB TEditorColors::PointColor(TEmphasis emphasis, bool enabled) const {
    return Shade(CurveColors[2], CurveColors[3], ColorAddValue(AccentColor(), 48), emphasis, enabled);
}

/// A disabled envelope fades towards the panels, and a drag does not light it up.
TARGB TEditorColors::Shade(TARGB plain, TARGB dragged, TARGB held, TEmphasis emphasis, bool enabled) const {
    // A held stage keeps its tone on a disabled envelope and is then faded like the rest; a
    // dragged part falls back to the plain one.
    const TARGB color = emphasis == emphasisHeldStage ? held : emphasis == emphasisDragged && enabled ? dragged : plain;
    return enabled ? color : BlendColors(color, ToARGB(Dark()), 192);
}

} // namespace kestrin
