// "Create sequence": a rhythmic envelope from a pattern of 32 steps, each a small attack, decay, sustain and release.
#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "dsp/Random.h"
#include "envelope/CustomMEnvelope.h"
#include "forms/Input.h"
#include "graphics/text/Glyphs.h"
#include "tools/envelope/EnvelopeToolRun.h"
#include "tools/envelope/ToolControls.h"

#include <array>

namespace kestrin {

enum TStepState : int32_t { ssOff, ssOn, ssHold, ssStick };
/// Where an arpeggiator goes from a step.
enum TStepIncrement : int32_t { siNone, siTwoBack, siOneBack, siSame, siOneForward, siTwoForward };

/// The rows of a step, in the order in which the pattern view shows them.
enum TSequenceRow { srState, srIncrement, srAttackLevel, srDecaySlope, srSustainLevel, srReleaseSlope };
inline constexpr int SequenceRowCount = 6;

/// One step of the pattern. Levels and slopes run 0..65536.
struct TSequenceStep {
    int32_t State = ssOff;
    int32_t Increment = siOneForward; ///< A `TStepIncrement`.
    int32_t AttackLevel = 65536;      ///< 65536 is 1.
    int32_t DecaySlope = 32768;       ///< 32768 is straight.
    int32_t SustainLevel = 32768;     ///< A factor of the sustain control: 32768 is 1, 65536 is 2.
    int32_t ReleaseSlope = 32768;

    int32_t& Row(TSequenceRow row);
    int32_t Row(TSequenceRow row) const;
    bool operator==(const TSequenceStep&) const = default;
};

/// The glyph of an increment in the pattern view; none for 0, which goes nowhere.
constexpr char16_t IncrementGlyph(int32_t increment) {
    return increment >= siTwoBack && increment <= siTwoForward ? char16_t(gcTwoBack - (increment - siTwoBack))
                                                               : char16_t(0);
}

/// The fields of a step by row.
inline constexpr int32_t TSequenceStep::*SequenceRowFields[] = {
    &TSequenceStep::State,      &TSequenceStep::Increment,    &TSequenceStep::AttackLevel,
    &TSequenceStep::DecaySlope, &TSequenceStep::SustainLevel, &TSequenceStep::ReleaseSlope};

inline int32_t& TSequenceStep::Row(TSequenceRow row) {
    return this->*SequenceRowFields[row];
}
inline int32_t TSequenceStep::Row(TSequenceRow row) const {
    return this->*SequenceRowFields[row];
}

inline constexpr int SequenceStepCount = 32;
using TSequencePattern = std::array<TSequenceStep, SequenceStepCount>;

/// How a row is edited and drawn.
struct TSequenceRowInfo {
    int32_t Default;
    int32_t Max;
    TARGB Color; ///< Opaque.
};
extern const std::array<TSequenceRowInfo, SequenceRowCount> SequenceRows;

/// Eight steps on, the rest off, every other row at its default.
TSequencePattern DefaultSequencePattern();
/// The pattern that every opening of the tool shares, for the life of the process. Main thread only.
TSequencePattern& SequencePattern();
void ResetSequencePattern(TSequencePattern& pattern);

/// Bits of `RandomizeRows`, one for each row; the bit of the state row also draws the increments.
inline constexpr uint32_t AllSequenceRows = 0x7FFFFFFF;
constexpr uint32_t RowBit(TSequenceRow row) {
    return 1u << row;
}
/// Steps that are on become on, hold or stick, mostly on; increments go mostly one back or one forward; attack levels
/// are mostly high; slopes and sustain levels are even.
void RandomizeRows(TSequencePattern& pattern, uint32_t rows, Tmt19937& random);
/// Moves each step's value of the row by up to a twentieth of its range.
void HumanizeRow(TSequencePattern& pattern, TSequenceRow row, Tmt19937& random);
void ResetRow(TSequencePattern& pattern, TSequenceRow row);

/// The state after a click: forward with the left button, backward with another.
int32_t NextStepState(int32_t state, bool forward);
/// The step under a point of the pattern view; may lie outside the pattern.
int StepAt(int x, int stepWidth);
/// The value of a row at a height in its view, where `margin` is the view's inset and `height` the row's drawn range.
int32_t RowValueAt(TSequenceRow row, int y, int margin, int height);

/// The hint over a step: "^^Step 3^" and what the row edits; outside the pattern it names no step.
TString StepHint(int step, TSequenceRow row);

/// Drawing into the pattern with the mouse. On the step row a press cycles the state of the step under it and a drag
/// gives every step it passes the same state. On a level row a left drag draws free-hand and a drag with another
/// button a straight line from the press; with Shift the left button edits only the step pressed, and with Alt the
/// steps go back to their defaults. Coordinates are those of the row's view.
class TPatternDrag {
public:
    TPatternDrag(TSequencePattern& pattern, int stepWidth) : FPattern(pattern), FStepWidth(stepWidth) {}

    /// Returns whether the pattern changed.
    bool PressState(int x, bool leftButton);
    bool MoveState(int x);
    /// `margin` and `height` are as for `RowValueAt`.
    bool PressLevel(TSequenceRow row, TPoint at, int margin, int height, TShiftState shift);
    bool MoveLevel(TSequenceRow row, TPoint at, int margin, int height, TShiftState shift);
    void Release() { FDragValue = -1; }
    bool Dragging() const { return FDragValue >= 0; }

private:
    bool SetStep(int step, TSequenceRow row, int32_t value);

    TSequencePattern& FPattern;
    int FStepWidth;
    int FDragStep = 0;
    int32_t FDragValue = -1;
    int FLastStep = MaxInt;
    int FLastY = 0;
};

enum TSequenceMode { smNormal, smPingPong };

/// The controls of the tool, each field named after its control.
struct TSequenceSettings {
    static constexpr TStringView FormName = u"MEArpToolForm";

    int ModeSel = smNormal;
    int TimeMulWheel = 2;
    int SwingWheel = 0;
    int AttWheel = 0;
    int DecWheel = 500;
    int SusWheel = 800;
    int GateWheel = 550;

    static constexpr TToolControl<TSequenceSettings> Controls[] = {
        {u"ModeSel", &TSequenceSettings::ModeSel, smNormal, smPingPong, smNormal},
        {u"TimeMulWheel", &TSequenceSettings::TimeMulWheel, 0, 10, 2},
        {u"SwingWheel", &TSequenceSettings::SwingWheel, 0, 1000, 0},
        {u"AttWheel", &TSequenceSettings::AttWheel, 0, 900, 0},
        {u"DecWheel", &TSequenceSettings::DecWheel, 0, 900, 500},
        {u"SusWheel", &TSequenceSettings::SusWheel, 0, 1000, 800},
        {u"GateWheel", &TSequenceSettings::GateWheel, 100, 1000, 550},
    };
    bool operator==(const TSequenceSettings&) const = default;

    /// The length of a step in envelope time units.
    float StepLength() const;
};

/// Replaces the envelope's points by the sequence, looped and stretched over a bounded envelope's length. Arpeggiator
/// breaks are written only with `arpBreaks`. Ends with `Changed`.
void CreateSequence(TCustomMEnvelope& envelope, const TSequencePattern& pattern, const TSequenceSettings& settings,
                    bool arpBreaks);

/// The sequence rebuilds the envelope from scratch, so only accepting and cancelling bring the start back.
inline constexpr TEnvelopeToolStyle CreateSequenceStyle{u"create sequence", false, false, aeReload};

} // namespace kestrin
