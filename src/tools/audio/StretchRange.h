// Stretching a range to a new length and pitch: what the time stretcher, paste stretch, the period cutter's
// compensation and the drum tools share.
#pragma once

#include "analysis/TimeStretcher.h"
#include "base/Text.h"

namespace kestrin {

class TWAVSample;

/// 2^(value / 10000): what a multiplicator wheel from -20000 to 20000 stands for, x0.25 to x4.
double MultiplicatorOf(int value);
/// The pitch ratio of coarse semitones, fine cents and a multiplicator wheel.
double PitchRatioOf(int coarse, int fine, int multiplicator);

/// A range of a sample as it will lie once the sample has another rate: clamped into the rescaled length, with at
/// least the start inside it.
struct TRescaledRange {
    int64_t Length, Start, End;
};
TRescaledRange RescaleRange(const TWAVSample& sample, int start, int end, double rate);
/// Resamples the sample to the rate, saying so, unless it has it already.
void TakeRate(TWAVSample& sample, double rate);
/// Readies audio from the clipboard or a file to replace part of a sample at `targetRate`: in floats, at the higher
/// of the two rates. Once, when a tool opens, since the previews and the final run all use it.
void PrepareReplacement(TWAVSample& audio, double targetRate);

/// What a stretch asks for.
struct TStretchRequest {
    TStretchMethod Method = smV3Generic;
    double Time = 1;  ///< New length / old length, before the limits of the method.
    double Pitch = 1; ///< Before the limits of the method.
    /// Keeps the formants, for the methods that can: the spectral envelope moves by Pitch / factor. 0 for none.
    double FormantFactor = 0;
    int FormantOrder = 128;
    /// 25 ms fades at the block's edges inside the sample, as click-free editing wants; never for resampling.
    bool FadeEdges = false;
    /// Paste stretch: insert the block at the range's start, or else mix it over the range.
    bool Insert = true;
};

/// How a stretch ended. Only `Done` has changed the sample.
enum class TStretchResult {
    Done,
    EmptySource, ///< No frames to stretch, or a paste without audio.
    TooShort,    ///< The range would become less than one frame.
    TooLong,     ///< The sample would become longer than it can be.
    NoEngine,    ///< The stretch engine could not be made.
};

/// The text that tells the user why nothing happened; empty for `Done`.
TStringView StretchResultText(TStretchResult result);

struct TStretchOutcome {
    TStretchResult Result = TStretchResult::EmptySource;
    double Time = 1;         ///< The ratio used, after the limits and the rounding to frames.
    int Start = 0, End = -1; ///< The new block.
};

/// Replaces the frames `start`..`end` of the sample by the same stretched. The range's regions and loop are scaled
/// with it, and a sample stretched whole changes its tempo. The sample is left as it was unless the result is `Done`.
TStretchOutcome StretchRange(TWAVSample& sample, int start, int end, const TStretchRequest& request);

/// Paste stretch: `source` stretched, then inserted at `start` or mixed over the range from there. The sample first
/// takes the higher of the two rates, and the range follows. Nothing changes unless the result is `Done`.
TStretchOutcome PasteStretched(TWAVSample& sample, int start, int end, const TWAVSample& source,
                               const TStretchRequest& request);

} // namespace kestrin
