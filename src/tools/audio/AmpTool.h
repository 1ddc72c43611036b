// "Amp": the level and the stereo image of a range, folded into one gain matrix.
#pragma once

#include "dsp/Mixing.h"
#include "tools/envelope/ToolControls.h"

namespace kestrin {

class TWAVSample;

/// The values of the dialog's controls, named after them.
struct TAmpSettings {
    static constexpr TStringView FormName = u"MEAmpToolForm";
    /// Where the three volume sliders rest on their way.
    static constexpr int VolumePauses[] = {-256, 0, 256};

    int SSWheel = 0;  ///< Stereo separation / 256: positive merges, negative separates.
    int PanWheel = 0; ///< Pan / 256, from left to right.
    int VolWheel = 256;
    int LVolWheel = 256;
    int RVolWheel = 256;
    int CircPanBox = 0; ///< 0 the circular pan law, 1 the triangular one.

    /// In the order in which they are saved.
    static constexpr TToolControl<TAmpSettings> Controls[] = {
        {u"SSWheel", &TAmpSettings::SSWheel, -256, 256, 0},
        {u"PanWheel", &TAmpSettings::PanWheel, -256, 256, 0},
        {u"VolWheel", &TAmpSettings::VolWheel, -512, 512, 256},
        {u"LVolWheel", &TAmpSettings::LVolWheel, -512, 512, 256},
        {u"RVolWheel", &TAmpSettings::RVolWheel, -512, 512, 256},
        {u"CircPanBox", &TAmpSettings::CircPanBox, 0, 1, 0},
    };
    bool operator==(const TAmpSettings&) const = default;
};

/// The gain of a volume slider: (3^|v| - 1) / 2 with the sign of v = value / 256, so 256 is exactly 1, 512 is 4 and
/// 128 about 0.366.
double AmpSliderGain(int value);

/// The matrix that the settings make of pan, separation and the three volumes.
TStereoGains AmpGains(const TAmpSettings& settings);

/// Applies the matrix to the range, in floats. A mono sample stays mono only while both sides are treated alike.
void ApplyAmp(TWAVSample& sample, int start, int end, const TAmpSettings& settings);

} // namespace kestrin
