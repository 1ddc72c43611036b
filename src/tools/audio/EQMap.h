// The curve that the equalizer and the spectral mask edit: a map over a frequency axis.
#pragma once

#include "dsp/fourier/FreqScale.h"
#include "envelope/MMap.h"

namespace kestrin {

/// A map whose input 0..1 is a frequency axis from 0 Hz to the Nyquist frequency of the sample it works on. In memory
/// its point times are positions on that axis; in its stream and in .znv files they are frequencies in Hz, so that a
/// curve keeps its frequencies across sample rates and changes of the scale. Its value 0.5 is unity.
///
/// It lives in one of two states: with no rate (the default) its points are in Hz; after `SetupScale` and `FromHz`
/// they are positions, until `ToHz` and `SetRate(0)` put them back. Born through `Make`, since the default value is
/// reached from the base's construction.
class TMEQMap : public TMMap {
public:
    /// C1, where the logarithmic part of the axis begins.
    static constexpr double LowestHz = 32.70319566257483;

    TMEQMap();

    double GetDefaultValue() const override { return 0.5; }
    TOwned<TCustomMEnvelope> Clone() const override;

    /// The rate that the scale was set up for; 0 keeps the points as they are.
    double Rate() const { return FRate; }
    void SetRate(double rate) { FRate = rate; }
    const TFreqScale& Scale() const { return FScale; }
    /// Sets the rate and an axis from C1 to its Nyquist frequency, linear at `curve` 0 and logarithmic at 1. The
    /// points stay as they are: wrap a change in `ToHz` and `FromHz`.
    void SetupScale(double rate, double curve);

    /// A position on the axis to Hz and back, at the rate of the scale.
    double PositionToHz(double position) const;
    double HzToPosition(double hz) const;

    /// Positions to frequencies; the axis becomes unlimited.
    void ToHz();
    /// Frequencies to positions on an axis of length 1. With `rebuild` the points above the Nyquist frequency go.
    void FromHz(bool rebuild);
    /// Another curve for the axis at the same rate; the points keep their frequencies.
    void ChangeScaleCurve(double curve);
    /// Back to Hz without a rate, as the map rests between dialogs.
    void RestInHz();

    /// The stream and the file hold Hz.
    bool StreamData(TStream& stream, bool save) override;
    bool SaveLoadFile(const TString& fileName, bool save) override;

protected:
    TOwned<TCustomMEnvelope> CreateNew() const override;

private:
    void MapTimes(auto map);

    double FRate = 0;
    TFreqScale FScale;
};

} // namespace kestrin
