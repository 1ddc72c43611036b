/*
 * Multiplies an amplitude envelope, walked by the base class, by a wave read at a 32-bit phase.
 * `Changed` derives the wave and the phase steps from the settings, and playback uses only these
 * derived values. Each play state carries its own phase, while `FPhase` is the one that seeking
 * moves and global notes start from.
 */
#include "envelope/MLFO.h"

#include "base/Stream.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

constexpr double FullSpeed = 65536;
/// The speed setting sweeps the rate from `SpeedRange`^0 - 1 to `SpeedRange`^1 - 1 rate units.
constexpr double SpeedRange = 10001;
constexpr double PhasePerRateUnit = PhaseCycle / 625;
constexpr double LargestPhaseStep = PhaseCycle * 3 / 16;
constexpr int FirstVersionWithPhase = 3;

// Speed 0 gives 0, 32768 about 99 and 65536 gives 10000 rate units, which at 625 units per cycle
// is 16 cycles per time unit.
double RateFromSpeed(double speed) {
    return std::pow(SpeedRange, speed / FullSpeed) - 1;
}

/// Twice exponential, so that the knob is fine around a triangle and still reaches a square wave.
float TensionFromSetting(int32_t setting) {
    // Setting 0 gives exactly 0, a straight line; 64 gives about 1675 and 128 about 1e18.
    const double amount = std::min(std::abs(double(setting)) / 128, 1.0);
    const float exponent = float(float(std::pow(21.0, amount) - 1) * 0.05);
    const float tension = float(std::pow(double(1e18f), double(exponent)) - 1);
    return setting < 0 ? -tension : tension;
}

/// A state that has stopped on the first point, held there or finished, has its delay behind it.
bool IsInDelay(const TMEnvPlayState& state) {
    return state.Point == 0 && state.Rate != 0 && state.Fraction < 1;
}

} // namespace

double LFOSpeedFromPeriod(double period) {
    // The inverse of `RateFromSpeed`: a period of 1/16 gives log(10001) / log(10001), so full
    // speed.
    return FullSpeed * std::log(PhaseCycle / (period * PhasePerRateUnit) + 1) / std::log(SpeedRange);
}

double LFOPeriodFromSpeed(double speed) {
    return PhaseCycle / RateFromSpeed(speed) / PhasePerRateUnit;
}

TMLFO::TMLFO() {
    FKind = ekLFO;
    FValueOffset = BipolarOffset;
    FCaps.Exclude(ecDecay);
}

void TMLFO::AfterConstruction() {
    TCustomMEnvelope::AfterConstruction();
    Changed();
}

TOwned<TCustomMEnvelope> TMLFO::CreateNew() const {
    return Make<TMLFO>();
}

TOwned<TCustomMEnvelope> TMLFO::Clone() const {
    // The running phase is not among the saved settings and depends on past seeks, so it is copied
    // by hand.
    TOwned<TCustomMEnvelope> clone = TCustomMEnvelope::Clone();
    auto& lfo = static_cast<TMLFO&>(*clone);
    lfo.FPhaseStep = FPhaseStep;
    lfo.FActiveStep = FActiveStep;
    lfo.FPhase = FPhase;
    return clone;
}

void TMLFO::Reset() {
    TCustomMEnvelope::Reset();
    // This equals the value offset set by the constructor, so the amplitude at this point is 0.
    FPoints.front().Value = float(BipolarOffset);
    FPhaseOffset = 0;
}

void TMLFO::Changed() {
    TCustomMEnvelope::Changed();
    SetupLFOWave(FWave, TensionFromSetting(FSettings[lsTension]), float(FSettings[lsSkew]) / 256,
                 float(FSettings[lsPulseWidth]) / 128, FModeFlags.Has(emBipolarTension));
    FPhaseStep = SpeedToStep(FTimeScale);
    FActiveStep = FModeFlags.Has(emFrozen) ? 0 : FPhaseStep;
}

uint32_t TMLFO::SpeedToStep(double timeSpan) const {
    const float rate = float(RateFromSpeed(FSettings[lsSpeed]));
    // The limit applies before the conversion to 32 bits; a longer step would wrap and pass for a
    // short one.
    return WrapPhase(std::min(rate * PhasePerRateUnit * timeSpan, LargestPhaseStep));
}

void TMLFO::StartPlayState(TMEnvPlayState& state) const {
    // A reused cursor would otherwise keep the output of its last note through the new delay.
    state = {};
    TCustomMEnvelope::StartPlayState(state);
    state.LfoPhase = FModeFlags.Has(emGlobal) ? FPhase : StartPhase();
}

void TMLFO::AdvancePlayState(TMEnvPlayState& state, double step) const {
    // Only the part of the step behind the delay moves the phase. At fraction 0.75 and rate 0.01
    // the delay has 25 units left, so a step of 40 runs the wave for 15. This must be worked out
    // before the base class moves the state.
    const double running = IsInDelay(state) ? std::max(step + (state.Fraction - 1) / state.Rate, 0.0) : step;
    TCustomMEnvelope::AdvancePlayState(state, step);
    if (IsInDelay(state)) return;
    state.LfoPhase += WrapPhase(running * FActiveStep);
    state.LfoOutput = state.Value * FWave.ValueAt(state.LfoPhase);
}

void TMLFO::SeekPlayState(TMEnvPlayState& state, double position) {
    TCustomMEnvelope::SeekPlayState(state, position);
    // Starting over from the wave's start makes the phase depend on the position alone, not on
    // earlier seeks.
    UpdatePhase();
    FPhase += WrapPhase(position * FPhaseStep);
    state.LfoPhase = FPhase;
}

void TMLFO::SaveSettings(TStream& stream) const {
    stream.WriteValue<TSettings>(FSettings);
    stream.WriteValue<uint32_t>(FPhaseOffset);
}

void TMLFO::LoadSettings(TStream& stream, int version) {
    const auto settings = stream.ReadValue<TSettings>();
    // Streams before version 3 hold no phase offset, and reading one would eat into the data that
    // follows.
    FPhaseOffset = version >= FirstVersionWithPhase ? stream.ReadValue<uint32_t>() : 0;
    FSettings = settings;
}

} // namespace kestrin
