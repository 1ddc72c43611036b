#pragma once

#include "envelope/CustomMEnvelope.h"

#include <array>

namespace kestrin {

/// A note envelope: four settings scale the times of its attack, decay and release and offset its sustain level.
class TMEnvelope : public TCustomMEnvelope {
public:
    /// The setting that stands for a factor of 1.
    static constexpr int32_t UnitySetting = 128;

    TMEnvelope() { FKind = ekEnvelope; }

    int32_t Setting(TADSRIndex index) const { return FSettings[index]; }
    /// Takes effect with `UpdateScales` or `Changed`.
    void SetSetting(TADSRIndex index, int32_t value) { FSettings[index] = value; }
    float Factor(TADSRIndex index) const { return FFactors[index]; }
    /// The sustain factor when there is a sustain point, else 0.
    float SustainOffset() const { return FSustainOffset; }
    /// Turns the settings into the factors and the sustain offset.
    void UpdateScales();

    /// In global mode a new note starts from this state, which must outlive its use here. May be null.
    void SetSharedState(const TMEnvPlayState* state) { FSharedState = state; }

    void Reset() override;
    void Changed() override;
    void StartPlayState(TMEnvPlayState& state) const override;

protected:
    TOwned<TCustomMEnvelope> CreateNew() const override;
    void SaveSettings(TStream& stream) const override;
    void LoadSettings(TStream& stream, int version) override;

private:
    using TSettings = std::array<int32_t, 4>;
    static constexpr TSettings DefaultSettings{UnitySetting, UnitySetting, 0, UnitySetting};

    TSettings FSettings = DefaultSettings;
    std::array<float, 4> FFactors{1, 1, 0, 1};
    float FSustainOffset = 0;
    const TMEnvPlayState* FSharedState = nullptr;
};

} // namespace kestrin
