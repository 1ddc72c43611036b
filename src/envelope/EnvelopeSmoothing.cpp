// The operations that take an envelope through a signal: smoothing it, and making it from a sample's level.

#include "audio/WAVSample.h"
#include "base/Progress.h"
#include "base/VectorTable.h"
#include "dsp/Smoothing.h"
#include "envelope/CustomMEnvelope.h"

#include <numeric>

namespace kestrin {

namespace {

/// Every frame becomes a point before the decimation, so their number must have a limit.
constexpr int MaxAnalysedFrames = 1 << 22;
// Bounds the padded buffer in SmoothFrom, which at this size takes 64 MB of floats.
constexpr int MaxRenderedSteps = 1 << 24;

constexpr double LevelTolerance = 0x1p-9;

// Works in place and starts from the first value, so there is no rise from 0 at the beginning. The
// span must not be empty.
void Follow(std::span<float> values, double attack, double release) {
    TAttackRelease follower{.Value = values.front()};
    SetupAttackRelease(follower, attack, release);
    AttackReleaseBlock(follower, values);
}

/// Convolves with the impulse, scaled to a sum of 1. One that sums to nothing is made flat.
std::vector<float> Convolved(const std::vector<float>& values, TWAVSample& impulse) {
    // The impulse itself is changed: it becomes mono float, and a flat one may replace its
    // content. The span on its values is taken after the conversion, which may move them.
    impulse.EnsureInMemory();
    impulse.ConvertFormat(1, TSampleFormat::Float32);
    const std::span<float> taps = impulse.Values<float>();
    const auto sum = [&] { return float(std::accumulate(taps.begin(), taps.end(), 0.0)); };
    if (sum() == 0) std::ranges::fill(taps, 1.0f);
    impulse.DataChanged();

    std::vector<float> result(values.size() + taps.size() - 1);
    IPPFunctions.ippsConv_32f(values.data(), int(values.size()), taps.data(), int(taps.size()), result.data());
    // The sum is computed anew, since the taps may just have been filled: four flat taps give a
    // factor of 0.25.
    IPPFunctions.ippsMulC_32f_I(1 / sum(), result.data(), int(result.size()));
    return result;
}

/// Three followers in a row, which together have the given times.
class TLevelFollower {
public:
    TLevelFollower(double attack, double release, double first) {
        for (TAttackRelease& stage : FStages) {
            // The spreads of filters in a row add up as squares, so three stages with 1/√3 of the
            // time each match one with the full time.
            SetupAttackRelease(stage, attack * InvSqrt3, release * InvSqrt3);
            stage.Value = first;
        }
    }

    float Process(double x) {
        for (TAttackRelease& stage : FStages) x = stage.Process(x);
        return float(x);
    }

private:
    std::array<TAttackRelease, 3> FStages;
};

} // namespace

void TCustomMEnvelope::SmoothFrom(TEnvelopeSmoothing mode, double time1, double split1, double time2, double split2,
                                  double offset, TWAVSample* impulse, double decimateThreshold) {
    if (PointCount() < 2) return;
    RemoveRedundantPoints();
    const double length = GetLength();
    const int steps = Round(length / (FTimeUnit * 0.001));
    if (impulse) time2 = impulse->Length();
    const int delay = Round(offset);
    // The padding must cover the shift as well as the smoothing, or the reading position further
    // down would fall before the buffer. 64 bits keep the sum from overflowing before the limit is
    // checked.
    int64_t head = std::max<int64_t>(std::abs(int64_t{delay}), Round(time1));
    const int64_t tail = std::max<int64_t>(std::abs(int64_t{delay}), Round(time2));
    if (steps < 1 || head + steps + tail > MaxRenderedSteps) return;

    // The curve is rendered as it is drawn, so its markers stay until the points go.
    const double step = length / steps;
    std::vector<float> values(head + steps + 1 + tail);
    TMEnvPlayState scan;
    StartScanState(scan);
    for (int k = 0; k <= steps; ++k) {
        // The first advance is by 0. It still passes points at time 0, so the first value is the
        // one after any jump there.
        AdvanceScan(scan, k > 0 ? step : 0);
        values[head + k] = float(scan.Value + FValueOffset);
    }
    // Holding the first value in front gives the filters a settled start. Behind the curve an
    // unlimited envelope goes on with 0 and a limited one with its last value.
    std::fill_n(values.begin(), head, values[head]);
    std::fill_n(values.rbegin(), tail, IsUnlimited() ? 0 : values[head + steps]);

    if (mode == TEnvelopeSmoothing::AttackRelease) {
        Follow(values, time1 * split1, time2 * split2);
        std::ranges::reverse(values);
        // The second pass runs backwards, so its lag works against that of the first. Backwards a
        // rise is a fall, hence the two times change places. With time1 10 and split1 0.3 the
        // forward pass gets 3 and the backward one 7.
        Follow(values, time2 * (1 - split2), time1 * (1 - split1));
        std::ranges::reverse(values);
    } else if (impulse && !impulse->IsEmpty()) {
        values = Convolved(values, *impulse);
        // The full convolution delays the curve by about half the impulse, so the start of the
        // curve is looked for that much later.
        head += impulse->Length() / 2;
    }

    TMEnvPoints points;
    // A positive delay starts reading inside the padding: with head 10 and delay 3 it starts at 7,
    // and the curve begins 3 steps late. The surplus at the end is cut by TruncateToLength.
    for (size_t i = head - delay; i < values.size(); ++i)
        points.push_back({.Delta = points.empty() ? 0 : float(step), .Value = values[i]});
    if (points.empty()) return;

    const std::array markers{&FDecayIndex, &FLoopStartIndex, &FSustainIndex};
    const std::array oldMarkers{FDecayIndex, FLoopStartIndex, FSustainIndex};
    // The old points keep absolute times from here on, because breaks and markers have to be found
    // again by time among entirely new points.
    DeltasToTimes();
    const TMEnvPoints timedPoints = std::exchange(FPoints, std::move(points));
    ClearMarkers();
    Changed();
    TruncateToLength();

    for (const TMEnvPoint& old : timedPoints) {
        if (old.ArpBreak == abNone) continue;
        const int index = AddPointAt(old.Delta);
        FPoints[index].ArpBreak = old.ArpBreak;
    }
    // Markers are set one at a time in the live envelope, so a point added for a later one shifts
    // those already placed.
    for (size_t i = 0; i < markers.size(); ++i)
        if (InRange64(oldMarkers[i], 0, std::ssize(timedPoints) - 1))
            *markers[i] = AddPointAt(timedPoints[oldMarkers[i]].Delta);
    Changed();
    Decimate(decimateThreshold, -1, 0);
}

void TCustomMEnvelope::FromSampleLevel(const TWAVSample& sample, double attackMs, double releaseMs,
                                       TSampleLevelOptions options) {
    using enum TSampleLevelOption;
    if (sample.IsEmpty()) return;
    const bool hasTempo = sample.Tempo() > 0;
    // Time counts in beats if there is a tempo: at 120 and 44100 frames a second a frame lasts
    // 2/44100. Without a tempo a second counts as 2 units.
    const double frameTime = (hasTempo ? sample.Tempo() / 60 : 2) / sample.SampleRate();
    const int frames = std::min(sample.Length(), MaxAnalysedFrames);
    // The extra levels stay 0, so the follower can fall for the length of the release after the
    // sample has ended.
    const int tail =
        !hasTempo && IsUnlimited() ? Round(kestrin::Clamp(sample.MsToFrames(releaseMs), 0, MaxAnalysedFrames)) + 1 : 0;
    ReportProgressText(this, u"Computing envelope...", 0, 0);

    std::vector<float> levels(frames + tail);
    sample.ExtractRange(levels.data(), 0, frames - 1, 1, TSampleFormat::Float32);
    for (float& level : std::span(levels).first(frames)) {
        // One infinite or NaN frame would otherwise stay in the followers and spoil the levels
        // after it.
        if (!std::isfinite(level)) level = 0;
        level = options.Has(Signed) ? (level + 1) * 0.5f : std::abs(level);
    }
    TLevelFollower follower(sample.MsToFrames(attackMs), sample.MsToFrames(releaseMs), levels.front());
    for (float& level : levels) level = follower.Process(level);
    const float peak = *std::max_element(levels.begin(), levels.begin() + frames);
    // Normally any peak above 0 is scaled to 1, so 0.5 doubles the levels. With KeepLevel only a
    // peak above 1 is scaled down. Silence divides by 1.
    const float divisor = peak > (options.Has(KeepLevel) ? 1 : 0) ? peak : 1;

    FPoints.reserve(levels.size());
    Reset();
    ClearPoints();
    if (hasTempo) FModeFlags.Include({emTempoBased, emGlobal});
    // AppendPoint is used because it leaves out Changed, which would otherwise run for up to
    // millions of frames.
    for (const float level : levels) AppendPoint(FPoints.empty() ? 0 : frameTime, level / divisor, 0);
    Decimate(LevelTolerance, -1, -1);
    FPoints.shrink_to_fit();
    if (options.Has(SmoothPoints))
        for (TMEnvPoint& point : FPoints) point.Kind = ckSmooth;
    FitToLength();
    // The loop is set after FitToLength, which may add points and so change the last index.
    hasTempo ? SetLoop(0, LastPointIndex()) : SetLoop(-1, -1);
    Changed();
}

} // namespace kestrin
