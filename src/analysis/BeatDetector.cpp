/*
 * Turns a sample into slice positions in two stages. `Analyze` reduces a filtered mono copy to two
 * band levels a hop and then drops the copy's audio. `FindSlices` works from those levels, so
 * after a change of the tuning fields it can run again without a new `Analyze`. It also reads the
 * source itself to refine each place, so the source must still be there. Positions in the analysis
 * are at 44100 Hz and are converted to source frames before they are stored.
 */
#include "analysis/BeatDetector.h"

#include "base/Numbers.h"
#include "base/Progress.h"
#include "dsp/Constants.h"
#include "dsp/filters/SpringHighPass.h"
#include "dsp/fourier/FFT.h"
#include "dsp/fourier/WindowFunctions.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

constexpr int WindowSize = 128, HalfWindow = 64, Hop = 16;
// A hold of 20 ms is 55.125 hops, rounded to 55.
constexpr float HopsPerMs = 2.75625f; // 44100 / 16 / 1000
constexpr int ResampleQuality = 4;
constexpr int ProgressHops = 8192;
/// How far back an onset may be moved to where its curve first rose.
constexpr int RiseReach = 28;
constexpr float Trigger = 1, RiseLevel = 0.75f;
constexpr float SilenceLevel = 0.05f;

/// The analysis window that all detectors share, and the spectrum's scale, 1 / its sum.
struct TAnalysisWindow {
    std::array<float, WindowSize> Values;
    float Scale;
};

const TAnalysisWindow& AnalysisWindow() {
    static const TAnalysisWindow window = [] {
        TAnalysisWindow made;
        made.Scale = float(1 / FillWindow(made.Values, TWindowFunction::Hamming, 0.25));
        return made;
    }();
    return window;
}

/// Follows one band: a hold and release over its values, then the relative rise from each hop to the next.
void FollowBand(std::vector<float>& v, const std::vector<float>& band, float decay, int hold, float weight, float floor,
                float floorLevel, float onsetScale) {
    // The hold writes each value ahead into the next `hold` hops, where the larger one stays. Only
    // later entries are touched, so those already replaced by the released level are final.
    const int count = int(band.size());
    v.assign(size_t(count), 0.0f);
    const float scale = weight * onsetScale;
    float prev = 0;
    for (int i = 0; i < count; ++i) {
        const float g = band[size_t(i)];
        const int reach = std::min(hold, count - i - 1);
        for (int j = 1; j <= reach; ++j) v[size_t(i + j)] = std::max(v[size_t(i + j)], g);
        const float cur = std::max(v[size_t(i)], g);
        prev = cur > prev ? cur : prev * decay + cur * (1 - decay);
        v[size_t(i)] = prev;
    }
    // The least level that a rise is measured against: it keeps silence from dividing by zero.
    const float ref = floorLevel / floor;
    prev = ref;
    for (float& value : v) {
        const float level = value;
        // With a scale of 5, a step from 0.10 to 0.12 gives 5 x 0.2 = 1, which just reaches
        // `Trigger`. A falling level gives 0.
        value = level >= prev ? scale * (level / prev - 1) : 0;
        prev = std::max(level, ref);
    }
}

} // namespace

TBeatDetector::TBeatDetector() : FloorLevel(float(std::exp(-200 * DbLog))) {
    AnalysisWindow();
}

// The tuning fields keep their values.
void TBeatDetector::Clear() {
    FSource = nullptr;
    FCopy.Reset();
    FSlices.clear();
    FCurve = {};
    FSpectrum = {};
    FHopCount = 0;
}

void TBeatDetector::Analyze(const TWAVSample& sample) {
    Clear();
    FSource = &sample;
    if (sample.IsEmpty()) return;
    if (ThreadProgress().Callback) ReportProgress(this, 0, 0);
    // Source frames for each analysis frame: about 1.088 at 48000 Hz, 0.5 at 22050 Hz.
    FRateScale = float(sample.SampleRate() / 44100);

    if (!FCopy.Assign(sample)) throw std::bad_alloc();
    // `RefinePosition` scales its silence limit by this result, because it reads the source and
    // not the normalized copy.
    FLevel = FCopy.Normalize(0, FCopy.Length() - 1, 1, false, false);
    FCopy.ConvertFormat(1, TSampleFormat::Float32);
    FCopy.SetSampleRate(44100, ResampleQuality);
    TSpringHighPass highPass{.Gain = 0.00009134f, .Damping = 0.96f};
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass starts at the front again, so it must not inherit the state from the end of
        // the last one.
        highPass.Reset();
        const std::span<float> values = FCopy.Values<float>();
        highPass.ProcessBlock(values, values);
    }
    BuildSpectrum();
}

void TBeatDetector::BuildSpectrum() {
    // Enough hops to run a full window past the end, and padding so that the last window fits.
    // 1000 frames give 1143 / 16 = 71 hops and 71 x 16 + 112 = 1248 frames; the last window covers
    // 1120 to 1247.
    FHopCount = (FCopy.Length() + 143) / Hop;
    const int padded = FHopCount * Hop + 112;
    if (padded > FCopy.Length()) FCopy.InsertFrames(FCopy.Length(), padded - FCopy.Length());
    const std::span<const float> values = FCopy.Values<float>();

    TFFT fft;
    // 2 to the power of 7 is `WindowSize`.
    fft.Setup(7, TPrecision::Single);
    const TAnalysisWindow& window = AnalysisWindow();
    std::array<float, WindowSize> frame;
    FSpectrum.resize(size_t(FHopCount));
    for (int i = 0; i < FHopCount; ++i) {
        if (i % ProgressHops == 0) ReportProgress(this, i, FHopCount - 1);
        for (int n = 0; n < WindowSize; ++n) frame[size_t(n)] = values[size_t(i * Hop + n)] * window.Values[size_t(n)];
        fft.Forward(frame.data(), frame.data());
        const auto power = [&](int bin) {
            // The transform is packed in place: bin 1 lies at indices 1 and 2, bin 63 at 125 and
            // 126. Indices 0 and 127 are not read.
            const float magnitude = std::hypot(frame[size_t(2 * bin - 1)], frame[size_t(2 * bin)]) * window.Scale;
            return magnitude * magnitude;
        };
        float low = 0, high = 0;
        // Bins are 44100 / 128 = 344.5 Hz apart, so the low band is centred on about 345 to 1723
        // Hz and the high one starts near 2067 Hz. Dividing by 5 and 58, the numbers of bins,
        // makes each level a root mean square.
        for (int bin = 1; bin <= 5; ++bin) low += power(bin);
        for (int bin = 6; bin <= 63; ++bin) high += power(bin);
        FSpectrum[size_t(i)] = {std::sqrt(low / 5), std::sqrt(high / 58)};
    }
    // `values` points into this data, so nothing may read it after this.
    FCopy.FreeData();
}

void TBeatDetector::FindSlices() {
    ReportProgress(this, 0, 0);
    BuildCurve();
    PickSlices();
}

void TBeatDetector::BuildCurve() {
    std::vector<float> low(FSpectrum.size()), high(FSpectrum.size());
    for (int i = 0; i < FHopCount; ++i)
        low[size_t(i)] = FSpectrum[size_t(i)].Low, high[size_t(i)] = FSpectrum[size_t(i)].High;
    std::vector<float> lowCurve, highCurve;
    // The default release of 15 ms is about 41.3 hops, a decay of 0.976 a hop. `Speed` stretches
    // the release but not the hold.
    FollowBand(lowCurve, low, float(std::exp(-1 / (HopsPerMs * Speed * LowRelease))), Round(HopsPerMs * LowHold),
               LowWeight * 0.9f, LowFloor, FloorLevel, OnsetScale);
    FollowBand(highCurve, high, float(std::exp(-1 / (HopsPerMs * Speed * HighRelease))), Round(HopsPerMs * HighHold),
               HighWeight, HighFloor, FloorLevel, OnsetScale);
    FCurve.resize(size_t(FHopCount));
    // The larger value wins, so an attack in one band is enough.
    for (int i = 0; i < FHopCount; ++i) FCurve[size_t(i)] = std::max(lowCurve[size_t(i)], highCurve[size_t(i)]);
}

void TBeatDetector::PickSlices() {
    FSlices.clear();
    if (!FSource || FSource->IsEmpty()) return;
    const int gap = Round(FSource->MsToFrames(MinimumGap));
    for (int i = 0; i < FHopCount;) {
        if (FCurve[size_t(i)] < Trigger) {
            ++i;
            continue;
        }
        // Looks from 28 hops back, about 10 ms, for the first value above `RiseLevel`, and stays
        // at `i` if there is none. A trigger at hop 100 whose curve passes 0.75 at hop 97 gives
        // position 97 x 16 + 64 = 1616.
        int rise = std::max(i - RiseReach, 0);
        while (rise < i && FCurve[size_t(rise)] <= RiseLevel) ++rise;
        const int position = rise * Hop + HalfWindow;
        const int frame = RefinePosition(position);
        // A slice that would have less than the minimum gap left before the end is dropped.
        if (frame <= FSource->Length() - gap)
            FSlices.push_back({.Onset = IndexToFrame(position), .Frame = frame, .Strength = FCurve[size_t(i)]});
        // Resumes one gap after the slice. At 44100 Hz the gap is 2646 frames, so a slice at 1552
        // leads to index 4262 and hop 266. The `i + 1` guarantees progress even if the refined
        // frame lies far back.
        i = std::max(i + 1, Round(FrameToIndex(gap + frame) / double(Hop)));
    }
}

/// Moves an onset past the silence before the attack, then back to the nearest zero crossing.
int TBeatDetector::RefinePosition(int position) const {
    int f = IndexToFrame(position);
    if (f <= 0) return f;
    const int channels = FSource->Channels();
    // With an `FLevel` of 0.8, frames up to 0.04 count as silence.
    const float quiet = SilenceLevel * FLevel;
    TWAVMapView view;
    const auto level = [&](int frame) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            const float value = FSource->GetValueMapped(view, frame, c);
            sum += value * value;
        }
        return std::sqrt(sum / float(channels));
    };
    while (f < FSource->Length() - 1 && level(f) <= quiet) ++f;
    const int back = Round(FSource->MsToFrames(20));
    // The range reaches 20 ms back at most and ends at the attack.
    return FSource->FindZeroCrossing(f, std::max(f - back, 0), f);
}

void TBeatDetector::ApplyMarkers(TWAVSample& sample, int from, int to) const {
    // Clearing first keeps repeated runs from piling up markers. Both ends of the range are
    // included.
    sample.ClearRegionsInRange(from, to, TRegionKind::Beat);
    for (const TBDSlice& slice : FSlices)
        if (slice.Frame >= from && slice.Frame <= to) sample.AddRegion("", slice.Frame);
}

int TBeatDetector::IndexToFrame(double position) const {
    const int last = FSource ? FSource->Length() - 1 : 0;
    // At 48000 Hz position 1616 becomes 1552 x 1.088 = 1689. Without a source the answer is 0.
    return Clamp(Round((position - HalfWindow) * FRateScale), 0, std::max(last, 0));
}

int TBeatDetector::FrameToIndex(int frame) const {
    // The inverse, except that it does not clamp: frame 1689 at 48000 Hz gives 1552 + 64 = 1616.
    return Round(frame / FRateScale) + HalfWindow;
}

void MultiplyAdd(std::span<double> target, std::span<const double> a, std::span<const double> b, double factor) {
    const size_t count = std::min({target.size(), a.size(), b.size()});
    // Each step reads only index `i` before writing it, so `target` may be the same span as `a` or
    // `b`.
    for (size_t i = 0; i < count; ++i) target[i] = b[i] + a[i] * factor;
}

void DetectBeats(TWAVSample& sample, int from, int to) {
    TBeatDetector detector;
    // The whole sample is analysed, whatever the range; `from` and `to` only limit which markers
    // change.
    detector.Analyze(sample);
    detector.FindSlices();
    detector.ApplyMarkers(sample, from, to);
}

} // namespace kestrin
