/*
 * Edits a sample's regions, markers and loop by frame numbers, clamped to the frames that exist.
 * Ends are inclusive: a region's End is its last frame. In a drag, MoveEdge first limits the
 * target, then moves the edge and has SlideAfter carry the later regions by the same shift. It
 * does not sort, so indices hold until the caller asks for SortRegions, whose answer replaces the
 * index used so far.
 */
#include "editor/core/SampleRegions.h"

namespace kestrin {

int TSampleRegions::SortRegions(int index) {
    // The loop has no place in the order, so its index comes back unchanged.
    if (index != LoopRegionIndex) FSample.SortRegions(index);
    return index;
}

int TSampleRegions::CreateRegion(TRegionKind kind, int start, int end, std::string name) {
    // An empty sample gives 0 here, not -1, so that the clamps below keep a valid range.
    const int last = std::max(FSample.Length() - 1, 0);
    start = Clamp(start, 0, last);
    if (kind == TRegionKind::Loop) {
        FSample.SetLoop(start, end == MarkerEnd ? last : Clamp(end, start, last));
        FSample.Loop().Name = std::move(name);
        return LoopRegionIndex;
    }
    // MarkerEnd goes through unclamped, since a clamp would make an ordinary end of it. For the
    // loop above it means up to the last frame.
    const int index = FSample.AddRegion(std::move(name), start, end == MarkerEnd ? end : Clamp(end, start, last));
    FSample.Regions()[index].Kind = kind;
    return index;
}

void TSampleRegions::RenameRegion(int index, std::string name) {
    if (TWAVRegion* region = Region(index)) region->Name = std::move(name);
}

void TSampleRegions::RetypeRegion(int index, TRegionKind kind) {
    TWAVRegion* region = Region(index);
    if (region && index != LoopRegionIndex && kind != TRegionKind::Loop) region->Kind = kind;
}

void TSampleRegions::MoveRegion(int index, int start) {
    TWAVRegion* region = Region(index);
    if (!region || region->IsEmpty()) return;
    const int last = std::max(FSample.Length() - 1, 0);
    if (region->IsMarker()) {
        region->Start = Clamp(start, 0, last);
    } else {
        const int length = region->End - region->Start;
        // In 100 frames, a region from 20 to 29 has a length of 9, so it can start at 90 at most
        // and then ends on 99.
        region->Start = Clamp(start, 0, last - length);
        region->End = region->Start + length;
    }
    SortRegions(index);
}

void TSampleRegions::DeleteRegion(int index) {
    FSample.DeleteRegion(index);
}

void TSampleRegions::SlideAfter(int index, int64_t old, int64_t shift, bool endAtOld) {
    for (int j = 0; j < FSample.RegionCount() && shift != 0; ++j) {
        TWAVRegion& other = FSample.Regions()[j];
        // The dragged region has already moved. One that starts exactly at the old edge stays
        // where it is.
        if (j == index || other.IsEmpty() || !(old < other.Start)) continue;
        other.Start = int(other.Start + shift);
        if (!other.IsMarker() && (old < other.End || (endAtOld && old == other.End)))
            other.End = int(other.End + shift);
    }
}

bool TSampleRegions::MoveEdge(const TEdgeMove& move) {
    TWAVRegion* found = Region(move.Index);
    if (!found || found->IsEmpty() || FSample.IsEmpty()) return false;
    TWAVRegion& region = *found;
    // A sum such as old + n can exceed an int, so the limits are worked out in 64 bits and
    // narrowed only after clamping.
    const int64_t n = FSample.Length();
    const bool slide = move.Slide && move.Index != LoopRegionIndex;
    const auto others = [&](const auto& use) {
        for (int j = 0; j < FSample.RegionCount(); ++j)
            if (j != move.Index && !FSample.Regions()[j].IsEmpty()) use(FSample.Regions()[j]);
    };
    int64_t shift = 0;
    bool changed = false;
    const int64_t position = std::max<int64_t>(0, move.Frame);

    if (move.Edge == reStart) {
        int64_t q = std::min(position, n - 1);
        const int64_t old = region.Start;
        if (slide) {
            // Nothing may be pushed past the sample's end, nor past a region that stays.
            others([&](const TWAVRegion& other) {
                // In 100 frames, with the edge at 10 and a later region from 40 to 59, that
                // region's start allows 69 and its end only 50: the shift of 40 puts its end on
                // 99.
                if (old < other.Start)
                    q = std::min(q, old + n - other.Start - 1);
                else
                    q = std::max<int64_t>(q, other.Start);
                if (other.IsMarker()) return;
                if (other.End < old)
                    q = std::max<int64_t>(q, int64_t{other.End} + 1);
                else
                    q = std::min(q, old + n - other.End - 1);
            });
        }
        if (move.WholeRegion && !region.IsMarker()) {
            const int64_t length = int64_t{region.End} - region.Start;
            // The start is settled first, leaving room for the length, because the end then
            // follows by the shift that remains after clamping.
            region.Start = int(Clamp<int64_t>(std::min(q, n - length - 1), 0, n - 1));
            region.End = int(region.End + (region.Start - old));
        } else {
            region.Start = int(region.IsMarker() ? Clamp<int64_t>(q, 0, n - 1) : std::min<int64_t>(q, region.End));
        }
        shift = region.Start - old;
        changed = shift != 0;
        // The old start has to be passed on, since the region no longer holds it and the others
        // are compared with it.
        if (slide) SlideAfter(move.Index, old, shift, true);
    } else if (!region.IsMarker()) {
        // Frame is the one after the end, so 30 makes 29 the last frame. A marker has no end to
        // drag and answers false.
        int64_t q = std::min(position - 1, n - 1);
        const int64_t old = region.End;
        if (slide) {
            others([&](const TWAVRegion& other) {
                if (old < other.Start)
                    q = std::min(q, old + n - other.Start - 1);
                else
                    q = std::max<int64_t>(q, other.Start);
                if (other.IsMarker()) return;
                if (old < other.End)
                    q = std::min(q, old + n - other.End - 1);
                else
                    q = std::max<int64_t>(q, other.End);
            });
        }
        if (move.WholeRegion) {
            const int64_t length = int64_t{region.End} - region.Start;
            // An end below the length would push the start under 0: a region from 20 to 29 dragged
            // to frame 5 becomes 0 to 9.
            region.End = int(Clamp<int64_t>(std::max(length, q), length, n - 1));
            region.Start = int(region.Start + (region.End - old));
        } else {
            // The end stops at the start, so at least one frame remains.
            region.End = int(Clamp<int64_t>(std::max<int64_t>(region.Start, q), region.Start, n - 1));
        }
        shift = region.End - old;
        changed = shift != 0;
        if (slide) SlideAfter(move.Index, old, shift, false);
    }
    return changed;
}

} // namespace kestrin
