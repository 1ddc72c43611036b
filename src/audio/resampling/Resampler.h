#pragma once

#include "audio/WAVSample.h"
#include "audio/resampling/Interpolator.h"
#include "audio/resampling/ResampleSource.h"

namespace kestrin {

class TAudioRenderer;

/// Plays a 16-bit or 32-bit float sample at any speed, from any position, with or without a loop. Beyond the ends of
/// its range the kernel sees the first and the last frame held. It serves one thread at a time; rendering a sample in
/// memory allocates nothing.
///
/// A target holds interleaved floats with the sample's channels, or with two when `monoAsStereo`.
class TResampler final : public TElastiqueResampleSourceInputProvider {
public:
    /// Points a side: up to 2 is linear, 3 a polynomial, more a windowed sinc of at most 512.
    void SetKernelSize(int points);
    /// The points a side now in use. A sinc grows with the rate.
    int KernelLen() const { return FInterpolator.HalfLength(); }
    /// Whether the sinc's cutoff comes down at rates above 1. It takes effect with the next rate.
    void SetAntiAlias(bool on) { FAntiAlias = on; }

    /// Starts at `start` with a rate of 1. The arguments are inclusive; negative ones take the sample's own. Call it
    /// again whenever the sample's length or format has changed.
    void SetSample(const TWAVSample& sample, bool loop, int start = -1, int end = -1, int loopStart = -1,
                   int loopEnd = -1);

    /// Source frames for each output frame.
    double Rate() const { return FRate; }
    void SetRate(double rate);
    double Position() const { return FPosition; }
    /// Moves on by that many output frames.
    void Advance(double frames);

    /// Unlike the arguments of `SetSample`, the two ends are exclusive.
    int StartFrame() const { return FStartFrame; }
    int EndFrame() const { return FEndFrame; }
    int LoopStart() const { return FLoopStart; }
    int LoopEnd() const { return FLoopEnd; }
    /// How often the position has wrapped since `SetSample`.
    int LoopCount() const { return FLoopCount; }

    /// Answers the frames written: fewer than `count` only at the end of a range that does not loop, or when the
    /// sample's file cannot be mapped. The rest of the target is left alone.
    int Render(float* target, int count, bool monoAsStereo = false);
    /// The same, but never through the stretch library.
    int RenderPlain(float* target, int count, bool monoAsStereo = false);
    /// One frame for each position. The rate only sets the cutoff.
    int RenderAtPositions(float* target, std::span<const double> positions, bool monoAsStereo = false);

    /// With a mode of 1 or more, the next `SetSample` hands `Render` to the stretch library, which works at the rate
    /// of `renderer` and plays on for `tailFrames` after the range.
    void SetStretchMode(int mode, const TAudioRenderer* renderer, int tailFrames = 0);
    void FillNextInputBlock(int64_t pos, int count, float* const* channels) override;

private:
    class TBatch;
    struct TRelease {
        void operator()(TResampleSource* source) const { source->Release(); }
    };

    void SetRange(int start, int end, int loopStart, int loopEnd);
    void SetupKernel(int halfLength, double cutoff);
    bool CanRender() const;
    bool MapFrames(double from, double to);
    const uint8_t* FrameAt(int64_t frame) const { return FMapped + (frame - FFirstMapped) * FSample->BytesPerFrame(); }
    bool HasAllTaps(int64_t frame, int margin = 0) const;
    int64_t ResolveTap(int64_t frame) const;
    const uint8_t* GatherTaps(int64_t frame);
    double WrapIntoLoop(double position);
    int Interpolate(float* target, int count);
    int RenderStretched(float* target, int count);
    int Finish(float* target, int count, bool monoAsStereo) const;

    const TWAVSample* FSample = nullptr;
    double FPosition = 0, FRate = 1;
    int FStartFrame = 0, FEndFrame = 0, FLoopStart = 0, FLoopEnd = 0, FLoopCount = 0;
    bool FLooping = false;
    bool FExactCopy = false; ///< The rate is 1 and the position whole.

    TInterpolator FInterpolator;
    int FBaseKernelLen = 0;
    bool FAntiAlias = true;
    std::vector<float> FEdgeFrames; ///< The taps of one point near an edge, in the sample's own format.

    TWAVMapView FView;
    const uint8_t* FMapped = nullptr;
    int FFirstMapped = 0;

    int FStretchMode = 0, FTailFrames = 0;
    const TAudioRenderer* FRenderer = nullptr;
    std::vector<float> FStretchedChannels;
    std::unique_ptr<TResampleSource, TRelease> FStretchSource;
};

} // namespace kestrin
