/*
 * Answers lookups from a table that `BuildTable` makes out of the points, or by a scan when there
 * is none. A flat map needs one entry, a straight line two, and other shapes are sampled and
 * trimmed of repeats at both ends. The table is a snapshot: after points, value offset or table
 * size change, `Changed` or `BuildTable` must run before lookups agree with them.
 */
#include "envelope/MMap.h"

#include "envelope/Curves.h"

#include <algorithm>
#include <atomic>

namespace kestrin {

namespace {

/// Maps are built on more than one thread.
std::atomic<uint64_t> LastStamp = 0;

} // namespace

TMMap::TMMap() {
    FKind = ekMap;
    FCaps = {ecTimeScroller};
    FMaxLength = 1;
    FTimeUnit = 1;
}

TOwned<TCustomMEnvelope> TMMap::CreateNew() const {
    return Make<TMMap>();
}

TOwned<TCustomMEnvelope> TMMap::Clone() const {
    TOwned<TCustomMEnvelope> clone = TCustomMEnvelope::Clone();
    auto& map = static_cast<TMMap&>(*clone);
    map.FDefaultValue = FDefaultValue;
    map.FDefaultShape = FDefaultShape;
    map.FTableSize = FTableSize;
    // The table size must be in place by now. The clone gets a stamp of its own, although its
    // output is the same.
    map.BuildTable();
    return clone;
}

void TMMap::SetValueOffset(double offset) {
    TCustomMEnvelope::SetValueOffset(offset);
    FDefaultValue = float(1 - offset);
}

void TMMap::Reset() {
    TCustomMEnvelope::Reset();
    if (FDefaultShape.empty())
        SetFlat(float(GetDefaultValue()));
    else
        FPoints = FDefaultShape;
}

void TMMap::Changed() {
    TCustomMEnvelope::Changed();
    BuildTable();
}

void TMMap::StoreDefaultShape() {
    FDefaultShape.clear();
    // With the old shape cleared, `IsDefault` compares against the level line. Storing nothing for
    // that line lets `Reset` follow later changes of the default value.
    if (!IsDefault()) FDefaultShape = FPoints;
}

bool TMMap::IsDefault() const {
    if (!FDefaultShape.empty()) return FPoints == FDefaultShape;
    float value = 0;
    return GetFlatValue(value) && value == GetDefaultValue();
}

bool TMMap::GetFlatValue(float& value) const {
    if (FPoints.empty()) return false;
    value = FPoints.front().Value;
    return std::ranges::all_of(FPoints, [value](const TMEnvPoint& point) { return point.Value == value; });
}

bool TMMap::IsStraightLine() const {
    return PointCount() == 2 && IsStraightSegment(FPoints[1]);
}

void TMMap::BuildTable() {
    // Relaxed order is enough, as the stamp only has to be unique. The first one is 1, so 0 means
    // never built.
    FStamp = LastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    FTable.clear();
    FFirstIndex = 0;
    if (FTableSize < 0 || FPoints.empty()) return;

    if (float value = 0; GetFlatValue(value)) {
        // The scale needs no update here: with a single entry every lookup ends at the front or
        // the back, which are the same.
        FTable = {GetPointValue(0)};
    } else if (IsStraightLine()) {
        FTable = {GetPointValue(0), GetPointValue(1)};
        FTableScale = float(1 / FMaxLength);
    } else if (FTableSize > 0) {
        SampleTable();
    }
}

void TMMap::SampleTable() {
    FTable.resize(FTableSize);
    TCustomMEnvelope::RenderSingles(FTable);
    // The samples span the whole length with both ends included, so 101 samples over a length of 1
    // give 100 positions per unit.
    FTableScale = float((FTableSize - 1) / FMaxLength);

    while (FFirstIndex + 1 < FTableSize && FTable[FFirstIndex + 1] == FTable[0]) ++FFirstIndex;
    // One copy of the repeated value stays, to interpolate from. Samples 0, 0, 0, 0.5, 1, 1 become
    // 0, 0.5, 1 with a first index of 2; input 0.5 then lands on 0.5 * 5 - 2 = 0.5 and still
    // yields 0.25.
    FTable.erase(FTable.begin(), FTable.begin() + FFirstIndex);
    while (FTable.size() > 1 && FTable.back() == FTable[FTable.size() - 2]) FTable.pop_back();
    FTable.shrink_to_fit();
}

float TMMap::GetValueAt(double x) const {
    // Below its start a map holds its first value, as its table does: the scan alone walks an input far below 0 on
    // to the last point.
    if (FTable.empty()) return x >= 0 || FPoints.empty() ? TCustomMEnvelope::GetValueAt(x) : GetPointValue(0);

    const double position = x * FTableScale - FFirstIndex;
    // Written as a negation so that a NaN input also ends here instead of reaching the conversion
    // to an index.
    if (!(position > 0)) return FTable.front();
    // From here on `index + 1` is inside the table.
    if (position >= double(FTable.size() - 1)) return FTable.back();
    const int index = int(position);
    const double fraction = position - index;
    return float(FTable[index] * (1 - fraction) + FTable[index + 1] * fraction);
}

void TMMap::RenderSingles(std::span<float> buffer, double step) const {
    if (float value = 0; GetFlatValue(value))
        std::ranges::fill(buffer, float(value - FValueOffset));
    else
        TCustomMEnvelope::RenderSingles(buffer, step);
}

void TMMap::RenderDoubles(std::span<double> buffer, double step) const {
    if (float value = 0; GetFlatValue(value))
        std::ranges::fill(buffer, value - FValueOffset);
    else
        TCustomMEnvelope::RenderDoubles(buffer, step);
}

void TMMap::SeekPlayState(TMEnvPlayState& state, double position) {
    // Scanning from a fresh start allows seeking backwards too.
    StartPlayState(state);
    AdvanceScan(state, position);
}

} // namespace kestrin
