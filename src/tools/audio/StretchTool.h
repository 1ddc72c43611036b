// The time stretcher / pitch shifter and paste stretch: their settings, and the stretch that they make of them.
#pragma once

#include "tools/audio/StretchRange.h"
#include "tools/envelope/ToolControls.h"

namespace kestrin {

struct TStretchSettings {
    static constexpr TStringView FormName = u"MEStretchToolForm";
    static constexpr TStringView PasteFormName = u"MEPasteStretchToolForm";
    static constexpr int MultiplicatorPauses[] = {-10000, 0, 10000};

    int PitchCoarseWheel = 0; ///< Semitones.
    int PitchFineWheel = 0;   ///< Cents.
    int PitchMulWheel = 0;
    int TimeMulWheel = 0;
    int StretchModeSelect = 1; ///< An index into `StretchMethodOfItem`.
    bool InsBox = true;        ///< Paste stretch inserts, or else mixes over the selection.
    int FPCoarseWheel = 0;     ///< The formants' shift, as the pitch's.
    int FPFineWheel = 0;
    int FPMulWheel = 0;
    int FPOrderWheel = 128;
    TString TimeEdit; ///< An absolute length in milliseconds; not a positive number: none.

    /// In the order in which they are saved, with `InsBox` between the method and the formants.
    static constexpr TToolControl<TStretchSettings> Controls[] = {
        {u"PitchCoarseWheel", &TStretchSettings::PitchCoarseWheel, -12, 12, 0},
        {u"PitchFineWheel", &TStretchSettings::PitchFineWheel, -100, 100, 0},
        {u"PitchMulWheel", &TStretchSettings::PitchMulWheel, -20000, 20000, 0},
        {u"TimeMulWheel", &TStretchSettings::TimeMulWheel, -20000, 20000, 0},
        {u"StretchModeSelect", &TStretchSettings::StretchModeSelect, 0, 6, 1},
        {u"FPCoarseWheel", &TStretchSettings::FPCoarseWheel, -12, 12, 0},
        {u"FPFineWheel", &TStretchSettings::FPFineWheel, -100, 100, 0},
        {u"FPMulWheel", &TStretchSettings::FPMulWheel, -20000, 20000, 0},
        {u"FPOrderWheel", &TStretchSettings::FPOrderWheel, 8, 512, 128},
    };
    bool operator==(const TStretchSettings&) const = default;

    TStretchMethod Method() const;
    /// Whether the method keeps formants, so that their panel applies.
    bool PreservesFormants() const;
    /// `TimeEdit` as milliseconds, or 0.
    double AbsoluteMs() const;
    /// "Copy from pitch": the formants move as the pitch does.
    void CopyPitchToFormants() {
        FPCoarseWheel = PitchCoarseWheel, FPFineWheel = PitchFineWheel, FPMulWheel = PitchMulWheel;
    }

    /// The stretch of a source at `sourceRate`. The ratio is meant for `referenceFrames` (the selection's length
    /// also in a preview, or the clipboard audio's); an absolute length wins over `fillFrames`, the length that
    /// paste stretch fills when there is a selection (else 0).
    TStretchRequest Request(double sourceRate, int64_t referenceFrames, int64_t fillFrames, bool fadeEdges) const;
};

} // namespace kestrin
