/*
 * Formats parameter values as short texts, putting a rounded number together with its sign, side
 * or unit.
 */
#include "dsp/ValueTexts.h"

#include "base/Numbers.h"
#include "dsp/Units.h"

#include <cstdlib>

namespace kestrin {

namespace {

TString SidedPercentText(double value, const char16_t* below, const char16_t* zero, const char16_t* above) {
    // Rounding comes before the choice of side, so 0.004 reads as the zero text and not as 0% of a
    // side. -0.25 becomes -25, shown as 25% with the `below` word.
    const auto percent = Round(value * 100);
    if (percent == 0) return zero;
    return IntToStr(std::abs(int64_t{percent})) + u"% " + (percent > 0 ? above : below);
}

TString DbAndGainText(double db, double gain) {
    return FloatToFixed(db, 2) + u"dB  " + FloatToFixed(gain, 2);
}

} // namespace

TString PanToText(double pan) {
    return SidedPercentText(pan, u"left", u"Centered", u"right");
}

TString SeparationToText(double amount) {
    return SidedPercentText(amount, u"separated", u"Original", u"merged");
}

TString GainToDbText(double gain) {
    // The level comes from the magnitude while the gain keeps its sign: -0.5 shows as "-6.02dB
    // -0.50".
    return DbAndGainText(AmpToDb(float(std::abs(gain))), gain);
}

TString DbToText(double db) {
    return DbAndGainText(db, float(std::exp(double(float(db)) * DbLog)));
}

TString PercentText(double value) {
    return IntToStr(Round(value * 100)) + u"%";
}

TString PitchValueToText(float value, TPitchUnit unit, int decimals) {
    // Only the plus is added here, zero included; a minus comes with the number.
    const TString number = (value >= 0 ? u"+" : u"") + FloatToFixed(value, decimals);
    if (unit == TPitchUnit::Hz) return number + u" Hz";
    return number + (unit == TPitchUnit::Cent ? u" cent" : u" semitone") + (std::abs(value) > 1 ? u"s" : u"");
}

} // namespace kestrin
