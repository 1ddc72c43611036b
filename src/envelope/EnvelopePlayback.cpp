// The two walks over an envelope: the scan, with the renderers built on it, and playback.

#include "base/Numbers.h"
#include "envelope/Curves.h"
#include "envelope/CustomMEnvelope.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrin {

namespace {

/// The time by which the state has run past the end of its segment.
double TimeLeftOver(const TMEnvPlayState& state, double step) {
    // Fraction counts segments and Rate is segments per unit of time: Fraction 1.5 at Rate 0.25
    // has run over by 2. At Rate 0 no time was used, so the whole step is left.
    return state.Rate != 0 ? (state.Fraction - 1) / state.Rate : step;
}

/// Puts the state `elapsed` into a segment. One without duration is passed at once, with the time intact.
void EnterSegment(TMEnvPlayState& state, double duration, double timeScale, double elapsed) {
    // Without duration, Rate 1 and Fraction elapsed + 1 make the caller's loop run again, and
    // TimeLeftOver then gives back exactly that elapsed time: 0.3 becomes Fraction 1.3 and then
    // 0.3 again.
    state.Rate = duration > 0 ? timeScale / duration : 1;
    state.Fraction = duration > 0 ? elapsed * state.Rate : elapsed + 1;
}

// At Rate 0 further advances add nothing, so the value stands still. ReleasePlayState wakes such a
// state by setting Fraction to 1.
void Stop(TMEnvPlayState& state) {
    state.Fraction = 0;
    state.Rate = 0;
}

// StartValue and DeltaValue are cleared as well as Value, because UpdateValue computes Value from
// them on the next advance and would bring the old level back.
void FinishSilently(TMEnvPlayState& state) {
    state.Stage = state.Marker = esFinished;
    state.Point = 0;
    state.StartValue = state.DeltaValue = state.Value = state.LfoOutput = 0;
    Stop(state);
}

/// Bounds the work of one advance, however short the loop is.
class TLoopGuard {
public:
    /// Called at each jump back to the loop start; false when the pass before it took no time.
    bool Admit(double& timeLeft) {
        if (FTimeAtLastJump) {
            // The time left falls during one advance, so the difference between two jumps is the
            // length of a pass. The negated test also refuses NaN.
            const double pass = *FTimeAtLastJump - timeLeft;
            if (!(pass > 0)) return false;
            // Passes are taken to be equally long, so whole ones can be skipped: with a pass of
            // 0.001 and 10.0004 left, more than 4096 passes remain and fmod leaves 0.0004.
            if (timeLeft > pass * MostPassesWalked) timeLeft = std::fmod(timeLeft, pass);
        }
        FTimeAtLastJump = timeLeft;
        return true;
    }

private:
    static constexpr double MostPassesWalked = 4096;
    std::optional<double> FTimeAtLastJump;
};

template <class TValue>
void RenderScan(const TCustomMEnvelope& envelope, TMEnvPlayState& state, std::span<TValue> buffer, double step) {
    for (TValue& value : buffer) {
        // The value is written before the advance, so the first element shows the state as it came
        // in, and the state ends one step past the last element.
        value = state.Value;
        envelope.AdvanceScan(state, step);
    }
}

template <class TValue>
void RenderFromStart(const TCustomMEnvelope& envelope, std::span<TValue> buffer, double step) {
    // Without a step the buffer spans the whole length with a value on both ends: 5 values over a
    // length of 1 are 0.25 apart. A single value has no gap to divide by.
    if (step <= 0 && buffer.size() > 1) step = envelope.MaxLength() / double(buffer.size() - 1);
    TMEnvPlayState state;
    envelope.StartScanState(state);
    RenderScan(envelope, state, buffer, step);
}

} // namespace

float TCustomMEnvelope::GetPointValue(int index, float amount) const {
    const TMEnvPoint& point = FPoints[index];
    double value = point.Value;
    if (amount != 0) {
        value += double(point.LevelWeight) * amount;
        // The limits apply to the stored scale, before FValueOffset comes off. With an amount of 0
        // the point's value passes unclamped.
        if (FClamp) value = std::min(std::max(value, FMinValue), FMaxValue);
    }
    return float(value - FValueOffset);
}

/// Until its time has come the first point's value holds.
void TCustomMEnvelope::EnterFirstSegment(TMEnvPlayState& state) const {
    state.Point = 0;
    state.LevelOffset = state.DeltaValue = state.LfoOutput = 0;
    state.StartValue = state.Value = GetPointValue(0);
    // A first point with Delta 0 starts at Fraction 1, so the first advance, even one by 0, passes
    // it.
    EnterSegment(state, FPoints[0].Delta, FTimeScale, 0);
}

void TCustomMEnvelope::UpdateValue(TMEnvPlayState& state) const {
    // DeltaValue is 0 in flat and finished segments; the shape is not evaluated for those.
    if (state.DeltaValue == 0)
        state.Value = state.StartValue;
    else
        state.Value = float(state.StartValue + SegmentShape(FPoints[state.Point], state.Fraction) * state.DeltaValue);
}

// A scan goes through the points once, from first to last. It ignores loop, sustain and release,
// which belong to the play state.
void TCustomMEnvelope::StartScanState(TMEnvPlayState& state) const {
    if (FPoints.empty()) return FinishSilently(state);
    state.Stage = esAttack;
    EnterFirstSegment(state);
}

void TCustomMEnvelope::AdvanceScan(TMEnvPlayState& state, double step) const {
    if (!HasPoint(state.Point)) return FinishSilently(state);

    state.Fraction += step * state.Rate;
    while (state.Fraction >= 1 || state.Fraction < 0) {
        const double timeLeft = TimeLeftOver(state, step);
        state.StartValue = GetPointValue(state.Point);
        // The loop ends because each turn either moves Point forward or stops here, where the last
        // value stays for good.
        if (state.Point == LastPointIndex()) {
            state.Stage = esFinished;
            state.DeltaValue = 0;
            Stop(state);
            break;
        }
        ++state.Point;
        state.DeltaValue = GetPointValue(state.Point) - state.StartValue;
        EnterSegment(state, FPoints[state.Point].Delta, 1, timeLeft);
    }
    UpdateValue(state);
}

float TCustomMEnvelope::GetValueAt(double time) const {
    // Every note asks this of every map, so the plain case goes straight to its segment.
    if (time >= 0 && !FPoints.empty() && FPoints[0].Delta == 0) {
        int index = 1;
        // A time that falls exactly on a point passes it, so of several points at one time the
        // last one counts. With Deltas 0, 1, 2 and time 2 the walk ends at index 2 with 1 left,
        // which is Fraction 0.5.
        for (; index < PointCount() && time >= FPoints[index].Delta; ++index) time -= FPoints[index].Delta;
        // The values as `GetPointValue` gives them without a level offset.
        const auto valueOf = [&](int i) { return float(double(FPoints[i].Value) - FValueOffset); };
        const float from = valueOf(index - 1);
        // Past the last point rise is 0, which keeps the next line from reading FPoints beyond its
        // end. Elsewhere the walk stopped at a Delta greater than the remaining time, so the
        // division is never by 0.
        const float rise = index < PointCount() ? valueOf(index) - from : 0;
        return rise == 0 ? from : float(from + QuickSegmentShape(FPoints[index], time / FPoints[index].Delta) * rise);
    }

    TMEnvPlayState state;
    StartScanState(state);
    AdvanceScan(state, time);
    return state.Value;
}

void TCustomMEnvelope::RenderSingles(std::span<float> buffer, double step) const {
    RenderFromStart(*this, buffer, step);
}

void TCustomMEnvelope::RenderDoubles(std::span<double> buffer, double step) const {
    RenderFromStart(*this, buffer, step);
}

void TCustomMEnvelope::RenderFrom(std::span<float> buffer, double startPos, double frameCount) const {
    const double step = FMaxLength / frameCount;
    // Elements before the start get the first value. With startPos 2.25 two are filled and the
    // scan then advances by 0.75 of a step. A negative start fills none and enters the curve part
    // way: -3 advances by 4 steps.
    const int lead = std::clamp(Trunc(float(startPos)), 0, int(buffer.size()));
    TMEnvPlayState state;
    StartScanState(state);
    std::ranges::fill(buffer.first(lead), state.Value);
    AdvanceScan(state, (1 - (startPos - lead)) * step);
    RenderScan(*this, state, buffer.subspan(lead), step);
}

// The arpeggio fields start as "no arpeggio": ArpCount -1 makes PassArpBreak skip its stepping.
// TimeFactors and SustainOffset are not touched here, though playback reads them.
void TCustomMEnvelope::StartPlayState(TMEnvPlayState& state) const {
    state.ArpPos = state.ArpTarget = state.ArpCount = -1;
    state.ArpValue = 0;
    state.ArpHeld = false;
    state.HoldAtLoopEnd = FHoldAtLoopEnd;
    if (!Enabled() || FPoints.empty()) return FinishSilently(state);
    state.Stage = state.Marker = FDecayIndex < 0 ? esDecay : esAttack;
    EnterFirstSegment(state);
}

void TCustomMEnvelope::AdvancePlayState(TMEnvPlayState& state, double step) const {
    if (!HasPoint(state.Point)) return FinishSilently(state);

    // The guard compares times left within one advance, so it must start fresh in each call.
    TLoopGuard loopGuard;
    state.Fraction += step * state.Rate;
    while (state.Fraction >= 1) {
        double timeLeft = TimeLeftOver(state, step);
        // The start value uses the level offset from before the move and the target below the one
        // after it. When the decay point changes the offset, the difference is therefore spread
        // over the next segment.
        state.StartValue = GetPointValue(state.Point, state.LevelOffset);
        PassArpBreak(state);
        const TMove move = MoveToNextPoint(state);

        // A held arpeggio note keeps its frozen value, but the state goes on through the segments,
        // since it has to reach the next break.
        if (state.ArpHeld) state.StartValue = state.ArpValue;
        state.DeltaValue = state.ArpHeld ? 0 : GetPointValue(state.Point, state.LevelOffset) - state.StartValue;

        if (move == TMove::Stop || (move == TMove::Loop && !loopGuard.Admit(timeLeft)))
            Stop(state);
        else
            EnterSegment(state, SegmentDuration(state), FTimeScale, timeLeft);
    }
    UpdateValue(state);
}

void TCustomMEnvelope::PassArpBreak(TMEnvPlayState& state) const {
    const TArpBreak arpBreak = FPoints[state.Point].ArpBreak;
    if (!FArpActive || state.Stage >= esReleased || arpBreak == abNone) return;

    if (state.Stage == esReleasePending) {
        // Clearing ArpPos first makes ReleasePlayState see no sounding arpeggio. Otherwise it
        // could find another break ahead and postpone the release again.
        state.ArpPos = -1;
        ReleasePlayState(state);
    } else if (state.ArpCount > 0) {
        // Adding ArpCount before the remainder keeps a step back from going negative: position 0,
        // step -1 and count 3 give 2.
        state.ArpPos = (std::max(state.ArpPos, 0) + (arpBreak - abSame) + state.ArpCount) % state.ArpCount;
        state.ArpHeld = state.ArpPos != state.ArpTarget;
        state.ArpValue = state.StartValue;
    }
}

TCustomMEnvelope::TMove TCustomMEnvelope::MoveToNextPoint(TMEnvPlayState& state) const {
    const bool sustaining = FLoopEndIndex >= 0 && state.Point >= FLoopEndIndex && state.Stage < esReleased;
    if (sustaining) {
        if (FLoopStartIndex < 0) return TMove::Stop;
        state.Marker = esLooped;
        // Point names the end of the current segment, so a pass begins with the point after the
        // loop start. It can start from the loop end's value because both ends hold the same one.
        state.Point = std::min(FLoopStartIndex + 1, LastPointIndex());
        return state.HoldAtLoopEnd || FHoldAtLoopEnd ? TMove::Stop : TMove::Loop;
    }

    if (FDecayIndex >= 0 && state.Point >= FDecayIndex && state.Marker < esDecay) {
        // Taking the greater stage keeps a pending release pending when the decay point is passed.
        state.Stage = std::max(state.Stage, esDecay);
        state.Marker = esDecay;
        state.LevelOffset = state.SustainOffset;
    }
    if (state.Point == LastPointIndex()) {
        state.Stage = esFinished;
        return TMove::Stop;
    }
    ++state.Point;
    return TMove::Forward;
}

double TCustomMEnvelope::SegmentDuration(const TMEnvPlayState& state) const {
    TADSRIndex section = state.Stage < esDecay ? aiAttack : aiDecay;
    if (state.Stage >= esReleased && FSustainIndex >= 0) section = aiRelease;
    return double(FPoints[state.Point].Delta) * state.TimeFactors[section];
}

/// Only a break that playback will reach counts: waiting for any other would leave the note hanging.
bool TCustomMEnvelope::HasArpBreakAhead(const TMEnvPlayState& state) const {
    if (!FArpActive) return false;
    const bool looping = FLoopStartIndex >= 0;
    if (looping && state.Rate == 0) return false;
    // In a running loop, breaks behind the state come round again, so the search goes back to the
    // first point of a pass: at Point 5 with loop start 1 it begins at 2.
    const int first = looping && !state.HoldAtLoopEnd ? std::min(state.Point, FLoopStartIndex + 1) : state.Point;
    for (int i = first; i <= SustainOrLast(); ++i)
        if (FPoints[i].ArpBreak != abNone) return true;
    return false;
}

void TCustomMEnvelope::ReleasePlayState(TMEnvPlayState& state) const {
    if (state.Stage >= esReleased) return;

    const bool soundingInArpeggio = state.ArpPos >= 0 && !state.ArpHeld && state.ArpCount >= 2;
    state.Stage = soundingInArpeggio && HasArpBreakAhead(state) ? esReleasePending : esReleased;
    if (state.Stage == esReleased && HasPoint(FSustainIndex)) {
        // Jump to the sustain point and offset it to the current value, so that the release starts without a step.
        const TMEnvPoint& sustain = FPoints[FSustainIndex];
        const double sustainValue = sustain.Value + double(sustain.LevelWeight) * state.LevelOffset - FValueOffset;
        // With LevelWeight 1, sustain value 0.5, no offsets and a current value of 0.8,
        // LevelOffset becomes 0.3, and GetPointValue gives 0.8 for the sustain point, barring its
        // limits.
        state.LevelOffset += float(state.Value - sustainValue);
        state.Point = FSustainIndex;
        state.Fraction = 1;
        state.ArpHeld = false;
        state.Marker = esReleased;
    }
    // A state standing still would not move by itself. Fraction 1 makes the next advance leave its
    // point with the whole step at hand.
    if (state.Rate == 0) state.Fraction = 1;
}

void TCustomMEnvelope::SeekPlayState(TMEnvPlayState& state, double position) {
    StartPlayState(state);
    if (position >= 0) {
        // WrapLoopTime works in the time of the points, so the position is scaled for it and
        // scaled back; AdvancePlayState applies FTimeScale itself.
        AdvancePlayState(state, WrapLoopTime(position * FTimeScale) / FTimeScale);
    } else if (state.Stage != esFinished) {
        // A negative position is a wait with the first value held: -4 gives Rate 0.25, so Fraction
        // reaches 1 after 4 units.
        state.Rate = -1 / position;
        state.Fraction = 0;
    }
}

double TCustomMEnvelope::WrapLoopTime(double time) const {
    if (FLoopStartIndex < 0) return time;
    const double start = GetPointTime(FLoopStartIndex);
    const double length = GetPointTime(GetLoopEndIndex()) - start;
    if (length <= 0 || time < start) return time;
    // Takes off whole passes: time 10 with a loop from 2 of length 3 becomes 4. Rounding to float
    // first lets a quotient a hair below a whole number count as whole.
    return time - std::trunc(float((time - start) / length)) * length;
}

} // namespace kestrin
