/*
 * Computes the three level tools directly on an envelope's points or through its own decimation
 * and smoothing. Control values are whole numbers, and each function turns them into factors,
 * times or a threshold before it touches the envelope. `DecimatePoints` and `SmoothUp` share the
 * exponential threshold curve, while `ScaleLevels` rewrites each value in place and must report
 * the change itself.
 */
#include "tools/envelope/LevelTools.h"

#include <cmath>

namespace kestrin {

float DecimationThreshold(double travel) {
    return (std::pow(10001.0f, 1.25f * float(travel)) - 1) / 80000;
}

TScaleLevelsSettings TScaleLevelsSettings::ForEnvelope(const TCustomMEnvelope& envelope) {
    return {.CenterWheel = Clamp(Round(envelope.ValueOffset() * CenterMax), 0, CenterMax)};
}

void ScaleLevels(TCustomMEnvelope& envelope, const TScaleLevelsSettings& settings) {
    const float centre = float(settings.CenterWheel) / 8192;
    // Stretches distances so that the end farther from the centre lies at 1. With the centre at
    // 0.25, the value 1 is 0.75 away and 0.75 / 0.75 gives 1.
    const float range = 1 / std::max(centre, 1 - centre);

    const float w = float(settings.TensionWheel) / 8192;
    const float tension = float(Sign(w)) * (std::pow(1001.0f, std::abs(w)) - 1);
    const float scale = tension != 0 ? 1 / std::abs(tension) : 0;
    // With this bend and scale the curve keeps 0 at 0 and 1 at 1 for every tension. At wheel 4096
    // a distance of 0.5 becomes about 0.85, at -4096 about 0.15.
    const float bend = std::log(std::abs(tension) + 1);

    // Dividing by the range undoes the stretch, so the default 8192 without tension or offset
    // returns each value unchanged.
    const float multiplier = float(settings.MulWheel) / (range * 8192);
    const float offset = float(settings.OfsWheel) / 8192 + centre;

    const auto shaped = [&](float u) {
        if (tension > 0) return 1 - (std::exp((1 - u) * bend) - 1) * scale;
        if (tension < 0) return (std::exp(u * bend) - 1) * scale;
        return u;
    };
    for (TMEnvPoint& point : envelope.Points()) {
        const float distance = point.Value - centre;
        const float shape = shaped(std::abs(distance) * range);
        point.Value = Clamp(float(Sign(distance)) * shape * multiplier + offset, 0.0f, 1.0f);
    }
    envelope.Changed();
}

void DecimatePoints(TCustomMEnvelope& envelope, const TDecimateSettings& settings) {
    envelope.Decimate(DecimationThreshold(TravelOf(settings, TDecimateSettings::Controls[0])), -1, -1);
}

int TSmoothUpSettings::*TSmoothUpSettings::Link(int TSmoothUpSettings::*changed) {
    if (!LinkBox) return nullptr;
    using T = TSmoothUpSettings;
    // Each pair stands in both directions, so whichever control moved is the source.
    static constexpr std::pair<int T::*, int T::*> Partners[] = {
        {&T::AttWheel, &T::DecWheel},
        {&T::DecWheel, &T::AttWheel},
        {&T::AttSlopeWheel, &T::DecSlopeWheel},
        {&T::DecSlopeWheel, &T::AttSlopeWheel},
    };
    for (const auto& [field, partner] : Partners) {
        if (field != changed) continue;
        this->*partner = this->*field;
        return partner;
    }
    return nullptr;
}

void SmoothUp(TCustomMEnvelope& envelope, const TSmoothUpSettings& settings) {
    const auto time = [](int value) { return Sqr(value * 0.001) * 1000; };
    envelope.SmoothFrom(TEnvelopeSmoothing::AttackRelease, time(settings.AttWheel), settings.AttSlopeWheel * 0.001,
                        time(settings.DecWheel), settings.DecSlopeWheel * 0.001, settings.OfsWheel / 4.0, nullptr,
                        DecimationThreshold(TravelOf(settings, TSmoothUpSettings::Controls[0])));
}

} // namespace kestrin
