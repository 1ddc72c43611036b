/*
 * Sets up, copies and queries an envelope, and recomputes the data that depends on its points and
 * markers. A point stores only the time since the one before it, so absolute times and section
 * lengths are sums of `Delta`. Edits to points, markers or the value offset become usable once
 * `Changed` has run: it first repairs markers and times, then derives the segments and level
 * weights, and last the loop and arpeggiator flags, each step relying on the repaired data.
 */
#include "envelope/CustomMEnvelope.h"

#include "envelope/Curves.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

/// The time that the segments ending at the points `first`..`last` take together.
double SumDeltas(const TMEnvPoints& points, int first, int last) {
    double sum = 0;
    // An empty range, such as the release when the sustain point is the last point, adds up to 0.
    for (int i = first; i <= std::min(last, int(points.size()) - 1); ++i) sum += points[i].Delta;
    return sum;
}

float ShareOfSection(double time, double sectionTime) {
    // The floor keeps a section without length from dividing by zero: its share becomes 0 /
    // (1/65536) = 0.
    constexpr double shortestSection = 1.0 / 65536;
    return float(time / std::max(sectionTime, shortestSection));
}

} // namespace

void TCustomMEnvelope::AfterConstruction() {
    TObject::AfterConstruction();
    // `Reset` calls the virtual `GetDefaultValue`, which inside a constructor would not yet reach
    // a subclass's override.
    Reset();
}

void TCustomMEnvelope::Reset() {
    FModeFlags = {};
    FEnabled = EnabledWord;
    ClearMarkers();
    ClearPoints();
    AppendPoint(0, float(GetDefaultValue()), 0);
}

TOwned<TCustomMEnvelope> TCustomMEnvelope::CreateNew() const {
    return Make<TCustomMEnvelope>();
}

TOwned<TCustomMEnvelope> TCustomMEnvelope::Clone() const {
    TOwned<TCustomMEnvelope> clone = CreateNew();
    clone->FTimeScale = FTimeScale;
    clone->SetValueOffset(FValueOffset);
    clone->FCaps = FCaps;
    clone->FClamp = FClamp;
    // The kind has to be set before `Assign`, which copies nothing between envelopes of different
    // kinds.
    clone->FKind = FKind;
    clone->FMaxLength = FMaxLength;
    clone->FTimeUnit = FTimeUnit;
    clone->Assign(*this);
    return clone;
}

void TCustomMEnvelope::TakeCurve(TCustomMEnvelope& source) {
    // The source gives up its points but keeps its marker indices, so it needs new points and a
    // `Changed` of its own before it is used again.
    FPoints = std::move(source.FPoints);
    FModeFlags = source.FModeFlags;
    FEnabled = source.FEnabled;
    FDecayIndex = source.FDecayIndex;
    FLoopStartIndex = source.FLoopStartIndex;
    FSustainIndex = source.FSustainIndex;
    Changed();
}

void TCustomMEnvelope::SetValueOffset(double offset) {
    FValueOffset = offset;
    Changed();
}

double TCustomMEnvelope::SetTimeScale(double normal, double tempoBased) {
    const double scale = FModeFlags.Has(emTempoBased) ? tempoBased : normal;
    // Taken before the old scale is overwritten: going from 2 to 3 gives 1.5.
    FTimeScaleRatio = scale / FTimeScale;
    FTimeScale = scale;
    return FTimeScaleRatio;
}

int TCustomMEnvelope::GetLoopEndIndex() const {
    return FLoopStartIndex < 0 ? -1 : SustainOrLast();
}

bool TCustomMEnvelope::IsPointFixed(int index) const {
    return HasPoint(index) && (FPoints[index].ArpBreak != abNone || index == FDecayIndex || index == FLoopStartIndex ||
                               index == FSustainIndex);
}

double TCustomMEnvelope::GetPointTime(int index) const {
    return SumDeltas(FPoints, 0, index);
}

int TCustomMEnvelope::FindPointAtTime(double time) const {
    double pointTime = 0;
    for (int i = 0; i < PointCount(); ++i) {
        pointTime += FPoints[i].Delta;
        if (std::abs(pointTime - time) < EnvelopeEpsilon) return i;
    }
    return -1;
}

int TCustomMEnvelope::GetStepCount(int index) const {
    return HasPoint(index) ? kestrin::GetStepCount(FPoints[index]) : -1;
}

TString TCustomMEnvelope::GetTensionText(int index) const {
    return HasPoint(index) ? kestrin::GetTensionText(FPoints[index]) : TString();
}

void TCustomMEnvelope::Changed() {
    // Playback indexes the points by the markers, so none may outlive its point.
    for (int* marker : {&FDecayIndex, &FLoopStartIndex, &FSustainIndex})
        if (!HasPoint(*marker)) *marker = -1;
    for (TMEnvPoint& point : FPoints) point.Delta = std::max(point.Delta, 0.0f);

    // Unlike `GetLoopEndIndex`, this keeps a sustain point that has no loop start: sustain 3
    // without a loop gives 3, not -1.
    FLoopEndIndex = FSustainIndex >= 0 ? FSustainIndex : GetLoopEndIndex();
    DeriveSegments();
    DeriveLevelWeights();

    // A loop whose segments take no time could repeat without the position ever advancing. No
    // `Delta` is negative by now, so the sum is 0 only if each of them is.
    FHoldAtLoopEnd = FLoopStartIndex >= 0 && SumDeltas(FPoints, FLoopStartIndex + 1, FLoopEndIndex) <= 0;
    // Only breaks up to the sustain point count; without one the index is -1 and the range is
    // empty.
    FArpActive = !FHoldAtLoopEnd && std::any_of(FPoints.begin(), FPoints.begin() + (FSustainIndex + 1),
                                                [](const TMEnvPoint& point) { return point.ArpBreak != abNone; });
}

void TCustomMEnvelope::DeriveSegments() {
    for (int i = 1; i < PointCount(); ++i) {
        TSegmentNeighbours neighbours;
        if (FPoints[i].Kind == ckSmooth) neighbours = {Neighbour(i, -2), Neighbour(i, -1), Neighbour(i, +1)};
        DeriveSegment(FPoints[i], neighbours);
    }
}

/// Inside a loop the neighbours lie across the seam, so that a smooth curve stays smooth as it repeats.
const TMEnvPoint* TCustomMEnvelope::Neighbour(int index, int distance) const {
    const int loopStart = LoopStartOrEnd();
    const int loopEnd = SustainOrLast();
    int neighbour = index + distance;
    // Wrapping needs a loop of at least two segments. With the loop from 2 to 5, the point after 5
    // is 6 - 3 = 3, and two before 3 is 1 + 3 = 4.
    if (loopStart + 1 < loopEnd && index > loopStart && index <= loopEnd) {
        while (neighbour <= loopStart) neighbour += loopEnd - loopStart;
        while (neighbour > loopEnd) neighbour -= loopEnd - loopStart;
    }
    return HasPoint(neighbour) ? &FPoints[neighbour] : nullptr;
}

/// The weight falls to 0 at the decay point, so the peak keeps its height; it is 1 through the loop and fades out
/// again during the release.
void TCustomMEnvelope::DeriveLevelWeights() {
    const int decay = std::max(FDecayIndex, 0);
    const int loopStart = LoopStartOrEnd();
    const int sustain = SustainOrLast();
    const double attackTime = SumDeltas(FPoints, 0, decay);
    const double decayTime = SumDeltas(FPoints, decay + 1, loopStart);
    const double releaseTime = SumDeltas(FPoints, sustain + 1, LastPointIndex());

    // `time` is the distance to the decay point at first, then the distance from it, and in the
    // release the distance to the end. With deltas 0, 1, 3 and decay point 2, the attack weights
    // are 4/4, 3/4 and 0.
    double time = attackTime;
    for (int i = 0; i < PointCount(); ++i) {
        TMEnvPoint& point = FPoints[i];
        if (i < decay) {
            time -= point.Delta;
            point.LevelWeight = ShareOfSection(time, attackTime);
        } else if (i == decay) {
            time = 0;
            point.LevelWeight = 0;
        } else if (i <= sustain) {
            time += point.Delta;
            point.LevelWeight = i <= loopStart ? ShareOfSection(time, decayTime) : 1;
            // From here the time counts down, so the weight reaches 0 at the last point.
            if (i == sustain) time = releaseTime;
        } else {
            time -= point.Delta;
            point.LevelWeight = FCaps.Has(ecFullReleaseLevel) ? 1 : ShareOfSection(time, releaseTime);
        }
    }
}

} // namespace kestrin
