/*
 * Builds a stretched or resampled float copy of some frames in a separate block, then puts that
 * block into a sample. StretchRange and PasteStretched both go through MakeBlock, which only reads
 * its source, and PlaceBlock, which does the writing. The length checks that can refuse a stretch
 * run before the sample is first changed, so the order of the steps matters. The ratio they hand
 * on is the one that the whole-frame length gives, not the one requested.
 */
#include "tools/audio/StretchRange.h"

#include "audio/WAVSample.h"
#include "base/Progress.h"

#include <cmath>
#include <numbers>

namespace kestrin {

namespace {

constexpr int EngineBlockSize = 256, ResampleQuality = 9;

struct TRatios {
    double Time, Pitch;
};

// A ratio that is zero, negative, infinite or NaN becomes 1. Resampling ties pitch to length, so
// there the pitch is folded into the time: time 1 with pitch 2 gives 0.5, half the frames and an
// octave up, and the pitch returned is 1.
TRatios LimitedRatios(const TStretchRequest& request) {
    double time = request.Time, pitch = request.Pitch;
    if (!(time > 0) || !std::isfinite(time)) time = 1;
    if (!(pitch > 0) || !std::isfinite(pitch)) pitch = 1;
    if (request.Method != smResample) {
        ClampStretchRatios(time, pitch);
        return {time, pitch};
    }
    return {Clamp(time / pitch, 0.01, 100.0), 1};
}

bool PreservesFormants(TStretchMethod method) {
    return method == smV3Generic || method == smGeneric;
}

/// Moves the regions and the loop that start in the source range to their places in a block stretched by `ratio`;
/// the others go.
void ScaleRegions(TWAVSample& block, int sourceStart, int sourceEnd, double ratio) {
    const auto place = [&](TWAVRegion& region) {
        if (region.IsEmpty() || region.Start < sourceStart || region.Start > sourceEnd) {
            region.Start = -1;
            return;
        }
        const double start = region.Start;
        region.Start = Round((start - sourceStart) * ratio);
        // End is inclusive, so the position after it is scaled and one frame taken off again. With
        // a source start of 100 and a ratio of 2, a region 110..119 becomes 20..39. An end past
        // the source range lands past the block, before ValidateRegions runs.
        if (!region.IsMarker()) region.End = Round((double(region.End) - sourceStart + 1) * ratio) - 1;
    };
    for (TWAVRegion& region : block.Regions()) place(region);
    place(block.Loop());
    block.ValidateRegions(false, false);
}

/// The stretched block of `source`'s frames `first`..`last`, or why there is none. Reads the source only.
TStretchResult MakeBlock(const TWAVSample& source, int first, int last, const TStretchRequest& request,
                         TWAVSample& block, double& ratio) {
    const int64_t frames = int64_t{last} - first + 1;
    if (source.IsEmpty() || frames < 1) return TStretchResult::EmptySource;
    const TRatios ratios = LimitedRatios(request);
    const int64_t newFrames = Round64(double(frames) * ratios.Time);
    // One frame at a time ratio of 0.25 rounds to 0 and ends here.
    if (newFrames < 1) return TStretchResult::TooShort;
    const int channels = source.Channels();
    if (newFrames > MaxSampleLength(channels, TSampleFormat::Float32)) return TStretchResult::TooLong;
    // Taken after rounding: 10 frames at 1.26 become 13, so the ratio is 1.3.
    ratio = double(newFrames) / double(frames);

    const bool resampling = request.Method == smResample;
    block.Reset();
    block.Assign(source, {TSamplePart::Rates, TSamplePart::Loop, TSamplePart::Regions, TSamplePart::Tempo});
    block.SetFormat(channels, TSampleFormat::Float32);
    if (!block.SetLength(int(resampling ? frames : newFrames), false)) throw std::bad_alloc();
    // While resampling, the block still has the source's length here, so the regions are only
    // shifted to its origin; Resample changes the length afterwards.
    ScaleRegions(block, first, last, resampling ? 1 : ratio);

    if (resampling) {
        ReportProgressText(nullptr, u"Resampling...", 0, 0);
        source.ExtractRange(block.GetFramePtr(0), first, last, channels, TSampleFormat::Float32);
        block.DataChanged();
        block.Resample(ratio, ResampleQuality);
        return TStretchResult::Done;
    }

    TTimeStretcher stretcher;
    ReportProgressText(&stretcher, u"Stretching...", 0, 0);
    stretcher.ProgressTotal = int(newFrames);
    // Init returns 0 on success. The formant ratios are set after it and before Process.
    if (stretcher.Init(EngineBlockSize, channels, source.SampleRate(), request.Method) != 0)
        return TStretchResult::NoEngine;
    if (PreservesFormants(request.Method) && request.FormantFactor > 0)
        stretcher.SetRatios(request.FormantFactor, request.FormantOrder);
    TSampleBuffer input(size_t(frames) * channels * sizeof(float));
    source.ExtractRange(input.Data(), first, last, channels, TSampleFormat::Float32);
    // The time ratio reaches the stretcher only through the two frame counts; the pitch goes in
    // separately, after the limits.
    stretcher.Process(input.Data(), block.Values<float>().data(), int(frames), int(newFrames), ratios.Pitch, channels,
                      true);
    block.DataChanged();
    return TStretchResult::Done;
}

// Fades only an edge that meets other audio; at the sample's own first or last frame there is
// nothing to join. `end` and the sample's length must already include the block, so this runs
// after room has been made. In a block shorter than 25 ms both fades span all of it.
void FadeEdges(TWAVSample& block, const TWAVSample& sample, int start, int end) {
    const int fade = std::min(std::max(1, Round(block.MsToFrames(25))), block.Length());
    if (start > 0) block.Fade(0, fade - 1, 0, 1, TFadeKind::RaisedCosine);
    if (end < sample.Length() - 1) block.Fade(block.Length() - fade, block.Length() - 1, 1, 0, TFadeKind::RaisedCosine);
}

} // namespace

void TakeRate(TWAVSample& sample, double rate) {
    if (rate == sample.SampleRate()) return;
    ReportProgressText(nullptr, u"Resampling to " + IntToStr(Round(rate)) + u"Hz", 0, 0);
    sample.SetSampleRate(rate, ResampleQuality);
}

// The rate is never lowered: for a 48000 Hz target, 44100 Hz audio is raised to 48000, while 96000
// Hz audio stays, and PasteStretched later brings the sample up to it.
void PrepareReplacement(TWAVSample& audio, double targetRate) {
    if (audio.IsEmpty()) return;
    if (!audio.LoadIntoMemory()) throw std::bad_alloc();
    audio.ConvertFormat(audio.Channels(), TSampleFormat::Float32);
    TakeRate(audio, std::max(audio.SampleRate(), targetRate));
}

namespace {

/// Makes room for the block at `start` and mixes it in there.
TStretchOutcome PlaceBlock(TWAVSample& sample, int start, int end, TWAVSample& block, bool makeRoom, bool fade,
                           double ratio) {
    if (!sample.LoadIntoMemory()) throw std::bad_alloc();
    sample.ConvertFormat(sample.Channels(), TSampleFormat::Float32, true);
    if (makeRoom) {
        end = start + block.Length() - 1;
        // Mixing into fresh silence amounts to placing the block as it is. Without `makeRoom` it
        // is added to the audio already there.
        sample.InsertSilence(start, end);
    }
    if (fade) FadeEdges(block, sample, start, end);
    sample.PasteSample(block, start, end, TPasteMode::Mix);
    sample.ClearMipMaps();
    return {TStretchResult::Done, ratio, start, end};
}

} // namespace

double MultiplicatorOf(int value) {
    return std::exp2(value / 10000.0);
}

// Cents add up, 1200 to the octave: coarse 7 and fine 0 give about 1.498, and a multiplicator of
// 10000 doubles that.
double PitchRatioOf(int coarse, int fine, int multiplicator) {
    return std::exp((coarse * 100.0 + fine) * std::numbers::ln2 / 1200) * MultiplicatorOf(multiplicator);
}

// Computes only and leaves the sample alone. Going from 44100 to 88200 Hz, 1000 frames with the
// range 100..199 give length 2000 and 200..398. An empty sample gives length 0 with the range
// 0..0, and an end before the start is raised to the start.
TRescaledRange RescaleRange(const TWAVSample& sample, int start, int end, double rate) {
    const double k = rate / sample.SampleRate();
    const int64_t length = sample.IsEmpty() ? 0 : Round64(sample.Length() * k);
    const int64_t first = Clamp<int64_t>(Round64(start * k), 0, std::max<int64_t>(length - 1, 0));
    return {length, first, Clamp<int64_t>(Round64(end * k), first, std::max<int64_t>(length - 1, first))};
}

TStringView StretchResultText(TStretchResult result) {
    switch (result) {
    case TStretchResult::Done: return u"";
    case TStretchResult::EmptySource: return u"There is no audio to stretch.";
    case TStretchResult::TooShort: return u"The range is too short to stretch that far.";
    case TStretchResult::TooLong: return u"The sample would become too long.";
    case TStretchResult::NoEngine: return u"The stretch engine is not available.";
    }
    return u"";
}

TStretchOutcome StretchRange(TWAVSample& sample, int start, int end, const TStretchRequest& request) {
    if (sample.IsEmpty()) return {};
    sample.ClampRange(start, end);
    TWAVSample block;
    double ratio = 1;
    if (const TStretchResult result = MakeBlock(sample, start, end, request, block, ratio);
        result != TStretchResult::Done)
        return {result};
    const int64_t frames = int64_t{end} - start + 1;
    // Doubling 100 of 1000 frames needs 1100. This is the last point at which the stretch can be
    // refused, since DeleteRange follows.
    if (int64_t{sample.Length()} - frames + block.Length() > sample.MaxLength()) return {TStretchResult::TooLong};

    // Must be read before DeleteRange changes the length.
    const bool whole = start == 0 && end == sample.Length() - 1;
    sample.DeleteRange(start, end);
    const TStretchOutcome outcome =
        PlaceBlock(sample, start, end, block, true, request.FadeEdges && request.Method != smResample, ratio);
    // The same beats now take `ratio` times as long: 120 at a ratio of 2 becomes 60.
    if (whole && sample.Tempo() > 0) sample.SetTempo(sample.Tempo() / ratio);
    return outcome;
}

TStretchOutcome PasteStretched(TWAVSample& sample, int start, int end, const TWAVSample& source,
                               const TStretchRequest& request) {
    if (source.IsEmpty()) return {TStretchResult::EmptySource};
    TWAVSample block;
    double ratio = 1;
    if (const TStretchResult result = MakeBlock(source, 0, source.Length() - 1, request, block, ratio);
        result != TStretchResult::Done)
        return {result};

    // The sample takes the block's rate; the range follows.
    const TRescaledRange range = RescaleRange(sample, start, end, source.SampleRate());
    const int64_t length = range.Length;
    start = int(range.Start), end = int(range.End);
    // Inserting adds the whole block, while mixing grows the sample only by what hangs over its
    // end: 1000 frames with a 300-frame block at 900 give 1200.
    const int64_t grown = request.Insert ? length + block.Length() : std::max(length, int64_t{start} + block.Length());
    if (grown > MaxSampleLength(std::max(sample.Channels(), block.Channels()), TSampleFormat::Float32))
        return {TStretchResult::TooLong};

    TakeRate(sample, source.SampleRate());
    // The wider channel count wins, the same count that the length check used.
    sample.ConvertFormat(std::max(sample.Channels(), block.Channels()), TSampleFormat::Float32, true);
    if (!sample.IsEmpty()) sample.ClampRange(start, end);
    return PlaceBlock(sample, start, end, block, request.Insert, request.FadeEdges && request.Method != smResample,
                      ratio);
}

} // namespace kestrin
