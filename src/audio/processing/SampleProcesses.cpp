/*
 * Runs the editor's processes on a sample, either on a range of frames or region by region. A
 * table gives each process its texts and shortcut, and one switch passes the chosen process on to
 * the sample's own methods. The region functions work on the whole sample instead: they measure or
 * move the regions, edit the frames in place, and then tell the sample what has changed. Ranges
 * include their last frame throughout.
 */
#include "audio/SampleProcesses.h"

#include <cmath>

namespace kestrin {

// The menu text doubles its ampersand, since a single one would mark a shortcut letter, while the
// lower-case text has it once.
const std::array<TSampleProcessItem, 16> SampleProcessItems = {{
    {spCenter, u"Center", u"", u"center", 0xE41, 0x700},
    {spNormalize, u"Normalize", u"Ctrl+N", u"normalize", 0xE41, 0x740},
    {spReverse, u"Reverse", u"Alt+Left", u"reverse", 0xE41, 0x740},
    {spReversePolarity, u"Reverse polarity", u"", u"reverse polarity", 0xE41, 0x740},
    {spSwapChannels, u"Swap channels", u"", u"swap channels", 0xE41, 0x740},
    {spGateNoise, u"Gate noise", u"", u"gate noise", 0, 0},
    {spTrimAndSlice, u"Trim all noise && slice up", u"", u"trim all noise & slice up", 0, 0},
    {spTrimSides, u"Trim side noise", u"", u"trim side noise", 0, 0},
    {spFadeIn, u"Fade in", u"Ctrl+F", u"fade in", 0xA41, 0x340},
    {spFadeOut, u"Fade out", u"Alt+F", u"fade out", 0xC41, 0x540},
    {spMonoFormat, u"Convert mono signal to mono format", u"", u"convert mono signal to mono format", 0, 0,
     u"|Turn to mono format if both channels are equal"},
    {spDeclickIn, u"Declick in", u"", u"declick in", 0, 0},
    {spDeclickOut, u"Declick out", u"", u"declick out", 0, 0},
    {spLeftToMono, u"Convert left channel to mono", u"", u"left to mono", 0xE41, 0x740},
    {spRightToMono, u"Convert right channel to mono", u"", u"right to mono", 0xE41, 0x740},
    {spLossyNormalize, u"Lossy normalize", u"", u"lossy normalize", 0xE41, 0x740},
}};

namespace {

/// A line bent by three poles, which ranges of 50 ms or less replace by a raised cosine.
constexpr TFadeShape FadeShape{TFadeKind::SpreadPoles, true};
constexpr double FadeInTension = 0.999999;
constexpr double FadeOutTension = 0.9999;
// 2^-24, or about -144.5 dB.
constexpr float NoiseFloor = 1.0f / (1 << 24);
constexpr double RegionRampMs = 10;

} // namespace

// Edits the sample in place. `NewEnd` is set only by the three noise processes and `Gain` only by
// a lossy normalize of a short range; otherwise they keep their defaults. The switch has no
// default case, so a process without a case here does nothing.
TSampleProcessResult RunSampleProcess(TWAVSample& sample, TSampleProcess process, int start, int end,
                                      float noiseThreshold) {
    TSampleProcessResult result;
    switch (process) {
    case spCenter: sample.RemoveDC(start, end); break;
    case spNormalize: sample.Normalize(start, end, 1.0f, false, false, true); break;
    case spReverse: sample.Reverse(start, end); break;
    case spReversePolarity: sample.InvertPolarity(start, end); break;
    case spSwapChannels: sample.SwapChannels(start, end); break;
    case spGateNoise:
    case spTrimAndSlice:
    case spTrimSides:
        // One call serves three processes: the last two flags choose slicing or trimming the
        // sides, and with both off the noise is just gated.
        result.NewEnd =
            sample.GateNoise(start, end, noiseThreshold, -1, process == spTrimAndSlice, process == spTrimSides);
        break;
    case spFadeIn: sample.Fade(start, end, 0, 1, FadeShape, FadeInTension); break;
    case spFadeOut: sample.Fade(start, end, 1, 0, FadeShape, FadeOutTension); break;
    case spMonoFormat:
        // This looks at the whole sample and ignores the range, because the format belongs to all
        // of its frames.
        if (sample.Channels() > 1 && sample.IsMonoSignal()) sample.ConvertFormat(1, sample.Format(), false, true);
        break;
    case spDeclickIn: sample.Declick(start, end, false, 1); break;
    case spDeclickOut: sample.Declick(start, end, true, 1); break;
    case spLeftToMono: sample.ChannelToMono(start, end, 0); break;
    case spRightToMono: sample.ChannelToMono(start, end, 1); break;
    case spLossyNormalize:
        // Lossy normalizing can take 249 filter passes, so longer ranges get the plain normalize.
        // The cast comes before the subtraction, so that the frame count is worked out in double
        // and cannot overflow an int.
        if (sample.FramesToMs(double(end) - start + 1) <= LossyNormalizeMaxMs)
            result.Gain = sample.LossyNormalize(start, end, true);
        else
            sample.Normalize(start, end, 1.0f, false, false, true);
        break;
    }
    return result;
}

// A gain of 1.25 reads "Gain: 1.9dB  1.25". Zero has no finite logarithm and gets the infinity
// sign.
TString LossyNormalizeHint(float gain) {
    const TString db = gain == 0 ? TString(u"-\u221E") : FloatToFixed(20 * std::log10(std::abs(gain)), 1);
    return u"Gain: " + db + u"dB" + u"  " + FloatToFixed(gain, 2);
}

// Sets the threshold a tenth above the peak measured, so that noise of that peak falls below it:
// 0.01 gives 0.011. The floor keeps it above 0 when the peak is 0.
float NoiseThresholdFromPeak(float peak) {
    return std::max(NoiseFloor, 1.1f * peak);
}

namespace {

/// The gain that brings each region to the loudest peak and RMS, whichever is reached first. A silent region keeps
/// its level, so that the one before it does not fade out into it.
std::vector<float> RegionGains(const TWAVSample& sample, int tail) {
    const int count = sample.RegionCount();
    std::vector<float> peaks(count), rms(count);
    float maxPeak = 0, maxRMS = 0;
    for (int i = 0; i < count; ++i) {
        const int a = sample.GetRegion(i)->Start;
        // The tail is where the gain will ramp towards the next region, so it is not measured. A
        // region shorter than the tail is still measured at its first frame.
        const int b = std::max(a, sample.GetRegionEnd(i) - tail);
        peaks[i] = sample.GetPeak(a, b);
        rms[i] = float(sample.GetRMS(a, b));
        maxPeak = std::max(maxPeak, peaks[i]);
        maxRMS = std::max(maxRMS, rms[i]);
    }
    // Both maxima include the region itself, so no gain is below 1. With maxima of 0.8 for the
    // peak and 0.2 for the RMS, a region with 0.4 and 0.05 could take 2 or 4, and gets 2.
    std::vector<float> gains(count, 1.0f);
    for (int i = 0; i < count; ++i)
        if (rms[i] > 0) gains[i] = std::min(peaks[i] > 0 ? maxPeak / peaks[i] : 1.0f, maxRMS / rms[i]);
    return gains;
}

/// The gain of the region that follows frame `b`: the one that starts right after it, or region 0 when `b` is the
/// sample's last frame, or else `own`.
float FollowingGain(const TWAVSample& sample, const std::vector<float>& gains, int b, float own) {
    if (b >= sample.Length() - 1) return gains.empty() ? own : gains[0];
    // If several regions start there, the first one counts. After a gap none does, and the
    // region's own gain means no ramp.
    for (int j = 0; j < sample.RegionCount(); ++j)
        if (sample.GetRegion(j)->Start == b + 1) return gains[j];
    return own;
}

} // namespace

void NormalizeRegions(TWAVSample& sample) {
    if (sample.IsEmpty() || sample.RegionCount() == 0) return;
    const int tail = Round(sample.MsToFrames(RegionRampMs));
    // All gains are settled before any frame changes, as scaling one region would shift the maxima
    // for the rest.
    const std::vector<float> gains = RegionGains(sample, tail);
    sample.ConvertFormat(sample.Channels(), TSampleFormat::Float32, false, false);
    const std::span<float> values = sample.Values<float>();
    const int channels = sample.Channels();
    for (int i = 0; i < sample.RegionCount(); ++i) {
        // Frames shared by duplicate regions must be multiplied only once.
        if (sample.IsDuplicateRegion(i)) continue;
        const int a = sample.GetRegion(i)->Start;
        const int b = std::min(sample.GetRegionEnd(i), sample.Length() - 1);
        // Markers and regions of one frame have no room for a ramp, whose length is divided by
        // below.
        if (a >= b || a < 0) continue;
        const float from = gains[i];
        const float to = FollowingGain(sample, gains, b, from);
        // The gain is still `from` at `rampStart` and arrives at `to` on frame b, so the next
        // region carries on at the same level. Going from 2 to 1 over 441 frames takes steps of
        // -1/441.
        const int rampStart = std::max(a, b - tail);
        const double step = double(to - from) / (b - rampStart);
        double gain = from;
        for (int frame = a; frame <= b; ++frame) {
            for (int c = 0; c < channels; ++c) values[size_t(frame) * channels + c] *= float(gain);
            if (frame >= rampStart) gain += step;
        }
    }
    sample.DataChanged();
}

void SnapRegionToZeroCrossings(TWAVSample& sample, int index) {
    TWAVRegion& region = *sample.GetRegion(index);
    if (region.Start > 0) region.Start = sample.SnapToZeroCrossing(region.Start);
    if (region.IsMarker()) return;
    // The region ends on the frame before the crossing that follows it.
    const int after = std::min(sample.Length() - 1, region.End + 1);
    region.End = std::max(region.Start, sample.SnapToZeroCrossing(after) + region.End - after);
}

void ZeroCrossCheckRegions(TWAVSample& sample) {
    for (int i = 0; i < sample.RegionCount(); ++i) SnapRegionToZeroCrossings(sample, i);
    // Validated only once all regions have moved, as halfway through, neighbours may still have
    // their old edges.
    sample.ValidateRegions(false, false);
}

// `rdPerfect` snaps the edges first and then declicks both ends, `rdOut` treats the end alone, and
// any other value the start alone.
void DeclickRegions(TWAVSample& sample, TRegionDeclick how) {
    if (sample.IsEmpty()) return;
    for (int i = 0; i < sample.RegionCount(); ++i) {
        if (sample.IsDuplicateRegion(i)) continue;
        if (how == rdPerfect) SnapRegionToZeroCrossings(sample, i);
        // Read after the snapping, which may have moved both edges.
        const int start = sample.GetRegion(i)->Start, end = sample.GetRegionEnd(i);
        sample.Declick(start, end, how == rdOut);
        if (how == rdPerfect) sample.Declick(start, end, true);
    }
    sample.ValidateRegions(false, false);
    sample.ClearMipMaps();
}

} // namespace kestrin
