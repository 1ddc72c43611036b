#pragma once

#include "editor/display/CurveLayout.h"
#include "editor/display/LFOWavePainter.h"

namespace kestrin {

/// Draws one envelope, a column at a time.
class TCurvePainter {
public:
    TCurvePainter(const TPaintContext& context, const TCustomMEnvelope& envelope);

    /// As the edited one: with its fill, handles and points, and an LFO with its wave.
    void DrawEnvelope();
    /// As one in the background: a finer line, or with `thin` only a faint area between it and the default level.
    void DrawGhostEnvelope(TARGB color, bool thin);

private:
    struct TInk {
        TARGB Line;
        TARGB Fill; ///< 0 for none.
    };

    struct TLineColumn {
        int X;
        TSpanEdges Edges;
        TARGB Color;
    };

    TARGB SegmentColor(int index) const;
    /// These two add the areas, and collect the line for `DrawLine`.
    void RenderEnvelopeCurve(int index, TInk ink);
    void RenderJump(int x, float fromY, float toY, TInk ink);
    void DrawColumn(int x, const TAAColumnSpan& span, TInk ink, bool isNew);
    void FillColumn(int x, float top, float bottom, TARGB color);
    TSpanEdges GhostArea(const TAAColumnSpan& span) const;
    void DrawLine();
    void DrawHandle(int index);
    void DrawPoint(int index);
    TInk Adjusted(int x, TInk ink) const;

    const TPaintContext& FContext;
    const TCustomMEnvelope& FEnvelope;
    const TPointerState& FPointer;
    const TMEnvVisPoints FPlaces;
    const float FScale;
    const float FDefaultY;
    float FHalfWidth;
    bool FThinGhost = false;
    /// Later segments start in the column where the one before ended, and must not fill it a second time.
    bool FFirstColumn = true;
    std::optional<TLFOWavePainter> FWave;
    std::vector<TLineColumn> FLine;
};

} // namespace kestrin
