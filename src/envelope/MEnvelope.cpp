/*
 * Turns four integer settings into factors and hands them to each play state as it starts.
 * `Changed` or `UpdateScales` must run after a setting changes, as playback reads only the derived
 * factors. A starting state comes from the base class or, in global mode, from a copy of the
 * shared state.
 */
#include "envelope/MEnvelope.h"

#include "base/Stream.h"

#include <algorithm>

namespace kestrin {

namespace {

void JoinSharedState(TMEnvPlayState& state, const TMEnvPlayState& shared) {
    state = shared;
    // A negative position means that no arpeggio is running, so the copy plays on as it is.
    if (state.ArpPos < 0) return;
    // A voice that joins a running arpeggio waits for its turn.
    state.ArpHeld = true;
    state.StartValue = state.Value = state.ArpValue;
    state.DeltaValue = 0;
}

} // namespace

TOwned<TCustomMEnvelope> TMEnvelope::CreateNew() const {
    return Make<TMEnvelope>();
}

void TMEnvelope::Reset() {
    TCustomMEnvelope::Reset();
    FSettings = DefaultSettings;
}

void TMEnvelope::Changed() {
    TCustomMEnvelope::Changed();
    UpdateScales();
}

void TMEnvelope::UpdateScales() {
    // A setting of 64 gives 64 / 128 = 0.5.
    std::ranges::transform(FSettings, FFactors.begin(), [](int32_t setting) { return float(setting) / UnitySetting; });
    FSustainOffset = FSustainIndex >= 0 ? FFactors[aiSustain] : 0;
}

void TMEnvelope::StartPlayState(TMEnvPlayState& state) const {
    if (FModeFlags.Has(emGlobal) && FSharedState)
        JoinSharedState(state, *FSharedState);
    else
        TCustomMEnvelope::StartPlayState(state);

    // This follows the join, whose copy brought the factors of the shared state.
    std::ranges::copy(FFactors, state.TimeFactors);
    state.SustainOffset = FSustainOffset;
    state.HoldAtLoopEnd = state.HoldAtLoopEnd || FFactors[aiDecay] <= 0;
    if (state.Stage > esAttack) state.LevelOffset = state.SustainOffset;
    if (Enabled() && !FPoints.empty()) state.Value = GetPointValue(0, state.LevelOffset);
}

void TMEnvelope::SaveSettings(TStream& stream) const {
    stream.WriteValue<TSettings>(FSettings);
}

void TMEnvelope::LoadSettings(TStream& stream, int) {
    // The settings are read even when they are then dropped, so that the stream stands behind them
    // for whatever follows.
    const auto settings = stream.ReadValue<TSettings>();
    if (FCaps.Has(ecDecay)) FSettings = settings;
}

} // namespace kestrin
