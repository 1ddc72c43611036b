#pragma once

#include "envelope/CustomMEnvelope.h"
#include "envelope/LFOWave.h"

#include <array>

namespace kestrin {

/// Indexes an LFO's settings.
enum TLFOSetting {
    lsSpeed,     ///< 0..65536, for 0 to 16 cycles per time unit on an exponential scale.
    lsTension,   ///< -128..128
    lsSkew,      ///< -128..128
    lsPulseWidth ///< -128..128
};

/// The speed setting at which a cycle takes `period` envelope time units, and the reverse.
double LFOSpeedFromPeriod(double period);
double LFOPeriodFromSpeed(double speed);

/// An LFO whose points are its amplitude envelope. The time before the first point is a delay, during which the phase
/// stands still. Playback leaves the output in the state's `LfoOutput`.
class TMLFO : public TCustomMEnvelope {
public:
    TMLFO();

    int32_t Setting(TLFOSetting index) const { return FSettings[index]; }
    /// Takes effect with `Changed`.
    void SetSetting(TLFOSetting index, int32_t value) { FSettings[index] = value; }
    const TLFOWave& Wave() const { return FWave; }
    /// How far the phase moves in that much envelope time, limited to 3/16 of a cycle.
    uint32_t SpeedToStep(double timeSpan) const;

    uint32_t PhaseOffset() const { return FPhaseOffset; }
    /// The phase offset as a fraction of a cycle.
    double GetPhase() const { return FPhaseOffset / PhaseCycle; }
    void SetPhase(double fraction) { FPhaseOffset = WrapPhase(fraction * PhaseCycle); }
    /// The phase at which notes start in global mode.
    uint32_t RunningPhase() const { return FPhase; }
    /// Puts the running phase back to the start of the wave.
    void UpdatePhase() { FPhase = StartPhase(); }

    void Reset() override;
    void Changed() override;
    bool CanMovePoint(int index) const override { return index >= 0 && index < PointCount(); }
    TOwned<TCustomMEnvelope> Clone() const override;
    void StartPlayState(TMEnvPlayState& state) const override;
    void AdvancePlayState(TMEnvPlayState& state, double step) const override;
    /// Also moves the running phase, so two threads must not seek one LFO at once.
    void SeekPlayState(TMEnvPlayState& state, double position) override;

protected:
    void AfterConstruction() override;
    TOwned<TCustomMEnvelope> CreateNew() const override;
    void SaveSettings(TStream& stream) const override;
    void LoadSettings(TStream& stream, int version) override;

private:
    using TSettings = std::array<int32_t, 4>;

    uint32_t StartPhase() const { return FWave.MidPhase() + FPhaseOffset; }

    double FPhaseStep = 0;  ///< Phase per playback time unit.
    double FActiveStep = 0; ///< The same, or 0 while frozen.
    uint32_t FPhase = 0;
    TLFOWave FWave;
    TSettings FSettings{};
    uint32_t FPhaseOffset = 0;
};

} // namespace kestrin
