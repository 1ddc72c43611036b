// A sample's loop, regions and markers.

#include "audio/WAVSample.h"

#include <set>

namespace kestrin {

namespace {

/// Of regions that are equal to the user, empties all but the last.
void EmptyDuplicates(TWAVRegions& regions) {
    // Compares the regions behind the pointers, not the pointers, so the set finds equal regions
    // at different addresses.
    const auto less = [](const TWAVRegion* a, const TWAVRegion* b) {
        return std::tie(a->Start, a->End, a->Key, a->Kind, a->Name, a->Text) <
               std::tie(b->Start, b->End, b->Key, b->Kind, b->Name, b->Text);
    };
    std::set<const TWAVRegion*, decltype(less)> seen;
    // Walks backwards, so the last of several equals enters the set first and survives. Only
    // regions that the set refused are changed, which leaves the order of those it holds intact.
    // The start of -1 makes ValidateRegions erase them.
    for (auto region = regions.rbegin(); region != regions.rend(); ++region)
        if (!seen.insert(&*region).second) region->Start = -1;
}

} // namespace

bool TWAVSample::RegionExists(int index) const {
    return index == LoopRegionIndex ? HasLoop() : index >= 0 && index < RegionCount();
}

const TWAVRegion* TWAVSample::GetRegion(int index) const {
    // The loop is returned even when there is none, so a caller that cares has to ask HasLoop or
    // RegionExists.
    if (index == LoopRegionIndex) return &FLoop;
    return RegionExists(index) ? &FRegions[index] : nullptr;
}

TWAVRegion* TWAVSample::GetRegion(int index) {
    return const_cast<TWAVRegion*>(std::as_const(*this).GetRegion(index));
}

TRegionKind TWAVSample::GetRegionKind(int index) const {
    if (!RegionExists(index)) return TRegionKind::None;
    return index == LoopRegionIndex ? TRegionKind::Loop : FRegions[index].Kind;
}

TString TWAVSample::GetRegionName(int index) const {
    if (!RegionExists(index)) return {};
    const TWAVRegion& region = *GetRegion(index);
    if (!region.Name.empty()) return FromUTF8OrLatin1(region.Name);
    if (index == LoopRegionIndex) return u"Loop";
    return (region.IsMarker() ? u"Marker #" : u"Region #") + IntToStr(index + 1);
}

// A marker reaches to the frame before the next region with a later start, or to the sample's end.
// Of starts 0, 100, 100 and 500, both regions at 100 end at 499 if they are markers. This relies
// on FRegions being sorted by start.
int TWAVSample::GetRegionEnd(int index) const {
    const TWAVRegion* region = GetRegion(index);
    if (!region) return FLength - 1;
    if (index == LoopRegionIndex || !region->IsMarker()) return region->End;
    const auto next = std::find_if(FRegions.begin() + index, FRegions.end(),
                                   [&](const TWAVRegion& later) { return later.Start > region->Start; });
    return (next != FRegions.end() ? next->Start : FLength) - 1;
}

int TWAVSample::GetFirstRegionKey() const {
    // The keys start an octave lower for every further twelve that would run off the top of the keyboard.
    constexpr int RoomAtTheRoot = 54;
    // With 70 regions, 16 are beyond the room, and the integer division turns them into one
    // octave: the first key is 12 below the root.
    return std::max(DefaultRootNote - std::max(RegionCount() - RoomAtTheRoot, 0) / 12 * 12, 0);
}

int TWAVSample::GetRegionKey(int index) const {
    if (index < 0 || index >= RegionCount()) return -1;
    // A key of the region's own wins; the others count up from the first key by their place in the
    // list.
    return FRegions[index].Key >= 0 ? FRegions[index].Key : index + GetFirstRegionKey();
}

bool TWAVSample::IsDuplicateRegion(int index) const {
    if (index < 0 || index >= RegionCount() || FRegions[index].IsMarker()) return false;
    // Equal starts are neighbours in the sorted list, so the search can stop at the first
    // different start.
    for (int i = index - 1; i >= 0 && FRegions[i].Start == FRegions[index].Start; --i)
        if (FRegions[i].End == FRegions[index].End) return true;
    return false;
}

int TWAVSample::FindRegion(int start, int end, TRegionKinds kinds, TString* name) const {
    int found = NoRegion;
    for (int i = HasLoop() ? LoopRegionIndex : 0; i < RegionCount() && found == NoRegion; ++i)
        if (kinds.Has(GetRegionKind(i)) && GetRegion(i)->Start == start && GetRegionEnd(i) == end) found = i;
    if (name) *name = GetRegionName(found);
    return found;
}

// Goes by starts alone: a position behind the end of a region can still yield that region.
int TWAVSample::RegionIndexAt(int pos, TRegionKinds kinds) const {
    int found = NoRegion;
    for (int i = HasLoop() ? LoopRegionIndex : 0; i < RegionCount(); ++i) {
        if (!kinds.Has(GetRegionKind(i))) continue;
        if (GetRegion(i)->Start > pos) break;
        found = i;
    }
    return found;
}

int TWAVSample::FindDownbeat() const {
    const auto found = std::ranges::find(FRegions, TRegionKind::Downbeat, &TWAVRegion::Kind);
    return found != FRegions.end() ? int(found - FRegions.begin()) : NoRegion;
}

int TWAVSample::GetDownbeatPos() const {
    const TWAVRegion* downbeat = GetRegion(FindDownbeat());
    return downbeat ? downbeat->Start : 0;
}

void TWAVSample::SetDownbeat(int pos) {
    TWAVRegion* downbeat = GetRegion(FindDownbeat());
    if (!downbeat) downbeat = &FRegions.emplace_back(TWAVRegion{.Name = "Downbeat", .Kind = TRegionKind::Downbeat});
    // Written before the sort, which may move the region to another place and leave this pointer
    // on a different one.
    downbeat->Start = pos;
    downbeat->End = MarkerEnd;
    SortRegions();
}

int TWAVSample::AddRegion(std::string name, int start, int end) {
    if (end != MarkerEnd) end = std::min(end, FLength - 1);
    start = std::min(start, end);
    // The binary search below needs a sorted list.
    SortRegions();
    // The upper bound puts the new region behind those with the same start, so existing regions
    // keep their order.
    const auto place = std::ranges::upper_bound(FRegions, start, {}, &TWAVRegion::Start);
    // Taken before the insertion, which may reallocate the list and invalidate `place`.
    const int index = int(place - FRegions.begin());
    FRegions.insert(place, {start, end, std::move(name)});
    return index;
}

void TWAVSample::DeleteRegion(int index) {
    if (index == LoopRegionIndex) return ClearLoop();
    if (!RegionExists(index)) return;
    FRegions.erase(FRegions.begin() + index);
    SortRegions();
}

void TWAVSample::ClearRegionsInRange(int start, int end, TRegionKinds kinds) {
    // A region counts when its start or end lies in the range; for a marker the start alone
    // decides. With 100 to 200, a region from 50 to 150 is touched, but one from 50 to 300 that
    // spans the range is not.
    const auto touched = [&](const TWAVRegion& region) {
        return !region.IsEmpty() &&
               (InRange64(region.Start, start, end) || (!region.IsMarker() && InRange64(region.End, start, end)));
    };
    if (kinds.Has(TRegionKind::Loop) && touched(FLoop)) ClearLoop();
    std::erase_if(FRegions, [&](const TWAVRegion& region) { return kinds.Has(region.Kind) && touched(region); });
    Validate();
}

void TWAVSample::SortRegions() {
    if (!std::ranges::is_sorted(FRegions, {}, &TWAVRegion::Start))
        std::ranges::stable_sort(FRegions, {}, &TWAVRegion::Start);
}

void TWAVSample::SortRegions(int& trackedIndex) {
    if (trackedIndex >= 0 && trackedIndex < RegionCount()) {
        // Counts the regions that a stable sort will put before the tracked one: those with a
        // smaller start, or the same start and a smaller index. For starts 300, 100, 100 and index
        // 2 the result is 1.
        const std::pair tracked{FRegions[trackedIndex].Start, trackedIndex};
        trackedIndex = 0;
        for (int i = 0; i < RegionCount(); ++i) trackedIndex += std::pair{FRegions[i].Start, i} < tracked;
    }
    SortRegions();
}

void TWAVSample::ValidateRegions(bool giveMarkersEnds, bool dropDuplicates, TRegionKinds parts) {
    const int last = WrittenLength() - 1;
    if (parts.Has(TRegionKind::Loop) && HasLoop()) {
        // The end is cut first, because the start is then limited by it.
        FLoop.End = std::min(FLoop.End, last);
        FLoop.Start = std::min(FLoop.Start, FLoop.End);
    }
    if (!parts.HasAny(AllKindsButLoop)) return;

    if (dropDuplicates) EmptyDuplicates(FRegions);
    // Drops the emptied duplicates, regions that start outside the written length, and those whose
    // end is not behind their start.
    std::erase_if(FRegions, [&](const TWAVRegion& r) { return !InRange64(r.Start, 0, last) || r.Start >= r.End; });
    // Must come before the ends are set, since GetRegionEnd looks for a marker's successor further
    // on in the list.
    SortRegions();
    for (int i = 0; i < RegionCount(); ++i)
        if (giveMarkersEnds || !FRegions[i].IsMarker()) FRegions[i].End = std::min(GetRegionEnd(i), last);
}

void TWAVSample::ScalePositions(double factor) {
    const auto scale = [&](TWAVRegion& region) {
        if (region.IsEmpty()) return;
        region.Start = Round(region.Start * factor);
        // Scales the position after the last frame, so that neighbours still meet: doubled, 0 to
        // 99 becomes 0 to 199, and a region from 100 starts at 200.
        if (!region.IsMarker()) region.End = SaturateToInt(Round((region.End + 1.0) * factor) - int64_t{1});
    };
    scale(FLoop);
    std::ranges::for_each(FRegions, scale);
    Validate();
    FPosScale = float(FPosScale * factor);
}

void TWAVSample::MoveRegions(const std::function<void(TWAVRegion&)>& move) {
    if (FRegionsFixed) return;
    if (HasLoop()) move(FLoop);
    for (TWAVRegion& region : FRegions)
        if (!region.IsEmpty()) move(region);
}

} // namespace kestrin
