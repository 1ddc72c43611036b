// Silencing the quiet stretches of a sample, and cutting them out.

#include "audio/WAVSample.h"
#include "dsp/buffers/Blocks.h"

#include <optional>

namespace kestrin {

namespace {

constexpr double DefaultGapSeconds = 0.03, FadeSeconds = 0.005;

/// Where a fade-in reaches this level the sound is back, and a cut ends.
constexpr float AudibleLevel = 0.01f;

struct TStretch {
    int Start, End;
};

std::span<float> FrameOf(TWAVSample& sample, int frame) {
    return sample.Values<float>().subspan(size_t(frame) * sample.Channels(), sample.Channels());
}

/// The last frame of a quiet run's fade-out. A run that ends the sample never fades in again.
int TurnPoint(TStretch run, int fadeLength, int sampleLength) {
    if (run.End == sampleLength - 1) return MaxInt;
    const int turn = run.End - fadeLength;
    return turn >= int64_t{run.Start} + fadeLength ? turn : (run.Start + run.End) / 2;
}

/// Fades a quiet run out and in again. Answers the part that has become silent.
std::optional<TStretch> GateRun(TWAVSample& sample, TStretch run, int fadeLength) {
    const int turn = TurnPoint(run, fadeLength, sample.Length());
    float gain = run.Start == 0 ? 0 : 1, step = -1.0f / float(fadeLength);
    std::optional<TStretch> silent;
    bool closed = false;
    for (int frame = run.Start; frame <= run.End; ++frame) {
        gain = Clamp(gain + step, 0, 1);
        if (frame == turn) step = -step;
        for (float& value : FrameOf(sample, frame)) value *= gain;

        const float level = PeakAbs(FrameOf(sample, frame));
        if (level < DenormalThreshold) {
            if (!silent) silent = {frame, run.End};
        } else if (silent && step < 0) {
            silent->Start = frame + 1;
        } else if (silent && !closed && level >= AudibleLevel) {
            silent->End = frame - 1;
            closed = true;
        }
    }
    return silent;
}

} // namespace

int TWAVSample::GateNoise(int start, int end, float threshold, int minGap, bool slice, bool trim) {
    if (IsEmpty() || BeginFloatEdit(start, end).empty()) return end;
    if (slice) ClearRegionsInRange(start, end, AllKindsButLoop);
    if (minGap < 0) minGap = std::max(Round(FSampleRate * DefaultGapSeconds), 1);
    const int fadeLength = std::max(Round(FSampleRate * FadeSeconds), 1);

    std::vector<TStretch> cuts;
    for (int pos = start, runStart = start; pos <= end + 1; ++pos) {
        if (pos <= end && PeakAbs(FrameOf(*this, pos)) <= threshold) continue;
        const bool atEdge = runStart == start || pos > end;
        if ((!trim || atEdge) && (runStart == 0 || pos - runStart > minGap)) {
            const auto silent = GateRun(*this, {runStart, pos - 1}, fadeLength);
            if ((slice || trim) && silent && silent->Start < silent->End) cuts.push_back(*silent);
        }
        runStart = pos + 1;
    }

    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        if (slice && cut->End < end) AddRegion("", cut->End + 1);
        DeleteRange(cut->Start, cut->End);
        end -= cut->End - cut->Start + 1;
    }
    return end;
}

} // namespace kestrin
