/*
 * Carries a curve's point times between Hz and positions on a frequency axis of length 1. Saving,
 * loading and a change of the axis each convert to Hz, do their work and convert back. Without a
 * rate both conversions do nothing, so the points stay in Hz.
 */
#include "tools/audio/EQMap.h"

namespace kestrin {

TMEQMap::TMEQMap() {
    FKind = ekEQMap;
    FMaxLength = UnlimitedLength;
}

TOwned<TCustomMEnvelope> TMEQMap::CreateNew() const {
    return Make<TMEQMap>();
}

TOwned<TCustomMEnvelope> TMEQMap::Clone() const {
    TOwned<TCustomMEnvelope> clone = TMMap::Clone();
    auto& map = static_cast<TMEQMap&>(*clone);
    map.FRate = FRate;
    map.FScale = FScale;
    map.FMaxLength = FMaxLength;
    return clone;
}

void TMEQMap::SetupScale(double rate, double curve) {
    FRate = rate;
    SetupFreqScale(FScale, LowestHz, rate * 0.5, curve);
}

double TMEQMap::PositionToHz(double position) const {
    return FScale.MaxHz > 0 ? FScale.ToHz(position) / FScale.MaxHz * FRate * 0.5 : 0;
}

double TMEQMap::HzToPosition(double hz) const {
    return FRate > 0 ? FScale.FromHz(hz * 2 / FRate * FScale.MaxHz) : 0;
}

void TMEQMap::MapTimes(auto map) {
    // The axis can be nonlinear, so only absolute times may be mapped: the deltas are summed first
    // and rebuilt afterwards.
    DeltasToTimes();
    for (TMEnvPoint& point : FPoints) point.Delta = float(map(double(point.Delta)));
    TimesToDeltas();
}

void TMEQMap::ToHz() {
    if (FRate <= 0) return;
    FMaxLength = UnlimitedLength;
    MapTimes([this](double position) { return PositionToHz(position); });
    Changed();
}

void TMEQMap::FromHz(bool rebuild) {
    if (FRate <= 0) return;
    MapTimes([this](double hz) { return HzToPosition(hz); });
    FMaxLength = 1;
    if (rebuild) TruncateToLength();
    Changed();
}

bool TMEQMap::StreamData(TStream& stream, bool save) {
    ToHz();
    const bool done = TMMap::StreamData(stream, save);
    // Loaded frequencies may exceed this rate's Nyquist frequency, so loading truncates on the way
    // back and saving does not.
    FromHz(!save);
    return done;
}

bool TMEQMap::SaveLoadFile(const TString& fileName, bool save) {
    ToHz();
    const bool done = TMMap::SaveLoadFile(fileName, save);
    FromHz(!save);
    return done;
}

void TMEQMap::ChangeScaleCurve(double curve) {
    ToHz();
    SetupScale(FRate, curve);
    FromHz(true);
}

void TMEQMap::RestInHz() {
    // Has to come before the rate is cleared, since at rate 0 it returns at once.
    ToHz();
    SetRate(0);
}

} // namespace kestrin
