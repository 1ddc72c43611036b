/*
 * Reads and writes the settings behind the side panels' knobs and switches, puts their values into
 * words and works out where some knobs pause. A dynamic cast decides whether the envelope suits
 * the knob. A change is stored and recomputed inside an edit scope, and an envelope that was off
 * is then switched on.
 */
#include "editor/panels/EnvelopeSettings.h"

#include "editor/commands/EnvelopeCommands.h"
#include "envelope/MEnvelope.h"
#include "envelope/MLFO.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

// Indexed by TPanelKnob, so the rows must keep the order of that enum.
const std::array<TPanelKnobInfo, PanelKnobCount> PanelKnobs{{
    {u"EnvAttWheel", u"ATT", 0, 256, 128, u"|^b^aAttack time scale"},
    {u"EnvDecWheel", u"DEC", 0, 256, 128, u"|^b^aDecay time scale"},
    {u"EnvSusWheel", u"SUS", -128, 128, 0, u"|^b^aSustain level offset"},
    {u"EnvRelWheel", u"REL", 0, 256, 128, u"|^b^aRelease time scale"},
    {u"LFOSpeedWheel", u"SPD", 512, 65536, 40898, u"|^b^aLFO speed"},
    {u"LFOTensionWheel", u"TNS", -128, 128, 0, u"|^b^aLFO tension"},
    {u"LFOSkewWheel", u"SKEW", -128, 128, 0, u"|^b^aLFO skew"},
    {u"LFOPWWheel", u"PW", -112, 112, 0, u"|^b^aLFO pulse width"},
}};

namespace {

constexpr std::array<int, 4> DecayStepPauses{16, 32, 64, 128};
constexpr std::array<double, 10> BeatPeriods{64, 32, 16, 8, 4, 2, 1, 0.75, 0.5, 0.25};

TADSRIndex ADSRIndex(TPanelKnob knob) {
    // Relies on both enums running in the same order: pkRelease gives 3. Valid for the first four
    // knobs alone.
    return TADSRIndex(knob - pkAttack);
}

TLFOSetting LFOIndex(TPanelKnob knob) {
    return TLFOSetting(knob - pkLFOSpeed);
}

void EnableIfOff(TEditorCore& editor) {
    if (const TCustomMEnvelope* envelope = editor.Document.Envelope(); envelope && !envelope->Enabled())
        SetEnvelopeEnabled(editor, true);
}

} // namespace

int PanelSetting(const TCustomMEnvelope& envelope, TPanelKnob knob) {
    if (const auto* lfo = dynamic_cast<const TMLFO*>(&envelope); lfo && IsLFOKnob(knob))
        return lfo->Setting(LFOIndex(knob));
    if (const auto* note = dynamic_cast<const TMEnvelope*>(&envelope); note && !IsLFOKnob(knob))
        return note->Setting(ADSRIndex(knob));
    return PanelKnobs[knob].Default;
}

void SetPanelSetting(TEditorCore& editor, TPanelKnob knob, int value) {
    TCustomMEnvelope* envelope = editor.Document.Envelope();
    const TPanelKnobInfo& info = PanelKnobs[knob];
    // Attack, for instance, stores 300 as 256.
    value = Clamp(value, info.Min, info.Max);
    if (auto* lfo = dynamic_cast<TMLFO*>(envelope); lfo && IsLFOKnob(knob)) {
        const TEditScope edit(editor.Document, MEUpdate_LFOParam, true);
        lfo->SetSetting(LFOIndex(knob), value);
        lfo->Changed();
    } else if (auto* note = dynamic_cast<TMEnvelope*>(envelope); note && !IsLFOKnob(knob)) {
        const TEditScope edit(editor.Document, MEUpdate_ADSR, true);
        note->SetSetting(ADSRIndex(knob), value);
        note->UpdateScales();
    } else {
        // Also reached without an envelope, since a cast of null yields null. Returning here keeps
        // a knob of the wrong kind from switching the envelope on.
        return;
    }
    // The edit scope closed with its branch, so enabling is a separate step after it.
    EnableIfOff(editor);
}

TString PanelKnobText(const TEditorCore& editor, TPanelKnob knob, int value) {
    const int maximum = PanelKnobs[knob].Max;
    if (knob == pkLFOSpeed) {
        const double period = LFOPeriodFromSpeed(value);
        const TEditorGrid& grid = editor.Grids[axTime];
        return u"Phase: " + (editor.Document.TempoBased()
                                 ? BarsBeatsTicks(period, grid.BeatsPerBar(), editor.Grids.TicksPerBeat)
                                 : editor.Texts.FormatValue(axTime, period, true));
    }
    // Whole percent, truncated toward zero: a sustain of -64 gives -6400 / 128 = -50%, and a pulse
    // width of 56 gives 50% of its 112.
    if (knob == pkSustain || IsLFOKnob(knob)) return IntToStr(int64_t{value} * 100 / maximum) + u"%";
    // The middle of the range is unity: 128 gives 100.00% and 256 gives 200.00%.
    return FloatToFixed(value * 200.0 / maximum, 2) + u"%";
}

TString BarsBeatsTicks(double beats, int beatsPerBar, int ticksPerBeat) {
    beatsPerBar = std::max(beatsPerBar, 1);
    ticksPerBeat = std::max(ticksPerBeat, 1);
    // Rounded to the nearest tick, and short of a thousand bars.
    const double length = std::clamp(beats + 0.5 / ticksPerBeat, 0.0, beatsPerBar * 999.0);
    // Half a tick was added above, so cutting off rounds, and a full beat carries over. With 4
    // beats per bar and 96 ticks, 6.5 beats become "001:02:048", and 3.999 beats become
    // "001:00:000" rather than a tick count of 96.
    const int64_t whole = int64_t(length);
    const auto ticks = int64_t((length - double(whole)) * ticksPerBeat);
    return IntToStrPad(whole / beatsPerBar, 3) + u":" + IntToStrPad(whole % beatsPerBar, 2) + u":" +
           IntToStrPad(ticks, 3);
}

std::vector<int> DecayKnobPauses(const TCustomMEnvelope& envelope) {
    if (envelope.ModeFlags().Has(emTempoBased)) return {DecayStepPauses.begin(), DecayStepPauses.end()};
    return {TMEnvelope::UnitySetting};
}

std::vector<int> LFOSpeedPauses(const TCustomMEnvelope& envelope) {
    if (!envelope.ModeFlags().Has(emTempoBased)) return {};
    const TPanelKnobInfo& speed = PanelKnobs[pkLFOSpeed];
    std::vector<int> pauses;
    for (const double period : BeatPeriods) {
        const double value = LFOSpeedFromPeriod(period);
        // Periods that the knob can't reach are dropped, and a value that isn't finite must not
        // get to Round.
        if (std::isfinite(value) && value >= speed.Min && value <= speed.Max) pauses.push_back(Round(value));
    }
    std::sort(pauses.begin(), pauses.end());
    // Removes neighbouring duplicates, hence the sort before it; two periods may round to the same
    // speed.
    pauses.erase(std::unique(pauses.begin(), pauses.end()), pauses.end());
    return pauses;
}

void SetSyncModes(TEditorCore& editor, bool tempoBased, bool global) {
    if (TCustomMEnvelope* envelope = editor.Document.Envelope()) {
        const bool lfo = editor.Document.EnvKind() == edLFO;
        // Saved before the modes change, so that undo brings the old ones back.
        editor.Undo.SaveEnvelopeUndo(u"change sync");
        const TEditScope edit(editor.Document,
                              lfo ? TMEUpdate{MEUpdate_TempoBased, MEUpdate_Global} : TMEUpdate{MEUpdate_TempoBased});
        TEnvelopeModes modes = lfo ? envelope->ModeFlags() : TEnvelopeModes{};
        modes.Set(emTempoBased, tempoBased);
        modes.Set(emGlobal, global);
        envelope->SetModeFlags(modes);
        envelope->Changed();
    }
    // Runs after the edit scope has closed, when the new modes are in place, and also when there
    // is no envelope.
    editor.Grids.UpdateTimeGrid();
    EnableIfOff(editor);
}

} // namespace kestrin
