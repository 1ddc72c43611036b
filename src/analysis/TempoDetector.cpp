/*
 * Holds two tempo detectors that write their findings into a sample. The first feeds the sample
 * block by block to the library's beat tracker, closes the input, and then reads onsets and a beat
 * grid back. The second works alone: it turns the audio into an onset envelope, evens out its
 * level, and scores tempo and phase pairs by the mean envelope value on their beats, first
 * coarsely and then finely. It keeps a pointer to the sample it was given, so that sample must
 * still exist when the result is applied.
 */
#include "analysis/TempoDetector.h"

#include "audio/formats/FileAccess.h"
#include "base/Numbers.h"
#include "base/Progress.h"
#include "base/Text.h"
#include "dsp/FixedPos.h"
#include "dsp/Smoothing.h"
#include "dsp/filters/Biquad.h"
#include "dsp/fourier/FFT.h"
#include "dsp/fourier/WindowFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

namespace kestrin {

namespace {

constexpr int FeedBlock = 16384;
// Eight feed blocks, so progress is reported about once in eight rounds.
constexpr int ProgressMark = 131072;
/// A short loop is fed again until the tracker has an estimate, or this much was fed.
constexpr double MaximumFeedMs = 60000;
constexpr float GridMinimumTempo = 40;
constexpr int BeatsPerBar = 4;
constexpr int ResampleQuality = 4;
/// Onsets closer than this are one attack.
constexpr double OnsetSpacingMs = 10;
/// More markers than this would say nothing a musician could use.
constexpr int MaximumOnsets = 1 << 20;

// Counts beats from 0 at the first bar: k = 0 gives "001:01", and k = 5 gives 5 / 4 + 1 = 2 and 5
// % 4 + 1 = 2, so "002:02".
std::string BarBeatName(int k) {
    char name[24];
    std::snprintf(name, sizeof name, "%03d:%02d", k / BeatsPerBar + 1, k % BeatsPerBar + 1);
    return name;
}

} // namespace

TTempoDetector::TTempoDetector(TWAVSample& sample)
    : FTracker(CreateBeatTracker(unsigned(std::max(Round(sample.SampleRate()), 1)), unsigned(sample.Channels()))),
      FSample(sample) {}

// The input must be closed before results are read. The grid is computed in every mode because the
// tempo comes from it. True means that the tracker ran; without beats the tempo stays as it was.
bool TTempoDetector::Detect(TTempoMarkers mode) {
    if (!FTracker) return false;
    const TForeignCodeScope floatingPoint;
    Feed();
    FTracker->EndOfInput(0);
    if (mode == TTempoMarkers::Onsets) ApplyOnsets();
    ApplyGrid(mode);
    return true;
}

void TTempoDetector::Feed() {
    const int length = FSample.Length();
    // An empty sample would never add to what was fed.
    if (length <= 0) return;
    const int channels = FSample.Channels();
    std::vector<float> interleaved(size_t(FeedBlock) * channels), split(size_t(FeedBlock) * channels);
    float* buffers[] = {split.data(), split.data() + FeedBlock};
    bool estimated = false;
    double fed = 0;
    int nextMark = 0;
    // Feeds whole passes and tests only after each. A 7-second loop without an estimate is fed 9
    // times, since 8 passes make 56 seconds and 9 make 63. A sample of a minute or more is fed
    // once.
    do {
        for (int pos = 0; pos < length; pos += FeedBlock) {
            const int count = std::min(FeedBlock, length - pos);
            // The end position is inclusive: 20000 frames are read as 0 to 16383 and 16384 to
            // 19999.
            FSample.ExtractRange(interleaved.data(), pos, pos + count - 1, channels, TSampleFormat::Float32);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c) buffers[c][i] = interleaved[size_t(i * channels + c)];
            FTracker->Process(buffers, count);
            fed += count;
            if (!estimated && FTracker->FirstEstimateReady() != 0 && FTracker->Tempo() != 0) {
                estimated = true;
                if (ThreadProgress().Callback)
                    ReportProgressText(this, u"First estimation: " + FloatToFixed(FTracker->Tempo(), 3) + u" BPM",
                                       pos + count, length);
            }
            if (pos + count > nextMark) {
                ReportProgress(this, pos + count, length);
                // Moves to the next multiple of ProgressMark. The first block always reports, as
                // the mark is 0; it then becomes 131072, and the block ending at 147456 reports
                // next and sets 262144.
                nextMark = (pos + count) / ProgressMark * ProgressMark + ProgressMark;
            }
        }
        nextMark = 0;
    } while (FTracker->FirstEstimateReady() == 0 && fed < FSample.MsToFrames(MaximumFeedMs));
}

void TTempoDetector::ApplyOnsets() {
    halvern::THalvernOnset* onsets = nullptr;
    int count = 0;
    FTracker->GetOnsets(&onsets, &count);
    if (!onsets || count <= 0) return;
    // A short loop was heard more than once: each repeat's onsets fold back onto the loop, and one that lands on an
    // onset already marked (within the spacing of attacks that can be told apart) is the same attack again.
    const int length = FSample.Length();
    // At 44100 Hz this is 441 frames. The floor of 1 still merges onsets on the same frame at very
    // low rates.
    const int spacing = std::max(1, Round(FSample.MsToFrames(OnsetSpacingMs)));
    std::set<int> frames;
    // Near the loop's end is near its start too.
    const auto marked = [&](int frame) {
        // The set is sorted, so one lookup covers both sides. With spacing 441 and frame 1000 it
        // finds the first mark from 560 on, which is near if it is at most 1440.
        const auto next = frames.lower_bound(frame - spacing + 1);
        return next != frames.end() && *next - frame < spacing;
    };
    for (int i = 0; i < std::min(count, MaximumOnsets); ++i) {
        // A negative frame would stay negative under %, and a length of 0 would divide by zero.
        if (onsets[i].Frame < 0 || length <= 0) continue;
        // In a loop of 88200 frames, an onset at 100000 was heard in the second pass and folds
        // back to 11800.
        const int frame = onsets[i].Frame % length;
        // The shifted tests look across the seam. With 88100 marked in a loop of 88200, frame 50
        // is tested as 88250 too, lies 150 frames away, and is dropped.
        if (!marked(frame) && !marked(frame - length) && !marked(frame + length)) frames.insert(frame);
    }
    // Old markers go only once there are onsets to replace them; the early return above leaves
    // them alone. Loop regions stay.
    FSample.ClearAllRegions(AllKindsButLoop);
    for (const int frame : frames) FSample.AddRegion("", frame);
}

void TTempoDetector::ApplyGrid(TTempoMarkers mode) {
    FTracker->ComputeGrid(GridMinimumTempo, 0, 0, 0);
    const int count = FTracker->BeatCount();
    // Without beats there is no tempo to take: the sample stays as it was.
    if (count <= 0) return;
    const int first = FTracker->FirstBarStart(BeatsPerBar);
    // Cleared only after beats are known to exist, so a failed detection keeps the old markers.
    if (mode == TTempoMarkers::BarsBeats) FSample.ClearAllRegions(AllKindsButLoop);
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        halvern::THalvernBeat beat{};
        FTracker->GetBeat(i, &beat);
        // Added before the position test, so each beat counts towards the mean that is divided by
        // count below. Beats beyond the sample, which repeated feeding can yield, affect the tempo
        // but get no marker.
        sum += beat.Tempo;
        if (!FSample.IsValidPos(beat.Frame)) continue;
        if (mode == TTempoMarkers::BarsBeats && i >= first) {
            // Beats before the first bar start get no marker. From there on, k = 0, 4, 8 and so on
            // open a bar and become downbeats.
            const int k = i - first;
            const int index = FSample.AddRegion(BarBeatName(k), beat.Frame);
            if (k % BeatsPerBar == 0) FSample.GetRegion(index)->Kind = TRegionKind::Downbeat;
        } else if (mode == TTempoMarkers::Downbeat && i == first) {
            FSample.SetDownbeat(beat.Frame);
        }
    }
    FSample.SetTempo(sum / count);
    FSample.SetLooped(true);
    FSample.SetNoTempo(false);
}

// The detector without the library.

TTempoDetectorEx::TTempoDetectorEx() : FSpectrum(1, TSampleFormat::Float32, 0) {
    // 44100 / 10 gives the envelope 4410 frames a second.
    FSpectrum.SetSampleRate(44100.0 / Decimation);
}

// The three steps depend on each other in this order. The pointer is kept for ApplyResult. Under
// one second nothing is searched and the sample's tempo is left alone.
void TTempoDetectorEx::Detect(TWAVSample& sample) {
    FSample = &sample;
    Tempo = Phase = 0;
    if (sample.FramesToMs(sample.Length()) >= 1000) {
        BuildSpectrum();
        ReportProgressText(this, u"Adapting spectrum...", 0, 0);
        AdaptSpectrum();
        Search();
    }
    ReportProgressText(this, u"Done.", 0, 0);
}

void TTempoDetectorEx::BuildSpectrum() {
    TFFT fft;
    fft.Setup(7, TPrecision::Single);
    FWindowSize = fft.Size();

    // Conversion to mono floats, resampling and padding all happen on a copy, so the caller's
    // audio does not change.
    TWAVSample copy;
    if (!copy.Assign(*FSample)) throw std::bad_alloc();
    copy.ConvertFormat(1, TSampleFormat::Float32);
    ReportProgressText(this, u"Resampling...", 0, 0);
    copy.SetSampleRate(44100, ResampleQuality);
    const double duration = copy.FramesToMs(copy.Length());
    // Short loops are repeated to give the search enough beats: 3 seconds get Round(3.33) = 3 more
    // copies, 12 seconds in all. Detect admits nothing under a second, so the division cannot meet
    // zero.
    if (duration < 10000) {
        const int original = copy.Length();
        TWAVSample once(copy, true);
        for (int n = Round(10000 / duration); n > 0; --n) {
            int start = copy.Length(), end = start + original - 1;
            copy.PasteSampleAt(once, 0, start, end, TPasteMode::Insert, false);
        }
    }
    // Half a window of silence in front centres analysis frame o on about frame 10 * o of the
    // audio. Without it the envelope would run early and shift the phase.
    copy.InsertSilence(0, FWindowSize / 2 - 1);

    auto window = std::vector<float>(size_t(FWindowSize)), frame = window;
    FillWindow(window, TWindowFunction::Kaiser, 16.0);
    const int length = copy.Length() / Decimation;
    FSpectrum.SetLength(length);
    ReportProgressText(this, u"Building spectrum...", 0, length);
    const std::span<const float> values = copy.Values<float>();
    const std::span<float> spectrum = FSpectrum.Values<float>();
    // Rounds 46.4 to 46, so the sum below covers bins 3 to 45. At 128 points and 44100 Hz, bins
    // lie about 344.5 Hz apart, so that is roughly 1 to 15.5 kHz.
    const int upperBin = Round(64.0 * 32000 / 44100);
    for (int o = 0; o < length; ++o) {
        ReportProgress(this, o, length);
        // The last frames reach past the copy, where they read silence.
        for (int n = 0; n < FWindowSize; ++n) {
            const size_t at = size_t(Decimation * o + n);
            frame[size_t(n)] = (at < values.size() ? values[at] : 0.0f) * window[size_t(n)];
        }
        fft.Forward(frame.data(), frame.data());
        float sum = 0;
        for (int bin = 3; bin < upperBin; ++bin) {
            // The transform is packed with a single value at index 0 and then pairs, so bin 3 sits
            // at 5 and 6.
            const float re = frame[size_t(2 * bin - 1)], im = frame[size_t(2 * bin)];
            sum += re * re + im * im;
        }
        spectrum[size_t(o)] = std::sqrt(sum);
    }
    FSpectrum.DataChanged();
}

// Turns band energy into comparable attacks: the high-pass removes the steady level, negative
// swings are cut, peaks are smoothed, and a slow gain evens out loud and quiet passages. The order
// matters, because the gain is computed from the smoothed values.
void TTempoDetectorEx::AdaptSpectrum() {
    const std::span<float> spectrum = FSpectrum.Values<float>();
    TBiquad highPass{.FilterType = TBiquadType::HighPass};
    // Sine and cosine belong to one angle, 0.25 radians a frame, which is about 175 Hz at 4410
    // frames a second.
    DesignBiquad(highPass, 0, std::sin(0.25) / (2 * 0.1), std::sin(0.25), std::cos(0.25));
    highPass.State = {};
    BiquadBlock(highPass, highPass.State, spectrum, spectrum);
    for (float& value : spectrum) value = std::max(value, 0.0f);

    const double rate = FSpectrum.SampleRate();
    TAttackRelease smoother;
    SetupAttackRelease(smoother, 0, rate / 100);
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass starts from silence and not from the level on which the previous one ended.
        smoother.Value = 0;
        AttackReleaseBlock(smoother, spectrum);
    }
    for (float& value : spectrum) value *= 1000;

    std::vector<float> gain(spectrum.size());
    // The floor of 1 avoids dividing by zero and keeps quiet passages from being boosted: a value
    // of 4 gets gain 0.25, a value of 0.2 gets gain 1.
    for (size_t i = 0; i < gain.size(); ++i) gain[i] = 1 / std::max(spectrum[i], 1.0f);
    TAttackRelease leveller;
    // The gain drops at once at a peak and recovers over a span of ten seconds, so small onsets
    // right after a loud one are not lifted to its level.
    SetupAttackRelease(leveller, rate * 10, 0);
    for (int pass = 0; pass < 4; ++pass) {
        // Above any gain in the array, which is at most 1, so the first value is taken over at
        // once.
        leveller.Value = 1000;
        AttackReleaseBlock(leveller, gain);
    }
    for (size_t i = 0; i < gain.size(); ++i) spectrum[i] *= gain[i];
    FSpectrum.DataChanged();
}

// The period is in envelope frames: 100 BPM gives 4410 * 60 / 100 = 2646, and phase 0.5 starts at
// 1323. The fixed-point position carries the fraction of the period, so rounding does not add up
// over many beats. If no beat fits, the result is 0.
double TTempoDetectorEx::Score(double tempo, double phase) const {
    if (phase < 0 || tempo <= 0) return -1;
    const std::span<const float> spectrum = FSpectrum.Values<float>();
    const int length = int(spectrum.size());
    const double period = 44100.0 / Decimation * 60 / tempo;
    TFixedPos position;
    position.SetStep(period);
    position.Whole = Round(phase * period);
    double sum = 0;
    int count = 0;
    for (; position.Whole < length - 1; position.Step(), ++count) sum += spectrum[size_t(position.Whole)];
    return sum / std::max(count, 1);
}

void TTempoDetectorEx::Search() {
    double bestTempo = 0, bestPhase = 0, best = -INFINITY;
    const auto tryAt = [&](double tempo, double phase) {
        // Only a strictly better score replaces the favourite, so a tie keeps the earlier
        // candidate, which in the coarse scan is the lower tempo.
        if (const double score = Score(tempo, phase); score > best) best = score, bestTempo = tempo, bestPhase = phase;
    };
    const auto status = [&](double testing) {
        return u"Favorite: " + FloatToStr(bestTempo) + u"BPM / testing " + FloatToStr(testing) + u"BPM";
    };

    // Tries 5001 tempos from 50 to 100 in steps of 0.01, each at 192 phases within one beat.
    for (int i = 0; i <= 5000; ++i) {
        const double tempo = 50 + 0.01 * i;
        for (int j = 0; j < 192; ++j) tryAt(tempo, j / 192.0);
        ReportProgressText(this, status(tempo), i, 5000);
    }

    const double coarseTempo = bestTempo, coarsePhase = bestPhase;
    // Envelope frames in one coarse phase step. At 60 BPM that is 4410 / 192 = 22.97, so step is 1
    // / 4410 beat, exactly one envelope frame, and n is 23: the fine scan covers one coarse step
    // to either side.
    const double s = 44100.0 / Decimation * 60 / coarseTempo / 192;
    const double step = (1 / 192.0) / s;
    const int n = Round(s);
    for (int j = -9; j <= 9; ++j) {
        const double tempo = coarseTempo + j / 1000.0;
        // The phase can go below 0 here. Score then answers -1, which cannot beat the mean of an
        // envelope without negative values.
        for (int k = -n; k <= n; ++k) tryAt(tempo, coarsePhase + k * step);
        ReportProgressText(this, status(tempo), j + 9, 18);
    }

    ReportProgressText(this, u"Finalizing...", 0, 0);
    double tempo = bestTempo, phase = bestPhase;
    // The double tempo needs more than two thirds of the best score: with 0.9, over 0.6. The phase
    // doubles too, as the same moment is twice as many beats from the start.
    if (Score(2 * tempo, 2 * phase) > best * 2 / 3) tempo *= 2, phase *= 2;

    int downbeat = 0;
    double strongest = -1;
    // Scores every fourth beat, starting from beat k. At a quarter of the tempo the phase counts
    // in bars, so phase 0.5 with k = 2 becomes 2.5 / 4 = 0.625. The strongest of the four is taken
    // as the downbeat.
    for (int k = 0; k < 4; ++k)
        if (const double score = Score(tempo * 0.25, (phase + k) * 0.25); score > strongest)
            strongest = score, downbeat = k;
    phase += downbeat;

    Tempo = tempo;
    FSample->SetTempo(tempo);
    Phase = phase;
}

// Does nothing before Detect, which supplies the sample along with Tempo and Phase.
void TTempoDetectorEx::ApplyResult(int mode) {
    if (!FSample) return;
    TWAVSample& sample = *FSample;
    sample.SetTempo(Tempo);
    sample.SetLooped(true);
    sample.SetNoTempo(false);
    if (mode == 1) {
        // Phase can pass 4 after doubling and adding the downbeat, so whole bars are taken off
        // first. Phase 4.5 leaves 0.5 and asks for 3.5 beats of silence, which moves the downbeat
        // to beat 8.
        const int bars = int(Phase / 4);
        const int lead = Round(sample.BeatsToFrames(4 - (Phase - 4 * bars), 120));
        if (lead > 0) sample.InsertSilence(0, lead + 1);
    } else if (mode == 2) {
        // Only downbeat markers are removed, and this happens even when the conditions below set
        // no new one.
        sample.ClearAllRegions(TRegionKind::Downbeat);
        if (Phase > 0 && sample.FramesToMs(sample.Length()) >= 10000)
            sample.SetDownbeat(Clamp(Round(sample.BeatsToFrames(Phase, 120)), 0, sample.Length() - 1));
    }
}

} // namespace kestrin
