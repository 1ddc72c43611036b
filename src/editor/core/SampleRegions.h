#pragma once

#include "audio/WAVSample.h"

namespace kestrin {

/// Which edge of a region a drag moves.
enum TRegionEdge { reStart, reEnd };

/// How an edge drag treats the region and the ones after it.
struct TEdgeMove {
    int Index = 0; ///< `LoopRegionIndex` for the loop.
    TRegionEdge Edge = reStart;
    /// The frame the edge is dragged to: the start's first frame, or the frame after the end.
    int64_t Frame = 0;
    /// The regions after it move along, keeping their order. The loop never takes others along.
    bool Slide = false;
    /// The whole region moves rather than one edge.
    bool WholeRegion = false;
};

/// The regions, markers and loop of a sample as the editor changes them: each operation keeps them inside the sample,
/// ordered by their starts and, when they slide, in the order they had. None stores an undo step or opens a bracket;
/// the commands and the mouse do. Portable.
class TSampleRegions {
public:
    explicit TSampleRegions(TWAVSample& sample) : FSample(sample) {}

    /// A new region of that kind over the frames, or a marker with `end` = `MarkerEnd`; answers its index.
    int CreateRegion(TRegionKind kind, int start, int end, std::string name);
    void RenameRegion(int index, std::string name);
    /// The loop cannot be retyped, and no region becomes a loop.
    void RetypeRegion(int index, TRegionKind kind);
    /// Moves a region to start at `start`, keeping its length and what lies around it.
    void MoveRegion(int index, int start);
    /// The loop is cleared instead.
    void DeleteRegion(int index);

    /// Moves an edge as a drag does, and answers whether the region changed. The regions may be out of order then.
    bool MoveEdge(const TEdgeMove& move);
    /// Puts the regions in the order of their starts, and answers where the region of that index went.
    int SortRegions(int index);

private:
    TWAVRegion* Region(int index) { return FSample.GetRegion(index); }
    /// Moves the regions that start after `old` by `shift`, and their ends when they lie after it too (or on it).
    void SlideAfter(int index, int64_t old, int64_t shift, bool endAtOld);

    TWAVSample& FSample;
};

} // namespace kestrin
