#pragma once

// Which metrical level of a groove a listener counts as its beat. The autocorrelation of an onset curve hears how
// regular a period is, not which period is the beat: a groove's bar and its eighths repeat as exactly as its beat
// does. The counted level is the one that stands above the levels beneath it, in the manner of the multi-level
// analysis of Klapuri, Eronen and Astola ("Analysis of the meter of acoustic musical signals", IEEE Transactions on
// Audio, Speech and Language Processing, 2006), and whose snare falls on every other beat, which Goto's tracker takes
// for the sign of the beat among the levels of a drummer's pattern ("An audio-based real-time beat tracking system for
// music with or without drum-sounds", Journal of New Music Research, 2001).

#include <vector>

namespace halvern {

/// The period, in frames of the curves, of the beat among the octaves of `found` that lie within `shortest` ..
/// `longest`. `curve` is the onset curve and `snare` that of the snare's bands alone, both scaled to a unit deviation;
/// an empty `snare` hears no backbeat.
double CountedPeriod(const std::vector<float>& curve, const std::vector<float>& snare, double found, double shortest,
                     double longest);

} // namespace halvern
