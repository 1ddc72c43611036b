/*
 * Shows a sample as a waveform or a spectrum, either in a control of its own or in a bitmap handed
 * over by another painter. `TCustomWAVScope` looks after the buffer, whose upper half is the
 * picture and whose lower half is the background copied up before each default rendering.
 * `THQWAVScope` fits the sample to the control and chooses between lines and extremes by the
 * frames per pixel. The drawing methods take the column of frame 0, which may lie far left of the
 * bitmap, and skip ahead to the clip.
 */
#include "editor/display/WAVScope.h"

#include "dsp/Mixing.h"
#include "dsp/ResampleQuality.h"
#include "graphics/drawing/ColumnSpans.h"

#include <array>
#include <span>

namespace kestrin {

namespace {

/// `GetMinMax` gives full scale as this.
constexpr double MinMaxFullScale = 16383;
// Steps of `DrawWaveMinMax` are placed in these parts of a pixel. It must stay 2 to the power of
// 12, as the shifts by 12 there rely on it.
constexpr int SubPixels = 4096;
/// Each further overview level has blocks this many times as long.
constexpr int CoarserLevel = 32;

/// Both channels, or the one asked for, of frames read as floats.
float FrameValue(const TWAVSample& sample, int frame, int channel) {
    if (channel >= 0 || sample.Channels() == 1) return sample.GetValue(frame, std::max(channel, 0));
    return (sample.GetValue(frame, 0) + sample.GetValue(frame, 1)) * 0.5f;
}

/// The exact extremes of the frames from `start` to `limit`, whatever their number: the whole blocks of the coarsest
/// level in the middle, those of each finer level towards the ends, and single frames only within the finest blocks
/// at the two ends. `levels` runs from the finest to the coarsest, each block a whole number of the one before.
TMinMax ExactMinMax(const TWAVSample& sample, int start, int limit, int channel,
                    std::span<const TWAVMipMap* const> levels) {
    TMinMax extremes;
    // The last resort, reading single frames. An empty range returns the extremes untouched, which
    // lets the callers merge it without a test.
    if (levels.empty()) {
        if (start < limit) sample.GetMinMax(start, limit - start, channel, extremes);
        return extremes;
    }
    const TWAVMipMap& level = *levels.back();
    const int size = level.BlockSize;
    // Rounded up to a block's start, in 64 bits since the sum may pass the largest int. With
    // blocks of 32, frames 10 to 100 give 32 here and 96 as the end, leaving 10 to 32 and 96 to
    // 100 to the finer levels.
    const int first = int((int64_t{start} + size - 1) / size * size);
    // Frames beyond `BuiltLength` are not in this level yet, so they too are left to the finer
    // ones.
    const int end = std::min(limit, level.BuiltLength) / size * size;
    const auto finer = levels.first(levels.size() - 1);
    // No whole block fits, so the whole range goes down a level.
    if (first >= end) return ExactMinMax(sample, start, limit, channel, finer);
    sample.GetMinMax(first, end - first, channel, extremes, &level, false);
    extremes.Merge(ExactMinMax(sample, start, first, channel, finer));
    extremes.Merge(ExactMinMax(sample, end, limit, channel, finer));
    return extremes;
}

} // namespace

TCustomWAVScope::TCustomWAVScope(TComponent* owner) : TWAVScopeBase(owner) {}

TCustomWAVScope::~TCustomWAVScope() = default;

void TCustomWAVScope::AfterConstruction() {
    TWAVScopeBase::AfterConstruction();
    SetLineColor(clWhite);
}

void TCustomWAVScope::SetLineColor(TColor color) {
    for (auto& channel : FLineColors) channel.fill(color);
}

// Takes ownership of the buffer. A null one makes the scope render straight to its canvas in
// `Paint`.
void TCustomWAVScope::SetBuffer(TOwned<TDIB> buffer) {
    FBuffer = std::move(buffer);
    FBufferRows = 0;
    if (!FBuffer) return;
    FBufferRows = -1; // So that even a buffer of the right size is cleared.
    SetBufferSize(Width(), Height());
}

void TCustomWAVScope::SetBufferSize(int width, int rows) {
    if (!FBuffer || (rows == FBufferRows && FBuffer->Width() == width)) return;
    // The bitmap gets twice the rows, the visible half above and the background below. A change of
    // size clears both, so a background has to be painted again afterwards.
    FBufferRows = rows;
    // An empty buffer becomes 32 bits deep, and another keeps its depth.
    FBuffer->SetSizeAndDepth(width, 2 * rows, FBuffer->Empty() ? 32 : FBuffer->BitCount());
    ClearBuffer();
}

void TCustomWAVScope::ClearBuffer() {
    if (FBuffer) FBuffer->FillRect(FBuffer->GetClipRect(), TARGB{0xFF000000}, FullOpacity);
}

void TCustomWAVScope::RestoreBackground() {
    if (FBuffer) FBuffer->CopyRectTo(*FBuffer, 0, 0, {0, FBufferRows, FBuffer->Width(), 2 * FBufferRows});
}

void TCustomWAVScope::ClearSample(bool redraw) {
    FSample = nullptr;
    if (redraw) Refresh(true);
}

void TCustomWAVScope::Render() {
    // A handler replaces the whole rendering, including the restoring of the background, which it
    // must do itself if it wants it.
    if (FOnPaint) return FOnPaint(this);
    RestoreBackground();
    RenderScope();
}

void TCustomWAVScope::Refresh(bool doInvalidate) {
    // The paint handler may destroy the scope, so the weak reference is asked before `Invalidate`
    // touches it.
    const TWeak<TCustomWAVScope> alive(this);
    if (FBuffer) Render();
    if (alive && doInvalidate) Invalidate();
}

void TCustomWAVScope::Paint() {
    TDIB* canvas = DIB();
    if (!canvas) return;
    // With a buffer, painting just shows what `Refresh` rendered last; a change to the sample
    // stays unseen until then.
    if (FBuffer) return FBuffer->CopyRectTo(*canvas, 0, 0, {0, 0, FBuffer->Width(), FBufferRows});
    // The control is opaque, so what lies under it is not painted first, and rendering only draws the sample.
    if (!FOnPaint) canvas->FillRect(canvas->GetClipRect(), TARGB{0xFF000000}, FullOpacity);
    Render();
}

void TCustomWAVScope::Resize() {
    SetBufferSize(Width(), Height());
}

THQWAVScope::THQWAVScope(TComponent* owner) : TCustomWAVScope(owner) {
    FResampler.SetKernelSize(KernelSizeOfQuality(BestKernelQuality));
}

THQWAVScope::~THQWAVScope() {
    SetOptions(0);
    SetFFTSize(0, 0);
}

void THQWAVScope::SetLineColor(TColor color) {
    TCustomWAVScope::SetLineColor(color);
    FLineARGB = ToARGB(color);
}

void THQWAVScope::RenderScope() {
    if (!FSample) return;
    TDIB* dest = Buffer() ? Buffer() : DIB();
    if (!dest) return;
    const TRect r{0, 0, Width(), Height()};
    // Only over the control: a buffer's lower half is the background, which a loud sample must not reach.
    if (const TClipScope clip{*dest, r}) {
        PaintScope(*dest, r, FLineARGB);
        PaintRegions(*dest, r);
    }
}

void THQWAVScope::Resize() {
    TCustomWAVScope::Resize();
    // The spectrum gets one and a half times the height, up to 2048: a height of 199 gives 300. In
    // other modes the size is 0.
    SetFFTSize(FVisMode == 1 ? std::min(2048, (3 * (Height() + 1)) / 2) : 0, 0);
}

void THQWAVScope::SetVisMode(int mode) {
    FVisMode = mode;
    // The FFT size depends on the mode as well as on the height, so it is set anew before the
    // repaint.
    Resize();
    Refresh(true);
}

void THQWAVScope::PaintScope(TDIB& dest, const TRect& r, TARGB color) {
    if (!FSample || FSample->IsEmpty() || r.Width() <= 0) return;
    // The whole sample is spread over the width of the rectangle.
    const double framesPerPixel = double(FSample->Length()) / r.Width();
    if (FVisMode != 0) return PaintSpectrum(dest, r.Left, framesPerPixel, r.Top, r.Height());

    const bool split = FSplitStereo && FSample->Channels() == 2;
    double half = double((r.Height() - 1) / 2);
    // Split lanes leave a row free between them. In a height of 101, `half` goes from 50 to 24.5
    // and the centres lie at 24.5 and 75.5, so the lanes cover rows 0 to 49 and 51 to 100.
    if (split) half = (half - 1) * 0.5;
    const double centres[2] = {r.Top + half, r.Bottom - 1 - half};
    for (int lane = 0; lane < (split ? 2 : 1); ++lane) {
        const int channel = split ? lane : -1;
        if (framesPerPixel >= FMinMaxFrames)
            DrawWaveMinMax(dest, r.Left, framesPerPixel, centres[lane], half, color, FOpacity, channel);
        else
            DrawWaveLines(dest, r.Left, framesPerPixel, centres[lane], half, color, FOpacity, channel);
    }
}

float THQWAVScope::ColumnScale(double scale, int column, int base) const {
    // Without a gain table the scale is the same for all columns; with one, columns outside it
    // take its first or last entry.
    if (FColumnGain.empty()) return float(scale);
    return float(scale * FColumnGain[Clamp(column - base, 0, int(FColumnGain.size()) - 1)]);
}

void THQWAVScope::DrawWaveLines(TDIB& dest, int64_t x, double framesPerPixel, double centre, double half, TARGB color,
                                int opacity, int channel) {
    if (!FSample || FSample->IsEmpty() || !(framesPerPixel > 0)) return;
    const TRect clip = dest.GetClipRect();
    if (clip.IsEmpty()) return;
    int64_t start = x, skip = 0;
    // Columns far left of the clip are not rendered. `skip` counts them, so that the resampler can
    // be moved on by as many and a partial repaint shows the same waveform.
    if (x < clip.Left - 1) skip = (clip.Left - 1) - x, start = clip.Left - 1;
    const int count = int((clip.Right + 1) - (start - 1));
    if (count <= 1 || start - 1 > clip.Right) return;

    // Room for two interleaved channels; a mono sample uses the first half.
    std::vector<float> frames(size_t(count) * 2);
    FResampler.SetSample(*FSample, false);
    FResampler.SetRate(framesPerPixel);
    FResampler.Advance(double(skip - 1));
    FResampler.RenderPlain(frames.data(), count);

    int stride = 1;
    if (FSample->Channels() == 2) {
        if (channel < 0) {
            // Mixing in place works because the write at `k` never passes the reads at `2 * k` and
            // after.
            for (int k = 0; k < count; ++k) frames[k] = (frames[2 * k] + frames[2 * k + 1]) * 0.5f;
        } else {
            stride = 2;
        }
    }
    // A single channel of a stereo sample is read from the interleaved values by its offset and a
    // stride of 2. For mono the channel makes no difference.
    const float* values = frames.data() + (stride == 2 ? channel : 0);
    const int base = int(std::max<int64_t>(x, clip.Left)) - 2;
    const double scale = half * FGain;
    const int lastRow = dest.Height() - 1;
    const auto rowOf = [&](int k, int column) {
        return Clamp(float(centre - values[k * stride] * ColumnScale(scale, column, base)), 0.0f, float(lastRow));
    };
    TAAColumnSpan span;
    const float zero = float(centre);
    span.PrevLow = span.Low = span.PrevHigh = span.High = span.LastLow = span.LastHigh = zero;
    for (int k = 1; k < count; ++k) {
        const int column = Clamp(int(start - 2 + k), 0, dest.Width() - 1);
        const float y = rowOf(k, column);
        span.Advance(y, y, 0);
        const auto edge = [&](float value) { return Clamp(value, 0.0f, float(lastRow)); };
        DrawAAVSpan(dest, column, edge(span.PrevLow), edge(span.Low), edge(span.PrevHigh), edge(span.High), color,
                    FSpanCurve, opacity);
    }
}

void THQWAVScope::DrawWaveFancy(TDIB& dest, int64_t x, double framesPerPixel, double centre, double half, double dot,
                                TARGB color, int opacity, int channel) {
    if (!FSample || FSample->IsEmpty() || !(framesPerPixel > 0)) return;
    const TRect clip = dest.GetClipRect();
    const int radius = Round(dot);
    int frame = 0;
    // Starts at the first frame whose disc can reach the clip. With `x` at -100, a radius of 3 and
    // 0.1 frames per pixel, a clip from column 0 starts at frame 10, as frame 9 stands at column
    // -10.
    if (x < clip.Left - radius) frame = std::max(0, Round(double(clip.Left - radius - x) * framesPerPixel));
    const double scale = half * FGain;
    for (; frame < FSample->Length(); ++frame) {
        const double column = double(x) + frame / framesPerPixel;
        // Columns rise with the frames, so past this point no later disc can reach the clip.
        if (column >= clip.Right + radius) break;
        // A disc takes the gain of the column it stands in, counted from the bitmap's edge.
        const double y = centre - FrameValue(*FSample, frame, channel) * ColumnScale(scale, Round(column), 0);
        dest.FillAACircle(float(column), float(y), float(dot - 0.9), float(dot), color, opacity / 256.0f);
    }
}

// Goes over the clip in steps of a pixel or half a pixel and draws for each the span between the
// lowest and the highest value of its frames. Overviews of the sample make long steps cheap.
// Consecutive steps share one span object, which joins each step to the one before, so they must
// be taken in order.
void THQWAVScope::DrawWaveMinMax(TDIB& dest, int64_t x, double framesPerPixel, double centre, double half, TARGB color,
                                 int opacity, int channel) {
    if (!FSample || FSample->IsEmpty() || !(framesPerPixel > 0)) return;
    const TRect clip = dest.GetClipRect();
    if (clip.IsEmpty()) return;
    const int length = FSample->Length();
    const double scale = half * FGain / MinMaxFullScale;

    const int stepsPerPixel = FHalfColumns ? 2 : 1;
    // 4096 for whole columns and 2048 for half ones.
    const int step = SubPixels / stepsPerPixel;
    const double framesPerStep = framesPerPixel / stepsPerPixel;
    const int curve = FHalfColumns && !FFancy ? 0 : FSpanCurve;

    const TWAVMipMap* level = nullptr;
    bool wholeBlocks = false;
    // The finer levels below the one chosen, finest first, through which an exact step reads its ends.
    std::array<const TWAVMipMap*, 8> levels{};
    size_t levelCount = 0;
    if (FMipBlock != 0) {
        int block = std::abs(FMipBlock);
        const double frames = std::nearbyint(framesPerStep);
        // An overview is used once a step is a quarter longer than its block. With an `FMipBlock`
        // of 32, blocks of 32 serve from 40 frames on and blocks of 1024 from 1280.
        if (frames >= double((5 * block) / 4)) {
            // Coarser levels for longer steps keep a column's cost the same at any length of sample.
            while (block <= MaxInt / (4 * CoarserLevel) && frames >= double((5 * block * CoarserLevel) / 4))
                block *= CoarserLevel;
            level = &FSample->GetMipMap(block, channel);
        }
        // The sign of `FMipBlock` selects the way of reading. A negative one sets `wholeBlocks`
        // for steps of three blocks or more; otherwise the finer levels are gathered so that the
        // ends of a step are exact.
        wholeBlocks = FMipBlock < 0 && frames >= 3.0 * block;
        if (level && !wholeBlocks) {
            for (int finer = std::abs(FMipBlock); finer < block && levelCount + 1 < levels.size();
                 finer *= CoarserLevel)
                levels[levelCount++] = &FSample->GetMipMap(finer, channel);
            // The chosen level goes last, as `ExactMinMax` expects the coarsest at the back. The
            // loop above keeps a place free for it.
            levels[levelCount++] = level;
        }
    }

    int64_t start = x, k = 0;
    if (x < clip.Left - 1) k = ((clip.Left - 1) - x) * stepsPerPixel, start = clip.Left - 1;
    // Begins one step to the left, so that the step reaching into the first column is drawn too.
    int64_t pos = start * SubPixels - step;
    const int64_t end = int64_t{clip.Right} * SubPixels;
    const int base = int(std::max<int64_t>(x, clip.Left)) - 2;

    const auto frameAt = [&](int64_t index) {
        // Worked out from the step's number, not added up, so rounding errors do not grow and a
        // partial repaint cuts the sample at the same frames. Saturating keeps positions beyond
        // the int range from wrapping.
        return SaturateToInt(std::nearbyint(double(index) * framesPerStep - 0.5));
    };
    const auto advance = [&](TAAColumnSpan& span, TMinMax extremes, int column, TSpanOptions options) {
        const double columnScale = ColumnScale(scale, column, base);
        span.Advance(float(centre - extremes.Min * columnScale), float(centre - extremes.Max * columnScale), -1,
                     options);
    };

    TAAColumnSpan span;
    int frame = std::max(0, frameAt(k));
    TMinMax first;
    // A single frame gives the first step something to join to; the index is held to the last
    // frame.
    FSample->GetMinMax(std::min(frame, length - 1), 1, channel, first);
    advance(span, first, int(start), spRestart);

    while (pos < end && frame <= length) {
        ++k;
        int prev = frame;
        frame = frameAt(k);
        // Zoomed in, a step may be shorter than a frame, and it then reads one frame all the same.
        int count = std::max(1, frame - prev);
        // Keeps the read inside the sample. With 100 frames, a step of 5 from frame 98 reads the
        // last 2, and one from frame 100 reads frame 99 again.
        if (int64_t{prev} + count > length) count = std::max(1, length - prev), prev = length - count;
        const int column = int(pos >> 12);
        TMinMax extremes;
        // With a single level there is nothing finer to combine, and `GetMinMax` reads the step
        // directly.
        if (levelCount > 1)
            extremes = ExactMinMax(*FSample, prev, prev + count, channel, std::span(levels).first(levelCount));
        else
            FSample->GetMinMax(prev, count, channel, extremes, level, wholeBlocks);
        // Where no value was found the minimum is still above the maximum, and the step falls back
        // to the centre line.
        if (extremes.Min > extremes.Max) extremes = {0, 0};
        advance(span, extremes, column, {});
        if (FFancy) span.PrevLow = span.High = float(centre);

        // The opacity is shared between two columns by the position within the pixel. At half a
        // pixel and an opacity of 256, each gets 128 before the coverage curve; at a whole pixel
        // the next column gets nothing.
        const int frac = int(((pos & (SubPixels - 1)) * opacity) >> 12);
        if (frac > 0)
            DrawAAVSpan(dest, column + 1, span.PrevLow, span.Low, span.PrevHigh, span.High, color, curve,
                        AACoverageCurves[curve][std::min(frac, 256)]);
        if (opacity > frac)
            DrawAAVSpan(dest, column, span.PrevLow, span.Low, span.PrevHigh, span.High, color, curve,
                        AACoverageCurves[curve][std::min(opacity - frac, 256)]);
        pos += step;
    }
}

void TCustomWAVScope::PaintRegions(TDIB& dest, const TRect& r) const {
    if (!FSample || FSample->IsEmpty()) return;
    const TDispMetrics& metrics = Metrics();
    // A sixteenth of the height, held between 3 and 5 scaled pixels.
    const int triangle = std::clamp(r.Height() >> 4, metrics.Scale(3), metrics.Scale(5));
    const int64_t width = r.Width(), length = FSample->Length();
    const auto paint = [&](const TWAVRegion& mark, TARGB color, bool loop) {
        // A negative start means that there is nothing to mark.
        if (mark.Start < 0) return;
        // Multiplied in 64 bits before dividing. With 1000 frames over 200 pixels, a region of
        // frames 100 to 199 has its first column at 20 and its last at 39, because `End` is itself
        // inside the region.
        const int x1 = r.Left + int(MulDiv64(width, mark.Start, length));
        const std::optional<int> x2 =
            mark.End == MarkerEnd ? std::nullopt
                                  : std::optional(r.Left + int(MulDiv64(width, int64_t{mark.End} + 1, length)) - 1);
        if (!loop) {
            if (x2) DrawCornerTriangle(dest, *x2, r.Top, -triangle, ColorAddValue(color, -40), FullOpacity);
            DrawCornerTriangle(dest, x1, r.Top, triangle, color, FullOpacity);
            // Ordinary regions get just their corner triangles; the lines and the tint below are
            // for loops.
            return;
        }
        dest.FillRect({x1, r.Top, x1 + 1, r.Bottom}, color, 220);
        // A loop without an end shows its start line and no tint.
        if (!x2) return;
        dest.FillRect({*x2, r.Top, *x2 + 1, r.Bottom}, color, 220);
        // A copy painted elsewhere may not lie over the scope's own dark background, so its tint is blended.
        if (PaintingCopy()) return dest.FillRect({x1 + 1, r.Top, *x2, r.Bottom}, color, 20);
        // The pixel operation belongs to the bitmap, so it is put back for whoever draws next.
        const TPixelOp op = dest.PixelOp();
        dest.SetPixelOp(pxAdd);
        dest.FillRect({x1 + 1, r.Top, *x2, r.Bottom}, ColorScaleRGB(color, 20), FullOpacity);
        dest.SetPixelOp(op);
    };
    // A region of the loop's kind is marked as the loop is.
    for (const TWAVRegion& region : FSample->Regions()) {
        const int kind = std::clamp(int(region.Kind), 0, 7);
        paint(region, RegionKindColors[kind], kind == 0);
    }
    if (FSample->HasLoop()) paint(FSample->Loop(), RegionKindColors[0], true);
}

// Fills a right triangle from its top corner, to the right of `x` for a positive size and to the
// left for a negative one. A size of 4 gives rows of 4, 3, 2, 1 and 0 pixels. From the second row
// on, a pixel at a third of the opacity softens the slope.
void DrawCornerTriangle(TDIB& dest, int x, int y, int size, TARGB color, int opacity) {
    const int rows = std::abs(size) + 1;
    for (int i = 0; i < rows; ++i) {
        if (size > 0) {
            dest.FillRect({x, y + i, x + size - i, y + i + 1}, color, opacity);
            if (i > 0) dest.FillRect({x + size - i, y + i, x + size - i + 1, y + i + 1}, color, opacity / 3);
        } else {
            // The extra 1 keeps column `x` itself inside the mirrored triangle: a size of -4
            // covers `x - 3` to `x` in the first row.
            const int left = x + 1 + size + i;
            dest.FillRect({left, y + i, x + 1, y + i + 1}, color, opacity);
            if (i > 0) dest.FillRect({left - 1, y + i, left, y + i + 1}, color, opacity / 3);
        }
    }
}

} // namespace kestrin
