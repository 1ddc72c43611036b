/*
 * Turns a pattern of steps into envelope points, and changes that pattern by mouse, by chance or
 * by reset. `CreateSequence` passes the steps up to the last active one through a single
 * `TSequenceWriter`, whose running position moves only with `Advance`, so a step's points must be
 * written before it. `TPatternDrag` keeps the state of a drag between mouse calls: a press starts
 * it, moves paint steps through `SetStep`, and `Release` ends it. The editing functions touch the
 * pattern alone; the envelope follows when `CreateSequence` runs again.
 */
#include "tools/envelope/SequenceTool.h"

#include <cmath>

namespace kestrin {

namespace {

constexpr int32_t FullLevel = 65536;
constexpr int32_t Straight = 32768;

constexpr float TimeMulValues[] = {0.125f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 3.0f, 4.0f};
// Repeats are the weights, since each entry is equally likely: on 5 in 9, hold 3 in 9, stick 1 in
// 9.
constexpr int32_t StepStatePicks[] = {ssOn, ssOn, ssOn, ssOn, ssOn, ssHold, ssHold, ssHold, ssStick};
constexpr int32_t IncrementPicks[] = {siOneBack,    siOneBack,    siOneBack,    siOneBack, siOneForward,
                                      siOneForward, siOneForward, siOneForward, siSame};
/// The arpeggiator break that each increment from 1 on writes.
constexpr TArpBreak IncrementBreaks[] = {abPrevious, abPrevious, abSame, abNext, abNext};

// Relies on the step's member defaults for the other rows, so those must agree with
// `SequenceRows`, or a fresh pattern would differ from one that was reset.
constinit TSequencePattern SharedPattern = [] {
    TSequencePattern pattern;
    for (int i = 0; i < 8; ++i) pattern[i].State = ssOn;
    return pattern;
}();

int RandomBelow(Tmt19937& random, int count) {
    // The upper bound keeps the index inside the tables even if the product comes out as `count`.
    return std::min(int(random.NextFraction() * count), count - 1);
}

/// The tension of a decay or release slope: 32768 is straight, either end the steepest curve.
float SlopeTension(int32_t slope) {
    // Slope 0 gives x = 1 and tension 1, 65536 gives -1. Halfway to an end the bend is still mild:
    // 49152 gives about -0.18.
    const float x = 1 - float(slope) / Straight;
    return float(Sign(x)) * (std::pow(21.0f, std::abs(x)) - 1) * 0.05f;
}

} // namespace

// Indexed by `TSequenceRow`, so the order must match that enum and `SequenceRowFields`.
const std::array<TSequenceRowInfo, SequenceRowCount> SequenceRows{{
    {ssOn, ssStick, TARGB(0xFFFFFFFF)},
    {4, 5, TARGB(0xFFFFFFFF)},
    {FullLevel, FullLevel, TARGB(0xFF5595FF)},
    {Straight, FullLevel, TARGB(0xFF55FFAA)},
    {Straight, FullLevel, TARGB(0xFFBFFF55)},
    {Straight, FullLevel, TARGB(0xFFFF8055)},
}};

TSequencePattern DefaultSequencePattern() {
    TSequencePattern pattern;
    ResetSequencePattern(pattern);
    return pattern;
}

TSequencePattern& SequencePattern() {
    return SharedPattern;
}

void ResetSequencePattern(TSequencePattern& pattern) {
    for (int i = 0; i < SequenceStepCount; ++i) {
        // The state row is left out because its reset depends on the step's place; `ResetRow` on
        // that row turns all 32 steps on instead.
        for (int row = srIncrement; row < SequenceRowCount; ++row)
            pattern[i].Row(TSequenceRow(row)) = SequenceRows[row].Default;
        pattern[i].State = i < 8 ? ssOn : ssOff;
    }
}

void RandomizeRows(TSequencePattern& pattern, uint32_t rows, Tmt19937& random) {
    const auto has = [rows](TSequenceRow row) { return (rows & RowBit(row)) != 0; };
    for (TSequenceStep& step : pattern) {
        if (has(srState)) {
            // Steps that are off stay off, which keeps the rhythm's rests and length, yet their
            // increments are still drawn below.
            if (step.State > ssOff) step.State = StepStatePicks[RandomBelow(random, std::size(StepStatePicks))];
            step.Increment = IncrementPicks[RandomBelow(random, std::size(IncrementPicks))];
        }
        if (has(srAttackLevel)) {
            const double r = random.NextFraction();
            // The exponential keeps most levels near the top: a draw of 0 gives 65536, 0.5 about
            // 63930, and one close to 1 about 13107, a fifth of full level.
            step.AttackLevel = Clamp(Round(FullLevel - (std::pow(1001.0, r) - 1) * 52.4288), 0, FullLevel);
        }
        for (const TSequenceRow row : {srDecaySlope, srSustainLevel, srReleaseSlope})
            if (has(row)) step.Row(row) = RandomBelow(random, FullLevel);
    }
}

// The shift runs from -3276 to 3277, a size that suits the rows reaching 65536; the clamp makes
// values near an end gather there.
void HumanizeRow(TSequencePattern& pattern, TSequenceRow row, Tmt19937& random) {
    for (TSequenceStep& step : pattern)
        step.Row(row) = Clamp(step.Row(row) + RandomBelow(random, 6554) - 3276, 0, SequenceRows[row].Max);
}

void ResetRow(TSequencePattern& pattern, TSequenceRow row) {
    for (TSequenceStep& step : pattern) step.Row(row) = SequenceRows[row].Default;
}

int32_t NextStepState(int32_t state, bool forward) {
    // Adding 4 keeps the remainder from going negative: back from off is (0 - 1 + 4) % 4 = 3,
    // stick.
    return (state + (forward ? 1 : -1) + 4) % 4;
}

int StepAt(int x, int stepWidth) {
    // Rounding down, unlike integer division, puts a point just left of the view in step -1 and
    // not in step 0. A width of 0 counts as 1.
    return FloorToInt(double(x) / std::max(stepWidth, 1));
}

int32_t RowValueAt(TSequenceRow row, int y, int margin, int height) {
    const int32_t max = SequenceRows[row].Max;
    if (height <= 1) return 0;
    // Increments are choices, so the height is split into six equal bands, with the highest
    // increment on top.
    if (row == srIncrement)
        return Clamp(Round((1 - double(y - margin) / height) * (max + 1) - PixelRoundingBias), 0, max);
    // Levels are continuous: the first pixel is the maximum and pixel `height - 1` is 0, hence the
    // early return for heights up to 1.
    return Clamp(Round((1 - double(y - margin) / (height - 1)) * max), 0, max);
}

float TSequenceSettings::StepLength() const {
    return TimeMulValues[Clamp(TimeMulWheel, 0, int(std::size(TimeMulValues)) - 1)];
}

namespace {

/// Writes the points of one sequence, step by step.
class TSequenceWriter {
public:
    // Takes the control values as shares of 1. Full swing is 0.75 of a step, so even steps last
    // 1.75 and odd ones 0.25 of it; no step reaches zero length and a pair keeps its total.
    TSequenceWriter(TCustomMEnvelope& envelope, const TSequenceSettings& settings, bool arpBreaks)
        : FEnvelope(envelope), FArpBreaks(arpBreaks), FStepLength(settings.StepLength()),
          FSwing(FStepLength * float(settings.SwingWheel) * 0.00075f), FAttack(float(settings.AttWheel) * 0.001f),
          FDecay(float(settings.DecWheel) * 0.001f), FSustain(float(settings.SusWheel) * 0.001f),
          FGate(float(settings.GateWheel) * 0.001f) {}

    /// The step's start: a zero point, unless the step before sticks, with the step's arpeggiator break.
    void Start(const TSequenceStep& step) {
        FEnvelope.AppendPointAfter(FPos, 0, 0);
        if (!FArpBreaks || step.Increment < siTwoBack) return;
        const int increment = std::min(step.Increment, int32_t(std::size(IncrementBreaks)));
        const TArpBreak arpBreak = IncrementBreaks[increment - siTwoBack];
        FEnvelope.Points().back().ArpBreak = arpBreak;
        // Two steps away takes two breaks at one time.
        if (increment == siTwoBack || increment == siTwoForward) {
            FEnvelope.AppendPoint(0, 0, 0);
            FEnvelope.Points().back().ArpBreak = arpBreak;
        }
    }

    /// Returns the time within the step at which the attack ends.
    double Attack(float level, double length) {
        // A quieter step also attacks for a shorter time, so the rise is equally steep at every
        // level.
        const double attack = length * FAttack * level;
        FEnvelope.AppendPointAfter(FPos + attack, level, 0);
        return attack;
    }

    void DecayAndRelease(const TSequenceStep& step, float level, double attack, double length) {
        // Each phase takes its share of what the one before left. In a step of 0.5 without attack,
        // decay 500 ends at 0.25; gate 550 then ends the release at 0.3875, while a held step
        // fills the whole 0.5.
        const double decayEnd = attack + (length - attack) * FDecay;
        // The step's factor can double the sustain control, so 0.8 at 65536 would be 1.6 and is
        // cut to 1.
        const float sustain = std::min(level * FSustain * float(step.SustainLevel) / Straight, 1.0f);
        FEnvelope.AppendPointAfter(FPos + decayEnd, sustain, SlopeTension(step.DecaySlope));
        const double gate = step.State == ssOn ? (length - decayEnd) * FGate : length - decayEnd;
        FEnvelope.AppendPointAfter(FPos + decayEnd + gate, 0, SlopeTension(step.ReleaseSlope));
    }

    /// Even steps are longer by the swing, odd ones shorter.
    double StepLength(int j) const { return j % 2 == 0 ? FStepLength + FSwing : FStepLength - FSwing; }
    void Advance(double length) { FPos += length; }

private:
    TCustomMEnvelope& FEnvelope;
    bool FArpBreaks;
    // `FStepLength` must stay declared before `FSwing`, whose initialiser reads it.
    float FStepLength, FSwing, FAttack, FDecay, FSustain, FGate;
    double FPos = 0;
};

/// The number of steps up to the last one that is not off.
int ActiveSteps(const TSequencePattern& pattern) {
    // Off steps between active ones still count and become rests; only those at the end are
    // dropped.
    int count = SequenceStepCount;
    while (count > 0 && pattern[count - 1].State == ssOff) --count;
    return count;
}

} // namespace

void CreateSequence(TCustomMEnvelope& envelope, const TSequencePattern& pattern, const TSequenceSettings& settings,
                    bool arpBreaks) {
    const int count = ActiveSteps(pattern);
    envelope.Reset();
    envelope.ClearPoints();
    envelope.SetModeFlags(envelope.ModeFlags() | TEnvelopeModes{emTempoBased, emGlobal});
    // With every step off there is nothing to loop, so the envelope goes back to its reset state.
    if (count == 0) {
        envelope.Reset();
        return envelope.Changed();
    }

    TSequenceWriter writer(envelope, settings, arpBreaks);
    // Ping-pong plays the steps forward and then backward, with both end steps twice: for 8 steps,
    // j = 8 reads step 7 and j = 15 step 0.
    const int last = settings.ModeSel > smNormal ? 2 * count : count;
    bool stick = false;
    for (int j = 0;; ++j) {
        // At j = 2 * `count` the mirrored index is -1, which the clamp turns into step 0.
        const TSequenceStep& step = pattern[Clamp(j < count ? j : 2 * count - j - 1, 0, SequenceStepCount - 1)];
        const double length = writer.StepLength(j);
        const float level = step.State != ssOff ? float(step.AttackLevel) / FullLevel : 0;
        double attack = 0;
        // After a sticking step neither a zero point nor an attack is written, so the curve runs
        // on into this step. The round at `last` always writes the closing zero point and leaves
        // before any attack.
        if (j == last || !stick) {
            writer.Start(step);
            if (j == last) break;
            attack = writer.Attack(level, length);
        }
        stick = step.State >= ssStick;
        if (!stick) writer.DecayAndRelease(step, level, attack, length);
        writer.Advance(length);
    }

    envelope.SetLoop(0, envelope.LastPointIndex());
    envelope.RemoveRedundantPoints();
    envelope.FitToLength();
    envelope.Changed();
}

} // namespace kestrin

namespace kestrin {

namespace {

constexpr TStringView RowHints[] = {
    u"Off / on / hold / stick", u"Arpeggiator increment", u"Attack level", u"Decay slope",
    u"Sustain level",           u"Release slope"};

} // namespace

TString StepHint(int step, TSequenceRow row) {
    // The level rows name what they edit in the tabs above them, so their hint is that of the increments.
    const TStringView what = row == srState ? RowHints[srState] : RowHints[srIncrement];
    const TString where = step >= 0 && step < SequenceStepCount ? u"Step " + IntToStr(step + 1) : TString();
    return u"^^" + where + u"^" + TString(what);
}

bool TPatternDrag::SetStep(int step, TSequenceRow row, int32_t value) {
    // Steps outside the pattern are ignored here, so drags may run past either edge without checks
    // of their own.
    if (step < 0 || step >= SequenceStepCount || FPattern[step].Row(row) == value) return false;
    FPattern[step].Row(row) = value;
    return true;
}

bool TPatternDrag::PressState(int x, bool leftButton) {
    const int step = StepAt(x, FStepWidth);
    if (step < 0 || step >= SequenceStepCount) return false;
    // The state is chosen once at the press; the drag then paints it and does not cycle each step
    // it passes.
    FDragValue = NextStepState(FPattern[step].State, leftButton);
    FPattern[step].State = FDragValue;
    // Starting one step before lets `MoveState` walk onto the pressed step, which already has the
    // value.
    FDragStep = step - 1;
    MoveState(x);
    return true;
}

bool TPatternDrag::MoveState(int x) {
    if (!Dragging()) return false;
    const int target = StepAt(x, FStepWidth);
    bool changed = false;
    // Goes through every step in between, so a fast move leaves no gaps: from 3 to 6 it paints 4,
    // 5 and 6.
    while (FDragStep != target) {
        FDragStep += FDragStep < target ? 1 : -1;
        changed |= SetStep(FDragStep, srState, FDragValue);
    }
    return changed;
}

bool TPatternDrag::PressLevel(TSequenceRow row, TPoint at, int margin, int height, TShiftState shift) {
    // Any value from 0 up would do: it only marks the drag as running, as levels come from the
    // mouse height.
    FDragValue = 1;
    // Marks that there is no starting point yet; the first `MoveLevel` takes its own position as
    // one.
    FLastStep = MaxInt;
    return MoveLevel(row, at, margin, height, shift);
}

bool TPatternDrag::MoveLevel(TSequenceRow row, TPoint at, int margin, int height, TShiftState shift) {
    if (!Dragging()) return false;
    const bool left = shift.Has(ssLeft);
    const int y = row > srIncrement ? at.Y - 1 : at.Y;
    int step = StepAt(at.X, FStepWidth);
    if (FLastStep == MaxInt) {
        FLastStep = step;
        FLastY = y;
    }
    // Pins the drag to its last step, so only the height counts.
    if (left && shift.Has(ssShift)) step = FLastStep;

    bool changed = false;
    const int direction = step >= FLastStep ? 1 : -1;
    for (int i = FLastStep;; i += direction) {
        double atY = left ? y : FLastY;
        // Interpolates between the two ends, skipped within a single step, where it would divide
        // by zero. From step 2 at height 10 to step 6 at 50, step 4 gets 30.
        if (step != FLastStep) atY = FLastY + double(y - FLastY) * (i - FLastStep) / (step - FLastStep);
        const int32_t value =
            shift.Has(ssAlt) ? SequenceRows[row].Default : RowValueAt(row, Round(atY), margin, height);
        changed |= SetStep(i, row, value);
        if (i == step) break;
    }
    // Free-hand drawing continues from here; with another button the start stays at the press, so
    // each move draws the line from there again.
    if (left) {
        FLastStep = step;
        FLastY = y;
    }
    return changed;
}

} // namespace kestrin
