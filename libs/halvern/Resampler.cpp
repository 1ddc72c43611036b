// The resample source: a windowed-sinc reader between two rates, and the context that sets up its callers.

#include "halvern/Buffers.h"
#include "halvern/Halvern.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>
#include <xmmintrin.h>

using namespace halvern;

namespace {

// Shared by the whole process and read only when a source is created, so a change leaves existing
// sources as they are.
std::atomic<int32_t> ResampleOptions{0};

class TContext final : public IStretchContext {
public:
    // The context is a static object, so there is nothing to free.
    void Release() override {}
    void SetResampleOptions(int32_t options) override { ResampleOptions = options; }
    // The control register belongs to the calling thread, so each thread needs its own call; bits
    // already set are kept.
    void PrepareThread() override { _mm_setcsr(_mm_getcsr() | 0x8040); }
};

TContext Context;

/// Reads its input at `step` input frames for each output frame through a tabled Blackman-windowed sinc.
class TSincSource final : public IResampleSource {
public:
    static constexpr int Phases = 512;

    TSincSource(IResampleInput& input, int channels, double step, int halfLength)
        : FInput(input), FChannels(channels), FStep(step), FHalf(halfLength), FKernel() {
        // Below the input's Nyquist frequency, and below the output's when it is the lower one.
        FillSincKernel(FKernel, FHalf, Phases, 0.97 / std::max(1.0, step));
        // Makes room up front, so that `Render` allocates only when a call spans more input frames
        // than this.
        Reserve(4096);
    }

    void Release() override { delete this; }
    void SetReadPosition(double frames) override {
        if (std::isfinite(frames)) FPosition = frames;
    }

    // Answers the read position after the block. With no frames to render, or no memory for the
    // input, the position stays and the outputs are left untouched.
    double Render(float* const* outputs, int32_t count) override {
        if (count <= 0) return FPosition;
        // Each output frame reads `FHalf` input frames up to its position and as many after it.
        // From position 0 with a half length of 12 the first is -11, so the input is asked for
        // frames before its start.
        const int64_t first = int64_t(std::floor(FPosition)) - FHalf + 1;
        const int64_t last = int64_t(std::floor(FPosition + (count - 1) * FStep)) + FHalf;
        const int span = int(last - first + 1);
        if (!Reserve(span)) return FPosition;
        FInput.FillNextInputBlock(first, span, FChannelPointers.data());
        for (int i = 0; i < count; ++i) {
            const double position = FPosition + i * FStep;
            const double whole = std::floor(position);
            // Position 10.25 gives phase 128. A fraction just under 1 rounds to 512 itself, so the
            // table needs a row for that phase as well.
            const int phase = int(std::lround((position - whole) * Phases));
            const float* kernel = FKernel.data() + size_t(phase) * size_t(2 * FHalf);
            const size_t offset = size_t(int64_t(whole) - FHalf + 1 - first);
            for (int c = 0; c < FChannels; ++c) {
                const float* values = FChannelPointers[size_t(c)] + offset;
                float sum = 0;
                for (int tap = 0; tap < 2 * FHalf; ++tap) sum += values[tap] * kernel[tap];
                outputs[c][i] = sum;
            }
        }
        FPosition += count * FStep;
        return FPosition;
    }

private:
    // The channels lie one after another in a single buffer that may move when it grows, so the
    // pointers are set again each time. It never shrinks.
    bool Reserve(int frames) {
        if (frames <= FCapacity) return true;
        try {
            FBuffer.assign(size_t(frames) * size_t(FChannels), 0.0f);
        } catch (...) {
            return false;
        }
        FCapacity = frames;
        FChannelPointers.resize(size_t(FChannels));
        for (int c = 0; c < FChannels; ++c) FChannelPointers[size_t(c)] = FBuffer.data() + size_t(c) * size_t(frames);
        return true;
    }

    // Held by reference: the caller's input must outlive the source.
    IResampleInput& FInput;
    int FChannels;
    double FStep, FPosition = 0;
    int FHalf;
    std::vector<float> FKernel, FBuffer;
    std::vector<float*> FChannelPointers;
    int FCapacity = 0;
};

} // namespace

IStretchContext* Halvern_GetContext() {
    return &Context;
}

// The unnamed parameters have no effect.
IResampleSource* ElResampleSource_CreateInstance(IResampleInput* input, uint32_t channels, float sourceRate,
                                                 float outputRate, int32_t, float, int32_t, int32_t) {
    if (!input || channels < 1 || channels > 8 || !(sourceRate > 0) || !(outputRate > 0)) return nullptr;
    // 64 taps for each output frame with the long kernel, 24 without.
    const int halfLength = ResampleOptions & HalvernLongKernel ? 32 : 12;
    try {
        // From 96000 to 48000 the step is 2, and the kernel's cutoff falls to 0.485.
        return new TSincSource(*input, int(channels), double(sourceRate) / outputRate, halfLength);
    } catch (...) {
        return nullptr;
    }
}
