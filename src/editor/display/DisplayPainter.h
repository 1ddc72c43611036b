#pragma once

#include "editor/display/PaintContext.h"

namespace kestrin {

/// Composes the display from its layers.
class TDisplayPainter {
public:
    TDisplayStyle Style;

    explicit TDisplayPainter(const TEditorState& editor) : FEditor(editor) {}

    /// Paints the bitmap's clip rectangle.
    void Paint(TDIB& buffer);

    /// For `OnPaintGrid` and `OnPaintGhosts`: the bitmap that is being painted. Null at any other time.
    TDIB* Buffer() const { return FContext ? &FContext->Buffer : nullptr; }
    /// For `OnPaintGhosts`: see `TCurvePainter`.
    void DrawGhostEnvelope(const TCustomMEnvelope& envelope, TARGB color, bool thin);

private:
    const TEditorState& FEditor;
    TEditorFonts FFonts;
    const TPaintContext* FContext = nullptr;
};

} // namespace kestrin
