// The drum(loop) stretcher and its two replace modes: a loop stretched slice by slice, perhaps after another drum
// sound has taken the place of the range.
#pragma once

#include "tools/audio/StretchRange.h"
#include "tools/envelope/ToolControls.h"

namespace kestrin {

class TWAVSample;

enum class TDrumMode { Stretch, PasteReplace, DropReplace };

struct TDrumStretchSettings {
    static constexpr TStringView FormNames[] = {u"MEDrumStretchToolForm", u"MEPasteReplaceDrumToolForm",
                                                u"MEDropReplaceDrumToolForm"};
    static constexpr TStringView UndoNames[] = {u"Drum(loop) stretch", u"paste replace drum", u"drop replace drum"};
    static constexpr std::u16string_view FillItems[] = {u"None", u"Echo grains", u"Stretch", u"Pogo"};
    static constexpr std::u16string_view EnvelopeItems[] = {u"None", u"Smooth fade", u"Append"};
    static constexpr int MultiplicatorPauses[] = {-10000, 0, 10000};

    int EnvModeSelect = 1;
    int PitchCoarseWheel = 0;
    int PitchFineWheel = 0;
    int PitchMulWheel = 0;
    int TimeMulWheel = 0;
    bool InsBox = true; ///< Tails are inserted, so the slices get longer.
    int FillModeSelect = 1;
    bool BlurBox = true;
    bool RandBox = false; ///< The blur's noise differs on every run.
    bool LoopBox = false;
    int TransWheel = 700;
    int TailSlopeWheel = 1000;
    int TailSmoothWheel = 250;
    bool AutoSliceBox = false; ///< Slices are detected before stretching.
    TString TimeEdit;          ///< An absolute length in milliseconds.
    TString TempoEdit;         ///< A target tempo, for a whole sample with a tempo.

    static constexpr TToolControl<TDrumStretchSettings> Controls[] = {
        {u"EnvModeSelect", &TDrumStretchSettings::EnvModeSelect, 0, 2, 1},
        {u"PitchCoarseWheel", &TDrumStretchSettings::PitchCoarseWheel, -12, 12, 0},
        {u"PitchFineWheel", &TDrumStretchSettings::PitchFineWheel, -100, 100, 0},
        {u"PitchMulWheel", &TDrumStretchSettings::PitchMulWheel, -20000, 20000, 0},
        {u"TimeMulWheel", &TDrumStretchSettings::TimeMulWheel, -20000, 20000, 0},
        {u"FillModeSelect", &TDrumStretchSettings::FillModeSelect, 0, 3, 1},
        {u"TransWheel", &TDrumStretchSettings::TransWheel, 0, 1000, 700},
        {u"TailSlopeWheel", &TDrumStretchSettings::TailSlopeWheel, 0, 2000, 1000},
        {u"TailSmoothWheel", &TDrumStretchSettings::TailSmoothWheel, 50, 2000, 250},
    };
    bool operator==(const TDrumStretchSettings&) const = default;

    /// The stretcher's tail slope: (3^(2 - v / 1000) - 1) / 2, 1 at the default.
    double TailSlope() const;
    /// With no envelope the filling is a stretch, and without blur.
    void EnvelopeModeChanged();
    /// Whether "Auto-slice" starts down: for material of over 1.5 s that has no slices yet.
    static bool AutoSlicesByDefault(const TWAVSample& material, double lengthMs);
};

/// What the tool knows of the editor around the range.
struct TDrumContext {
    bool Whole = false;        ///< The selection covers the whole sample.
    bool HasSelection = false; ///< The editor has a selection.
    /// The frames that the ratio is meant for without a replacement: the range's own, or for a preview the
    /// selection's.
    int64_t ReferenceFrames = 0;
};

/// Stretches `start`..`end` of the sample slice by slice; with a replacement, that first takes the range's place,
/// level-matched on its first 50 ms, and is stretched to fill the selection when it is shorter. A replacement is
/// checked before the sample is touched; the result is `Done` only when something changed.
TStretchOutcome StretchDrums(TWAVSample& sample, int start, int end, const TDrumStretchSettings& settings,
                             const TWAVSample* replacement, const TDrumContext& context);

} // namespace kestrin
