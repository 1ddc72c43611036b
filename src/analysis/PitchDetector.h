#pragma once

#include "analysis/StretchLibrary.h"
#include "audio/WAVSample.h"
#include "base/Object.h"

#include <span>

namespace kestrin {

/// Options of `TPitchDetector::Detect`.
inline constexpr int pdWriteRegions = 1;

/// What `Detect` answers instead of a note.
inline constexpr float pdNoAnalyser = -1;
inline constexpr float pdAnalyserFailed = -2;
inline constexpr float pdNoNote = -13;

/// Runs a sample through the stretch library's pitch analyser and finds its main note; on request it marks every note
/// with a region named after it.
class TPitchDetector : public TObject {
public:
    /// Not owned.
    explicit TPitchDetector(TWAVSample& sample);

    /// The middle note as a MIDI number (not rounded), or one of the negative answers above.
    float Detect(int options = 0);

    /// Valid after `Detect`; owned by the analyser.
    std::span<const halvern::THalvernSegment> Segments() const { return FSegments; }
    float Reference() const { return FReference; }

private:
    bool Feed();

    TLibraryObject<halvern::IPitchMarks> FMarks;
    TLibraryObject<halvern::IPitchAnalyser> FAnalyser;
    TWAVSample& FSample;
    std::span<const halvern::THalvernSegment> FSegments;
    float FReference = 0;
};

/// A region name for note `note`: "C5" for 60.
std::string NoteRegionName(int note);

} // namespace kestrin
