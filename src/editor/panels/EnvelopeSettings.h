// The settings of a note envelope or an LFO that lie beside its points: the knobs and switches of the editor's side
// panels. Each edit brackets itself and has the editor catch up. Main thread only.
#pragma once

#include "editor/EditorCore.h"

#include <array>
#include <vector>

namespace kestrin {

/// The eight knobs of the two panels, in the order of the settings they stand for: an envelope's four, then an LFO's.
enum TPanelKnob {
    pkAttack,
    pkDecay,
    pkSustain,
    pkRelease,
    pkLFOSpeed,
    pkLFOTension,
    pkLFOSkew,
    pkLFOPulseWidth,
};
inline constexpr int PanelKnobCount = 8;

struct TPanelKnobInfo {
    TStringView Name; ///< Of the control.
    TStringView Label;
    int Min;
    int Max;
    int Default;
    TStringView Hint;
};
extern const std::array<TPanelKnobInfo, PanelKnobCount> PanelKnobs;

/// Whether the knob belongs to the LFO's panel.
constexpr bool IsLFOKnob(TPanelKnob knob) {
    return knob >= pkLFOSpeed;
}

/// The knob's setting in the envelope; the knob's default when the envelope is of the other kind.
int PanelSetting(const TCustomMEnvelope& envelope, TPanelKnob knob);
/// Stores a knob's value and recomputes the envelope, without an undo step, as a knob turns. Nothing when the
/// envelope is not of the knob's kind.
void SetPanelSetting(TEditorCore& editor, TPanelKnob knob, int value);

/// What a knob's value means, for the hint line: "100.00%", "-50%", or for the speed "Phase: " and the period.
TString PanelKnobText(const TEditorCore& editor, TPanelKnob knob, int value);
/// A length in beats as bars, beats and ticks counted from 0: "001:02:048".
TString BarsBeatsTicks(double beats, int beatsPerBar, int ticksPerBeat);

/// Where the decay knob stops. Tempo-based time divides into halves, so the knob offers those factors there.
std::vector<int> DecayKnobPauses(const TCustomMEnvelope& envelope);
/// Where the speed knob stops: for a tempo-based LFO at whole numbers of beats and a few common fractions.
std::vector<int> LFOSpeedPauses(const TCustomMEnvelope& envelope);

/// The "TEMPO" and "GLOBAL" switches. On a note envelope every other mode goes; an LFO keeps its own two.
void SetSyncModes(TEditorCore& editor, bool tempoBased, bool global);

} // namespace kestrin
