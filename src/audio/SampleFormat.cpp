#include "audio/SampleFormat.h"

#include "dsp/Mixing.h"
#include "dsp/buffers/Blocks.h"

#include <array>
#include <cstring>

namespace kestrin {

namespace {

constexpr int BlockFrames = 1024;

/// Calls `use(values, index of the first)` for block after block of floats with the target's channel count.
void ForEachFloatBlock(const void* source, int frames, int sourceChannels, int targetChannels, TSampleFormat format,
                       auto use) {
    std::array<float, 2 * BlockFrames> block;
    for (int done = 0; done < frames; done += BlockFrames) {
        const size_t count = std::min(BlockFrames, frames - done);
        const auto read = std::span(block).first(count * sourceChannels);
        const auto mixed = std::span(block).first(count * targetChannels);
        VisitValues(format, source, [&](auto* values) {
            values += size_t(done) * sourceChannels;
            for (size_t i = 0; i < read.size(); ++i) read[i] = LoadValue(values[i]);
        });
        if (targetChannels < sourceChannels) StereoToMonoKernel(read, mixed, 0.5f);
        if (targetChannels > sourceChannels) MonoToStereoInPlace(mixed);
        use(mixed, size_t(done) * targetChannels);
    }
}

} // namespace

void ConvertSampleData(const void* source, void* target, int frames, int sourceChannels, int targetChannels,
                       TSampleFormat sourceFormat, TSampleFormat targetFormat, bool normalize) {
    if (frames < 1) return;
    if (sourceFormat == targetFormat && sourceChannels == targetChannels) {
        std::memcpy(target, source, size_t(frames) << FrameShiftOf(targetChannels, targetFormat));
        return;
    }
    const auto forEachBlock = [&](auto use) {
        ForEachFloatBlock(source, frames, sourceChannels, targetChannels, sourceFormat, use);
    };
    if (targetFormat != TSampleFormat::Int16) {
        forEachBlock([&](std::span<float> block, size_t first) {
            VisitValues(targetFormat, target, [&](auto* values) { std::ranges::copy(block, values + first); });
        });
        return;
    }

    float peak = 1;
    if (normalize) forEachBlock([&](std::span<float> block, size_t) { peak = std::max(peak, PeakAbs(block)); });
    forEachBlock([&](std::span<float> block, size_t first) {
        if (peak > 1) MulKernel(block, block, 1 / peak);
        ClampAbs(block, 1);
        FloatToInt16Scaled(block, {static_cast<int16_t*>(target) + first, block.size()}, 32767);
    });
}

} // namespace kestrin
