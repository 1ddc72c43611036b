/*
 * Turns times and levels into display text. FormatValue clamps the value, lets the owner answer
 * first, and otherwise chooses a formatter by the grid's value format. The hint builders go
 * through it for both axes, so an owner's text shows up in hints as well. Length, polarity and
 * grids are read afresh on each call.
 */
#include "editor/core/AxisTexts.h"

namespace kestrin {

namespace {

TString Percent(double value) {
    return IntToStr(Round(value * 100)) + u"%";
}

TString Decibels(double gain) {
    const TString decibels = gain == 0 ? u"-INF" : FloatToFixed(20 * std::log10(std::abs(gain)), 2);
    return decibels + u"dB  " + FloatToFixed(gain, 2);
}

TString Panning(double value) {
    // Rounding comes before the test, so 0.004 still reads as centred.
    const int percent = Round(value * 100);
    if (percent == 0) return u"Centered";
    return IntToStr(std::abs(percent)) + (percent > 0 ? u"% right" : u"% left");
}

} // namespace

int KeyAtPosition(double position, double keyWidth) {
    // In floating point 0.3 / 0.1 falls just below 3; the slack lifts it back to key 3.
    constexpr double slack = 1e-4;
    return FloorToInt(position / std::max(keyWidth, 0.0001) + slack);
}

TString TAxisTexts::FormatValue(TAxis axis, double value, bool isLength) const {
    value = Clamp(value, 0, axis == axTime ? FDocument.Length() : 1);
    TString ownersText;
    FDocument.Events().OnGetValueHint(FDocument.Sender(), value, axis, ownersText);
    if (!ownersText.empty()) return ownersText;

    // Stored 0 to 1 becomes -1 to 1, so 0.25 reads as -0.5. The owner was asked with the value
    // before this step.
    if (axis == axLevel && FDocument.Bipolar()) value = 2 * value - 1;
    const double time = axis == axTime ? value : value * FDocument.Length();
    const TEditorGrid& grid = FGrids[axis];
    switch (grid.Value) {
    case vfPercent: return Percent(value);
    case vfNumber: return FloatToFixed(value, 2);
    case vfTime: return FormatTime(time, isLength);
    case vfTimeAndPercent: return FormatTime(time, isLength) + u" - " + Percent(value);
    case vfNoteName: return KeyName(KeyAtPosition(time, grid.Step));
    case vfDecibels: return Decibels(value);
    case vfDoubledDecibels: return Decibels(2 * value);
    case vfPanning: return Panning(value);
    default: return FDocument.SampleMode() ? FDocument.SampleMode()->FormatValue(grid.Value, value, isLength) : u"";
    }
}

TString TAxisTexts::FormatTime(double time, bool isLength) const {
    return FDocument.TempoBased() ? FormatBarBeatTick(time - FGrids[axTime].Offset, isLength)
                                  : SecondsToTimeText(time / 2);
}

// At 4 beats to the bar and 96 ticks to the beat, 5.5 beats is "002:02:048" as a position and
// "001:01:048" as a length.
TString TAxisTexts::FormatBarBeatTick(double beats, bool isLength) const {
    const int64_t whole = Trunc(std::abs(beats));
    const int perBar = FGrids[axTime].BeatsPerBar();
    const int first = isLength ? 0 : 1;
    return (beats < 0 ? u"-" : u"") + IntToStrPad(whole / perBar + first, 3) + u":" +
           IntToStrPad(whole % perBar + first, 2) + u":" +
           IntToStrPad(Trunc(Frac(std::abs(beats)) * FGrids.TicksPerBeat), 3);
}

TString TAxisTexts::FormatPointHint(TStringView prefix, double time, double value) const {
    const TString timeText = FormatValue(axTime, time);
    return timeText.empty() ? timeText : u"^^" + FormatValue(axLevel, value) + u"^" + TString(prefix) + timeText;
}

TString TAxisTexts::PointHint(int index) const {
    const TCustomMEnvelope& envelope = *FDocument.Envelope();
    return FormatPointHint(u"Point " + IntToStr(index + 1) + u"/" + IntToStr(envelope.PointCount()) + u": ",
                           envelope.GetPointTime(index), envelope.Points()[index].Value);
}

TString TAxisTexts::TensionHint(int index) const {
    // The segment ends at `index` and points are numbered from 1, so index 1 reads "Point 1 to 2".
    return u"^^" + FDocument.Envelope()->GetTensionText(index) + u"^Point " + IntToStr(index) + u" to " +
           IntToStr(index + 1) + u" tension";
}

TString TAxisTexts::ResponseHint(double time) const {
    time = Clamp(time, 0, FDocument.Length());
    // FormatValue expects 0 to 1, so a bipolar 0.25 goes in as 0.75 and is written as 0.5.
    const double value = FDocument.Envelope()->GetValueAt(time) + (FDocument.Bipolar() ? 0.5 : 0);
    return u"^^In: " + FormatValue(axTime, time) + u" out: " + FormatValue(axLevel, value) + u"^";
}

} // namespace kestrin
