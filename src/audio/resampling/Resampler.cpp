/*
 * Plays a sample at any rate by reading it between its frames, with looping and an optional
 * time-stretching source. `SetSample` fixes the range, position, kernel and rate, and must come
 * before rendering. `Render` then maps the frames within reach and copies them straight,
 * interpolates them in batches, or hands over to the stretch source, which calls back for its
 * input. These paths share the read position, which carries on from one call to the next, and the
 * loop count, which decides what the kernel finds before the loop's start.
 */
#include "audio/resampling/Resampler.h"

#include "audio/Hooks.h"
#include "audio/mapping/WAVStreaming.h"
#include "dsp/AudioRenderer.h"
#include "dsp/ResampleQuality.h"
#include "dsp/buffers/Blocks.h"

#include <cstring>

namespace kestrin {

/// Collects points, so that the kernel runs over many at a time.
class TResampler::TBatch {
public:
    // The destructor does not flush, so callers must do so after their last point.
    TBatch(TResampler& owner, float* target) : FOwner(owner), FTarget(target) {}

    void Add(double position) {
        const int frame = FloorToInt(position);
        const bool inside = FOwner.HasAllTaps(frame);
        // Rounding down keeps the fraction positive for places before the start: -0.25 is frame -1
        // with a fraction of 0.75.
        FPoints[FCount++] = {inside ? FOwner.FrameAt(frame) : FOwner.GatherTaps(frame), Clamp(position - frame, 0, 1)};
        // There is only one buffer for gathered taps.
        if (!inside || FCount == FPoints.size()) Flush();
    }

    void Flush() {
        const TWAVSample& sample = *FOwner.FSample;
        FOwner.FInterpolator.Run({FPoints.data(), FCount}, sample.Channels(), sample.Format(), FTarget);
        FTarget += std::exchange(FCount, 0) * sample.Channels();
    }

private:
    TResampler& FOwner;
    float* FTarget;
    std::array<TInterpolationPoint, TInterpolator::MaxPoints> FPoints;
    size_t FCount = 0;
};

// Fewer than 3 points give linear interpolation, 3 the six-point polynomial, and more a sinc. A
// rate of 0 makes the quotient infinite, which the minimum turns into a cutoff of 1.
void TResampler::SetKernelSize(int points) {
    FBaseKernelLen = points < 3 ? 1 : std::min(points, TInterpolator::MaxHalfLength);
    SetupKernel(FBaseKernelLen, FAntiAlias ? std::min(1 / std::abs(FRate), 1.0) : 1);
}

void TResampler::SetupKernel(int halfLength, double cutoff) {
    constexpr int MaxChannels = 2;
    // Room for all that `GatherTaps` writes, in stereo: `halfLength - 1` frames before the point's
    // own, that frame, and `halfLength` after it.
    FEdgeFrames.resize(2 * halfLength * MaxChannels);
    FInterpolator.Setup(halfLength, cutoff);
}

void TResampler::SetRate(double rate) {
    FRate = std::isfinite(rate) ? rate : 1;
    FExactCopy = FRate == 1 && Frac(float(FPosition)) == 0;
    if (!FInterpolator.IsSinc()) return;
    const double speed = std::abs(FRate);
    // A lower cutoff widens the sinc by the same factor, so the kernel grows with the speed, in
    // steps of 4. At a rate of 18 the reach is 20, which replaces a base length of 16. The limit
    // of 512 is itself a multiple of 4 and is never passed.
    const int reach = (std::min(Round(speed), TInterpolator::MaxHalfLength) + 3) / 4 * 4;
    SetupKernel(std::max(FBaseKernelLen, reach), FAntiAlias && speed > 1 ? 1 / speed : 1);
}

// Keeps a pointer to the sample, which must outlive its use here. The rate goes back to 1, so
// another rate has to be set afterwards.
void TResampler::SetSample(const TWAVSample& sample, bool loop, int start, int end, int loopStart, int loopEnd) {
    FStretchSource.reset();
    FView.Unmap();
    FSample = &sample;
    FLooping = loop;
    FLoopCount = 0;
    SetRange(start, end, loopStart, loopEnd);
    FPosition = FStartFrame;
    // The kernel comes before the rate, since `SetRate` asks whether it is a sinc, and the
    // position before both, since `SetRate` checks that it is whole for the exact copy.
    SetKernelSize(FBaseKernelLen > 0 ? FBaseKernelLen : DefaultKernelSize);
    SetRate(1);
    if (FStretchMode < 1) return;
    const auto rate = float(sample.SampleRate());
    FStretchSource.reset(AudioHooks.CreateResampleSource(*this, sample.Channels(), rate,
                                                         FRenderer ? float(FRenderer->SampleRate()) : rate));
}

// The arguments include their last frame, while the members end one past it: a loop from 200 to
// 299 is stored as 200 and 300. A negative `end` means the last frame, and negative loop points
// mean the sample's own. If looping is on but there is no loop, the whole range repeats.
void TResampler::SetRange(int start, int end, int loopStart, int loopEnd) {
    const int last = FSample->Length() - 1;
    start = Clamp(start, 0, std::max(last, 0));
    end = end < 0 ? last : Clamp(end, start, last);
    FLoopStart = FStartFrame = start;
    FLoopEnd = FEndFrame = end + 1;

    if (loopStart < 0) loopStart = FSample->Loop().Start;
    if (loopEnd < 0) loopEnd = FSample->Loop().End;
    if (!FLooping || loopStart < 0 || last < 0) return;
    FLoopStart = Clamp(loopStart, start, end);
    FLoopEnd = Clamp(loopEnd, FLoopStart, end) + 1;
}

void TResampler::Advance(double frames) {
    FPosition += FRate * frames;
    if (FStretchSource) FStretchSource->SetReadPosition(FPosition);
}

// The range is checked against the length again, as the sample may have been shortened since it
// was set. The kernels take no 64-bit floats.
bool TResampler::CanRender() const {
    return FSample && FStartFrame < FEndFrame && FEndFrame <= FSample->Length() &&
           FSample->Format() != TSampleFormat::Float64;
}

/// Makes every frame readable that the kernel can reach from the positions between these two.
bool TResampler::MapFrames(double from, double to) {
    const int reach = KernelLen() + 4;
    int first = Round(Clamp(std::min(from, to) - reach, FStartFrame, FEndFrame - 1));
    int last = Round(Clamp(std::max(from, to) + reach, first, FEndFrame - 1));
    if (TWAVStreaming* streaming = FSample->Streaming()) streaming->SetReadPos(last);
    if (FLooping) {
        // A wrap during this call leads back to the loop's start, so the frames from there on must
        // be mapped too. After a wrap, taps before the start are taken from the loop's end, which
        // then has to be mapped as well.
        first = std::max(std::min(first, FLoopStart - reach), FStartFrame);
        if (FLoopCount > 0) last = std::max(last, FLoopEnd - 1);
    }
    FFirstMapped = first;
    FMapped = FView.Map(*FSample, first, last);
    return FMapped != nullptr;
}

bool TResampler::HasAllTaps(int64_t frame, int margin) const {
    // With a kernel length of 16 and a range of 1000 frames, frames 15 to 983 qualify. Once the
    // loop has wrapped, the lower bound is the loop's start, because the frames before it are no
    // longer what was heard last.
    return frame - margin >= (FLoopCount > 0 ? FLoopStart : FStartFrame) + KernelLen() - 1 &&
           frame + margin < FLoopEnd - KernelLen();
}

/// The frame that was, or will be, heard at this place.
int64_t TResampler::ResolveTap(int64_t frame) const {
    // In a loop from 200 to 299, frame 305 is 205, and after a wrap 198 is 298. No more rounds are
    // undone than were played, so taps further back reach the frames before the loop. Whatever
    // remains outside the range repeats its first or last frame.
    const int64_t loopLength = FLoopEnd - FLoopStart;
    if (FLooping && frame >= FLoopEnd) return FLoopStart + (frame - FLoopStart) % loopLength;
    if (FLoopCount > 0 && frame < FLoopStart)
        frame += std::min<int64_t>((FLoopEnd - 1 - frame) / loopLength, FLoopCount) * loopLength;
    return ClampInt64(frame, FStartFrame, FEndFrame - 1);
}

const uint8_t* TResampler::GatherTaps(int64_t frame) {
    const int frameSize = FSample->BytesPerFrame(), before = KernelLen() - 1;
    uint8_t* const centre = reinterpret_cast<uint8_t*>(FEdgeFrames.data()) + before * frameSize;
    for (int k = -before; k <= KernelLen(); ++k)
        std::memcpy(centre + k * frameSize, FrameAt(ResolveTap(frame + k)), frameSize);
    return centre;
}

// Position 512.5 in a loop of 100 frames from 200 becomes 212.5 and counts three rounds.
double TResampler::WrapIntoLoop(double position) {
    const double length = FLoopEnd - FLoopStart, wrapped = FLoopStart + std::fmod(position - FLoopStart, length);
    FLoopCount = Round(FLoopCount + (position - wrapped) / length);
    return wrapped;
}

int TResampler::Interpolate(float* target, int count) {
    TBatch batch(*this, target);
    // Positions are multiplied out from an origin: adding up the rate would add up its rounding errors too.
    double origin = FPosition;
    int done = 0;
    for (int steps = 0; done < count; ++done) {
        if (FPosition >= FLoopEnd) {
            // Without a loop the output stops here, and the caller gets fewer frames than it asked
            // for.
            if (!FLooping) break;
            FPosition = origin = WrapIntoLoop(FPosition);
            steps = 0;
        }
        batch.Add(FPosition);
        FPosition = origin + ++steps * FRate;
    }
    batch.Flush();
    return done;
}

int TResampler::Finish(float* target, int count, bool monoAsStereo) const {
    // The target needs room for twice `count` floats when mono is widened. The answer stays in
    // frames.
    if (monoAsStereo && FSample->Channels() == 1) MonoToStereoInPlace({target, 2 * size_t(count)});
    return count;
}

int TResampler::RenderPlain(float* target, int count, bool monoAsStereo) {
    constexpr int CopyMargin = 3;
    if (count <= 0 || !CanRender() || !MapFrames(FPosition, FPosition + FRate * count)) return 0;
    const int64_t first = Round(FPosition);
    // A whole position at rate 1 needs no kernel. With both ends clear of the edges, the run
    // between them cannot meet a wrap, so one conversion does it.
    if (!FExactCopy || !HasAllTaps(first, CopyMargin) || !HasAllTaps(first + count, CopyMargin))
        return Finish(target, Interpolate(target, count), monoAsStereo);

    const int channels = FSample->Channels();
    ConvertSampleData(FrameAt(first), target, count, channels, channels, FSample->Format(), TSampleFormat::Float32);
    FPosition += count;
    return Finish(target, count, monoAsStereo);
}

int TResampler::RenderAtPositions(float* target, std::span<const double> positions, bool monoAsStereo) {
    // The positions may come in any order, so the whole range is mapped.
    if (positions.empty() || !CanRender() || !MapFrames(FStartFrame, FEndFrame)) return 0;
    TBatch batch(*this, target);
    for (const double position : positions) batch.Add(position);
    batch.Flush();
    FPosition = positions.back();
    return Finish(target, int(positions.size()), monoAsStereo);
}

int TResampler::Render(float* target, int count, bool monoAsStereo) {
    if (!FStretchSource) return RenderPlain(target, count, monoAsStereo);
    if (count <= 0 || !CanRender()) return 0;
    return Finish(target, GuardedOr(0, [&] { return RenderStretched(target, count); }), monoAsStereo);
}

// Takes effect at the next `SetSample`, which creates the stretch source.
void TResampler::SetStretchMode(int mode, const TAudioRenderer* renderer, int tailFrames) {
    FStretchMode = mode;
    FRenderer = renderer;
    FTailFrames = tailFrames;
}

int TResampler::RenderStretched(float* target, int count) {
    if (!FLooping && FPosition > std::min<double>(double(FLoopEnd) + FTailFrames, FSample->Length())) return 0;
    if (FSample->Channels() == 1) {
        FPosition = FStretchSource->Render(&target, count);
        return count;
    }
    FStretchedChannels.resize(2 * size_t(count));
    float* const channels[] = {FStretchedChannels.data(), FStretchedChannels.data() + count};
    FPosition = FStretchSource->Render(channels, count);
    // The buffer holds all of the left channel and then all of the right. Value 5 of the target is
    // frame 2 of the right.
    for (int i = 0; i < 2 * count; ++i) target[i] = channels[i & 1][i / 2];
    return count;
}

void TResampler::FillNextInputBlock(int64_t pos, int count, float* const* channels) {
    if (!FSample || count <= 0) return;
    const int channelCount = FSample->Channels();
    // Silence goes in first, so whatever is not read below, before the sample, after its end or on
    // a failure, stays silent.
    for (int c = 0; c < channelCount; ++c) std::fill_n(channels[c], count, 0.0f);
    if (!CanRender()) return;

    // Each round reads up to the loop's end at most. In a loop from 200 to 299, 30 frames from 290
    // are read as 290 to 299 and then 200 to 219. A negative `pos` of -10 skips the first 10
    // frames.
    for (int64_t done = ClampInt64(-pos, 0, count); done < count;) {
        const int64_t frame = FLooping && pos + done >= FLoopEnd ? ResolveTap(pos + done) : pos + done;
        const int64_t length = std::min(count - done, FLoopEnd - frame);
        float* const parts[] = {channels[0] + done, channels[channelCount - 1] + done};
        // The caller is another library, which no exception may reach.
        if (length <= 0 || !Guarded([&] { FSample->ReadChannels(parts, int(frame), int(frame + length - 1)); })) return;
        done += length;
    }
}

} // namespace kestrin
