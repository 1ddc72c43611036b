#pragma once

#include "editor/display/PaintContext.h"
#include "envelope/MLFO.h"
#include "graphics/drawing/ColumnSpans.h"

namespace kestrin {

/// Draws an LFO's running wave from left to right, half a pixel at a time, inside the curve of its depth.
class TLFOWavePainter {
public:
    TLFOWavePainter(const TPaintContext& context, const TMLFO& lfo);

    /// Carries the wave on to column `x`, where the curve lies at `depthY`.
    void DrawLFOColumns(int x, double depthY);

private:
    std::pair<float, float> NextExtremes();
    void DrawSpan(int x, int opacity);

    TDIB& FBuffer;
    const TLFOWave& FWave;
    TARGB FColor;
    int FCentre;
    int FHalfPixel; ///< Where the next step lies.
    uint32_t FStep;
    uint32_t FPhase;
    uint32_t FLastPhase;
    TAAColumnSpan FSpan;
    TSpanOptions FSpanOptions = spRestart;
};

} // namespace kestrin
