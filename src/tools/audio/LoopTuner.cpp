/*
 * Shortens a loop by moving its start later, then hides the seam by fading the frames before the
 * new start into the loop's end. If asked for, the finished loop is then averaged with delayed
 * copies of itself. The steps overwrite the sample's floats in place, so the session class
 * restores a kept copy before each run.
 */
#include "tools/audio/LoopTuner.h"

#include "audio/WAVSample.h"
#include "envelope/Tension.h"

#include <cmath>
#include <vector>

namespace kestrin {

namespace {

TTensionCurve TensionCurveOf(float tension) {
    TTensionCurve curve;
    SetTensionCurve(curve, tension);
    return curve;
}

/// The index within a cycle of `size`, also for a negative `index`.
int64_t FloorMod(int64_t index, int64_t size) {
    // The remainder takes the sign of the index: -1 in a cycle of 4 gives -1 here, and 3 after the
    // correction.
    const int64_t rest = index % size;
    return rest < 0 ? rest + size : rest;
}

void CrossfadeSeam(std::span<float> values, int channels, int loopStart, int loopEnd, int length, float tension) {
    const TTensionCurve shape = TensionCurveOf(tension);
    for (int i = 1; i < length; ++i) {
        // Runs from near 0 at the loop's last frame to near 1 at the fade's far end. The last
        // frame thus becomes almost the frame before the loop start, and the jump back continues
        // naturally. With length 4, x is 0.15, 0.5 and 0.85.
        const double x = (std::cos((1 - double(i) / length) * Pi) + 1) * 0.5;
        const float a = float(shape.ValueAt(x)), b = float(shape.ValueAt(1 - x));
        for (int c = 0; c < channels; ++c) {
            float& end = values[size_t(loopEnd - i + 1) * channels + c];
            end = end * a + values[size_t(loopStart - i) * channels + c] * b;
        }
    }
}

/// Averages the loop with delayed copies of itself, and fades what comes before the loop into the result.
void BlurLoop(std::span<float> values, int channels, int loopStart, int loopEnd, int preRoll, double snap,
              const TLoopTunerSettings& settings) {
    const int copies = settings.BlurOrderWheel;
    const int64_t loopFrames = int64_t{loopEnd} - loopStart + 1, loopValues = loopFrames * channels;
    const std::span<float> loop = values.subspan(size_t(loopStart) * channels, size_t(loopValues));
    // A separate buffer, since the averaging must read the unblurred loop throughout. It begins
    // `preRoll` frames before the loop.
    std::vector<float> blurred(size_t((preRoll + loopFrames) * channels));

    // Delays are whole snap units, which keeps the copies in phase with the root note. 7200
    // frames, 5 copies and a snap of 800 give 1440, cut to 800; a share below one unit gives 0,
    // and the copies coincide.
    const double step = std::trunc(double(loopFrames) / copies / snap) * snap;
    const TTensionCurve shape = TensionCurveOf(WheelTension(settings.BlurWheel));
    std::vector<double> weights(copies);
    for (int i = 0; i < copies; ++i) weights[i] = shape.ValueAt(1 - double(i) / copies);
    double total = 0;
    for (const double w : weights) total += w;
    // Weights that sum to zero cannot be normalized, so the loop stays unblurred.
    if (total == 0) return;

    for (int i = 0; i < copies; ++i) {
        const float weight = float(weights[i] / total);
        const int64_t delay = (preRoll + int64_t{Round(i * step)}) * channels;
        // Delay and cycle are both multiples of the channel count, so the wrapped index stays in
        // its channel.
        for (int64_t k = 0; k < std::ssize(blurred); ++k) blurred[k] += loop[FloorMod(k - delay, loopValues)] * weight;
    }

    float loopPeak = 0, blurPeak = 0;
    for (const float v : loop) loopPeak = std::max(loopPeak, std::abs(v));
    for (const float v : blurred) blurPeak = std::max(blurPeak, std::abs(v));
    // Copies that cancel out leave silence, which no gain can bring back.
    const float gain = blurPeak > 0 ? loopPeak / blurPeak * float(settings.AmpWheel) / 128 : 0;
    for (float& v : blurred) v *= gain;

    std::copy(blurred.begin() + size_t(preRoll) * channels, blurred.end(), loop.begin());
    // Nearest the loop the blurred lead-in dominates, and further back the original frames return,
    // so playback enters the blurred loop without a step.
    for (int i = 1; i < preRoll; ++i) {
        const float a = float(i) / preRoll, b = 1 - a;
        for (int c = 0; c < channels; ++c) {
            float& before = values[size_t(loopStart - i) * channels + c];
            before = before * a + blurred[size_t(preRoll - i) * channels + c] * b;
        }
    }
}

} // namespace

float WheelTension(int value) {
    const float v = float(value) / 1000, ln = float(std::log(1001.0));
    // Fine near the middle and steep at the ends: 250 gives about 4.6, 500 about 30.6 and 1000
    // gives 1000.
    const float t = std::exp(std::abs(v) * ln) - 1;
    return v < 0 ? -t : t;
}

TLoopTuning TuneLoop(TWAVSample& sample, int loopStart, int loopEnd, double rootPeriod,
                     const TLoopTunerSettings& settings) {
    if (sample.IsEmpty()) return {};
    loopStart = Clamp(loopStart, 0, sample.Length() - 1);
    loopEnd = Clamp(loopEnd, loopStart, sample.Length() - 1);
    if (!sample.LoadIntoMemory()) throw std::bad_alloc();
    sample.ConvertFormat(sample.Channels(), TSampleFormat::Float32);
    const int factor = settings.SnapFactor();
    // A root period that is unknown snaps to frames.
    const double snap = factor == 0 || !(rootPeriod > 0) ? 1 : rootPeriod * factor;
    sample.SetLoop(loopStart, loopEnd);

    const double oldLength = double(loopEnd) - loopStart + 1;
    double length = oldLength - oldLength / 10000 * settings.CFWheel;
    // For a loop 1000..10999, a CFWheel of 2500 and a snap of 800, 7500 is cut to 7200 and the new
    // start is 3800. A length below one snap unit becomes 0, which the clamp turns into a loop of
    // one frame.
    length = std::trunc(length / snap) * snap;
    const int newStart = Clamp(loopEnd - Round(length) + 1, 0, loopEnd);
    sample.SetLoop(newStart, loopEnd);
    // The first limit keeps the fade's source within the frames just cut off, the second keeps its
    // target inside the loop, so the fade never reads what it has written. The example gives 2800.
    const int crossfade = std::max(0, std::min(newStart - loopStart, loopEnd - newStart));

    const std::span<float> values = sample.Values<float>();
    const int channels = sample.Channels();
    if (crossfade > 0)
        CrossfadeSeam(values, channels, newStart, loopEnd, crossfade, WheelTension(settings.TensionWheel));
    // Runs after the crossfade because it reads the loop cyclically, across the seam.
    if (settings.BlurOrderWheel > 1) BlurLoop(values, channels, newStart, loopEnd, crossfade, snap, settings);
    sample.DataChanged();
    return {newStart, loopEnd, crossfade};
}

// The copy, the root period and the loop are taken before the first tuning, so later runs do not
// depend on earlier ones. A negative loop start means that the sample has no loop.
TLoopTuner::TLoopTuner(TWAVSample& sample, int rangeStart, int rangeEnd)
    : FSample(sample), FOriginal(std::make_unique<TWAVSample>(sample, true)), FRootPeriod(sample.GetRootPeriod()) {
    FLoopStart = sample.Loop().Start, FLoopEnd = sample.Loop().End;
    if (FLoopStart < 0) FLoopStart = rangeStart, FLoopEnd = rangeEnd;
}

// Defined here, where TWAVSample is complete, as the unique_ptr needs to delete it.
TLoopTuner::~TLoopTuner() = default;

void TLoopTuner::Restore() {
    if (!FSample.Assign(*FOriginal, AllSampleParts)) throw std::bad_alloc();
}

TLoopTuning TLoopTuner::Retune(const TLoopTunerSettings& settings) {
    // Without this each run would shorten the result of the last: two runs at 2500 would leave
    // about 56% of the loop instead of 75%.
    Restore();
    return TuneLoop(FSample, FLoopStart, FLoopEnd, FRootPeriod, settings);
}

} // namespace kestrin
