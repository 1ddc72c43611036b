#pragma once

#include "graphics/bitmap/DIB.h"
#include "graphics/drawing/ColumnSpans.h"

#include <vector>

namespace kestrin {

/// Adds many tall spans to a bitmap, giving what `DrawAAVSpan` gives under `pxAdd`, at the price of their ends alone.
///
/// Going down a column touches a new cache line at every pixel. So a span only notes the rows at which its solid part
/// starts and stops, and `Flush` adds them all in one pass along the rows.
class TSpanAdder {
public:
    /// Works within the clip that the bitmap has now.
    TSpanAdder(TDIB& bitmap, int curve);
    ~TSpanAdder() { Flush(); }
    TSpanAdder(const TSpanAdder&) = delete;
    TSpanAdder& operator=(const TSpanAdder&) = delete;

    void Add(int x, const TSpanEdges& edges, TARGB color, int columns = 1) {
        if (x != FRun.Right || edges != FRun.Edges || color != FRun.Color) StartRun(x, edges, color);
        FRun.Right += columns;
    }

    void Flush();

private:
    /// Neighbouring columns with the same span.
    struct TRun {
        int Left = 0;
        int Right = 0;
        TSpanEdges Edges;
        TARGB Color;
    };
    /// From its row on, these columns get that much more. The channels are 16-bit lanes that may wrap.
    struct TChange {
        int Left;
        int Right;
        uint64_t Amount;
        int NextInRow;
    };

    void StartRun(int x, const TSpanEdges& edges, TARGB color);
    void EndRun();
    void NoteChange(int y, int left, int right, uint64_t amount);

    TDIB& FBitmap;
    int FCurve;
    TRect FClip;
    TRun FRun;
    TRect FSolidBounds;
    std::vector<TChange> FChanges;
    std::vector<int> FFirstInRow;
};

} // namespace kestrin
