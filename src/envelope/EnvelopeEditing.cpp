// The operations that edit an envelope's points and markers.

#include "envelope/Curves.h"
#include "envelope/CustomMEnvelope.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

TMEnvPoint NewPoint(double delta, float value, float tension) {
    return {.Delta = float(delta), .Value = value, .Tension = tension};
}

} // namespace

// The time is held between 0 and FMaxLength. Points at exactly that time are passed, so the new
// one lands after them. With Deltas 0, 1, 2 and time 1.5 the walk ends at index 2 with timeBefore
// 1, and the new point gets Delta 0.5.
int TCustomMEnvelope::InsertPointAt(double time, float value, float tension) {
    time = std::max(std::min(time, FMaxLength), 0.0);

    int index = 0;
    double timeBefore = 0;
    while (index < PointCount() && (index == 0 || timeBefore + FPoints[index].Delta <= time))
        timeBefore += FPoints[index++].Delta;

    const TMEnvPoint point = NewPoint(std::max(time - timeBefore, 0.0), value, tension);
    // The next segment gives up what the new one takes, so the later points keep their times: in
    // the example above its Delta goes from 2 to 1.5.
    if (index < PointCount()) FPoints[index].Delta -= point.Delta;
    FPoints.insert(FPoints.begin() + index, point);
    ShiftMarkers(index, +1);
    Changed();
    return index;
}

int TCustomMEnvelope::AddPointAt(double time) {
    const int index = FindPointAtTime(time);
    // GetValueAt returns values with FValueOffset taken off, while points store them with it, so
    // it is added back before storing.
    return index >= 0 ? index : InsertPointAt(time, float(GetValueAt(time) + FValueOffset), 0);
}

// Shifts no markers and does not call Changed, which keeps it cheap for long runs of points. The
// caller has to do both where they matter.
void TCustomMEnvelope::AppendPoint(double delta, float value, float tension) {
    FPoints.push_back(NewPoint(delta, value, tension));
}

void TCustomMEnvelope::AppendPointAfter(double time, float value, float tension) {
    AppendPoint(std::max(time - GetLength(), 0.0), value, tension);
}

void TCustomMEnvelope::DeletePoint(int index) {
    if (!CanDeletePoint(index)) return;
    // The next segment absorbs the deleted one, so later points keep their times: Deltas 0, 1, 2
    // without index 1 become 0, 3. This has to happen before the erase, while both Deltas are
    // still there.
    if (index < LastPointIndex()) FPoints[index + 1].Delta += FPoints[index].Delta;
    FPoints.erase(FPoints.begin() + index);
    ShiftMarkers(index, -1);
    Changed();
}

void TCustomMEnvelope::SetPoint(int index, double delta, float value, bool moveLater) {
    if (!HasPoint(index)) return;
    TMEnvPoint& point = FPoints[index];

    if (CanMovePoint(index)) {
        delta = std::max(delta, 0.0);
        const int last = LastPointIndex();
        // With moveLater the points behind travel along and the length changes, unless the last
        // point may not move; then the last segment absorbs the difference. Without moveLater the
        // next segment absorbs it.
        if (index < last && (!moveLater || !CanMovePoint(last))) {
            // One later point stays where it is: its segment gives the time that this one takes.
            TMEnvPoint& anchor = FPoints[moveLater ? last : index + 1];
            // The two segments share a fixed sum, so neither can become negative. With Deltas 1
            // and 2 a request for 1.5 leaves the anchor 1.5, and a request for 4 is cut to 3 and
            // leaves it 0.
            const double room = double(point.Delta) + anchor.Delta;
            delta = std::min(delta, room);
            anchor.Delta = float(room - delta);
        }
        point.Delta = float(delta);
    }

    point.Value = value;
    const int loopEnd = GetLoopEndIndex();
    // Both ends of a loop hold the same value, so that the jump back makes no step. Writing one
    // end therefore writes the other too.
    if (HasPoint(FLoopStartIndex) && (index == loopEnd || index == FLoopStartIndex))
        FPoints[loopEnd].Value = FPoints[FLoopStartIndex].Value = value;
    Changed();
}

// Call this after the list has changed. A marker on a deleted point becomes -1 and markers behind
// it follow their points. A delta of 0 moves nothing and just runs the loop check at the end.
void TCustomMEnvelope::ShiftMarkers(int index, int delta) {
    for (int* marker : {&FDecayIndex, &FLoopStartIndex, &FSustainIndex}) {
        if (*marker < 0 || *marker < index) continue;
        *marker = *marker == index && delta == -1 ? -1 : *marker + delta;
    }
    // Without a sustain point the loop ends at the last point, which may be another one now.
    if (FLoopStartIndex >= 0 && FSustainIndex < 0 && index >= LastPointIndex()) SetLoop(FLoopStartIndex, -1);
}

void TCustomMEnvelope::SetFlat(float value) {
    ClearMarkers();
    FPoints = {NewPoint(0, value, 0), NewPoint(FMaxLength, value, 0)};
}

void TCustomMEnvelope::SetLoop(int loopStart, int sustain) {
    if (!FCaps.Has(ecLoop)) return;
    FSustainIndex = sustain;
    // A loop start at or behind the sustain point is dropped: SetLoop(3, 3) leaves sustain 3 and
    // no loop.
    FLoopStartIndex = sustain >= 0 && loopStart >= sustain ? -1 : loopStart;
    // Setting the end point to what it already holds makes SetPoint copy its value to the loop
    // start. The value at the loop end wins.
    if (const int loopEnd = GetLoopEndIndex(); loopEnd >= 0)
        SetPoint(loopEnd, FPoints[loopEnd].Delta, FPoints[loopEnd].Value, false);
}

void TCustomMEnvelope::LoopWhole() {
    if (!FCaps.Has(ecLoop) || FPoints.empty()) return;
    if (FLoopStartIndex == 0 && GetLoopEndIndex() == LastPointIndex()) return;
    // SetLoop would otherwise overwrite the first point with the last value. A point added at the
    // same time as the last one, with the first value, leaves the curve before it as it was.
    if (FPoints.front().Value != FPoints.back().Value) {
        AppendPoint(0, FPoints.front().Value, 0);
        FPoints.back().Kind = ckHold;
    }
    SetLoop(0, LastPointIndex());
}

void TCustomMEnvelope::RemoveRedundantPoints() {
    // The first and last points stay. Points are just marked here, so indices hold still during
    // the loop. A marked neighbour still serves for comparison, because its value equals that of
    // the point before it.
    for (int i = 1; i < LastPointIndex(); ++i) {
        TMEnvPoint& point = FPoints[i];
        const TMEnvPoint& next = FPoints[i + 1];
        if (point.Value != FPoints[i - 1].Value) continue;
        if (IsPointFixed(i - 1) || IsPointFixed(i) || IsPointFixed(i + 1)) continue;
        if (next.Value == point.Value || (point.Kind == ckHold && next.Kind == ckHold)) point.Kind = ckRemoved;
    }
    CompactPoints();
}

// Removes the marked points in one pass, in place. A removed segment's time goes to the next point
// that stays: Deltas 1, 2, 3 without the middle one become 1, 5.
void TCustomMEnvelope::CompactPoints() {
    int kept = 0;
    double delta = 0;
    for (int i = 0; i < PointCount(); ++i) {
        const bool removed = FPoints[i].Kind == ckRemoved;
        // A marker that has been rewritten holds kept, which is at most i, so no later i can match
        // it a second time.
        for (int* marker : {&FDecayIndex, &FLoopStartIndex, &FSustainIndex})
            if (*marker == i) *marker = removed ? -1 : kept;

        delta += FPoints[i].Delta;
        if (removed) continue;
        FPoints[kept] = FPoints[i];
        FPoints[kept++].Delta = float(delta);
        delta = 0;
    }
    FPoints.resize(kept);
    // An analysis starts with millions of points and ends with a few.
    if (FPoints.size() < FPoints.capacity() / 4) FPoints.shrink_to_fit();
    ShiftMarkers(LastPointIndex(), 0);
    Changed();
}

void TCustomMEnvelope::TruncateToLength() {
    if (IsUnlimited()) return;
    // The end point is added while the points behind it still exist, so that its value is read
    // from the uncut curve.
    const int end = AddPointAt(FMaxLength);
    if (end == LastPointIndex()) return;
    FPoints.resize(end + 1);
    RemoveRedundantPoints();
}

void TCustomMEnvelope::FitToLength() {
    if (IsUnlimited()) return;
    if (FPoints.empty()) InsertPointAt(0, float(GetDefaultValue()), 0);
    if (FPoints.front().Delta > 0) InsertPointAt(0, FPoints.front().Value, 0);

    // A length of 4 with FMaxLength 1 scales the times by 0.25. A length of 0 cannot be scaled, so
    // a second point extends the last value to the end.
    if (const double length = GetLength(); length > 0)
        ScaleTimes(FMaxLength / length);
    else
        InsertPointAt(FMaxLength, FPoints.back().Value, 0);
}

void TCustomMEnvelope::ScaleTimes(double factor) {
    for (TMEnvPoint& point : FPoints) point.Delta = float(point.Delta * factor);
}

// Deltas 1, 2, 3 become times 1, 3, 6. Until TimesToDeltas has turned them back, no method that
// reads Delta as a distance may run on these points.
void TCustomMEnvelope::DeltasToTimes() {
    double time = 0;
    for (TMEnvPoint& point : FPoints) {
        time += point.Delta;
        point.Delta = float(time);
    }
}

double TCustomMEnvelope::TimesToDeltas() {
    double timeBefore = 0;
    for (TMEnvPoint& point : FPoints) {
        const double time = point.Delta;
        point.Delta = float(time - timeBefore);
        timeBefore = time;
    }
    return timeBefore;
}

void TCustomMEnvelope::InvertValues() {
    for (TMEnvPoint& point : FPoints) point.Value = 1 - point.Value;
    Changed();
}

void TCustomMEnvelope::ScaleValuesTo(double low, double high) {
    if (FPoints.empty()) return;
    // The result holds copies of the two points, so the loop below can overwrite the values
    // without changing its own scale.
    const auto [lowest, highest] = std::ranges::minmax(FPoints, {}, &TMEnvPoint::Value);
    const double range = double(highest.Value) - lowest.Value;
    // A flat envelope has no range to divide by and keeps its values. Otherwise the lowest goes to
    // low and the highest to high: with 0.2 to 0.6 mapped to 0 to 1, a value of 0.3 becomes 0.25.
    if (range > 0) {
        for (TMEnvPoint& point : FPoints)
            point.Value = float(low + (double(point.Value) - lowest.Value) * (high - low) / range);
    }
    Changed();
}

void TCustomMEnvelope::SpreadClosePoints() {
    constexpr double fullJumpTime = 0.04;
    for (int i = 1; i < PointCount(); ++i) {
        TMEnvPoint& point = FPoints[i];
        TMEnvPoint& previous = FPoints[i - 1];
        if (point.Delta >= fullJumpTime || !IsBendableLine(point.Kind)) continue;
        if (!CanMovePoint(i - 1) || i - 1 == FLoopStartIndex || i - 1 == FSustainIndex) continue;

        // The widening grows with the jump: Delta 0 and a jump of 0.5 ask for 0.02. The time comes
        // out of the segment before, as far as that has any, so just the previous point moves, to
        // an earlier time.
        const double wanted = (fullJumpTime - point.Delta) * std::abs(point.Value - previous.Value);
        const float shift = std::min(float(wanted), previous.Delta);
        previous.Delta -= shift;
        point.Delta += shift;
    }
    Changed();
}

} // namespace kestrin
