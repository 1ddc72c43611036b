#include "audio/SampleFormat.h"

#include "dsp/Mixing.h"
#include "dsp/buffers/Blocks.h"

#include <array>
#include <bit>
#include <cstring>

namespace kestrin {

namespace {

constexpr int BlockFrames = 1024;

/// Two 16-bit values summed in 32 bits are exact in a float, so scaling the sum once gives the same bits as averaging
/// the two loaded values.
constexpr float Int16PairToMonoScale = Int16ToFloatScale / 2;

/// The sum of a 16-bit stereo frame, read as one 32-bit word with the left value in its low half. Shifts in whole
/// words keep the compiler from shuffling the values apart.
inline int32_t SumOfInt16Frame(const int16_t* frame) {
    static_assert(std::endian::native == std::endian::little);
    uint32_t word;
    std::memcpy(&word, frame, sizeof word);
    return (int32_t(word << 16) >> 16) + (int32_t(word) >> 16);
}

/// Reads interleaved frames as floats with the target's channel count; stereo to mono averages.
template <class T>
void LoadFrames(const T* __restrict source, float* __restrict target, size_t frames, int sourceChannels,
                int targetChannels) {
    if (targetChannels < sourceChannels) {
        if constexpr (std::is_integral_v<T>)
            ForEachIndexInRuns(
                frames, [=](size_t i) { target[i] = float(SumOfInt16Frame(source + 2 * i)) * Int16PairToMonoScale; });
        else if constexpr (std::is_same_v<T, float>)
            StereoToMonoKernel({source, 2 * frames}, {target, frames}, 0.5f);
        else
            ForEachIndexInRuns(frames, [=](size_t i) {
                target[i] = (LoadValue(source[2 * i]) + LoadValue(source[2 * i + 1])) * 0.5f;
            });
    } else if (targetChannels > sourceChannels) {
        ForEachIndexInRuns(frames, [=](size_t i) { target[2 * i] = target[2 * i + 1] = LoadValue(source[i]); });
    } else {
        ForEachIndexInRuns(frames * sourceChannels, [=](size_t i) { target[i] = LoadValue(source[i]); });
    }
}

void Widen(const float* __restrict source, double* __restrict target, size_t count) {
    ForEachIndexInRuns(count, [=](size_t i) { target[i] = source[i]; });
}

/// Calls `use(values, index of the first)` for block after block of floats with the target's channel count.
void ForEachFloatBlock(const void* source, int frames, int sourceChannels, int targetChannels, TSampleFormat format,
                       auto use) {
    std::array<float, 2 * BlockFrames> block;
    for (int done = 0; done < frames; done += BlockFrames) {
        const size_t count = std::min(BlockFrames, frames - done);
        VisitValues(format, source, [&](auto* values) {
            LoadFrames(values + size_t(done) * sourceChannels, block.data(), count, sourceChannels, targetChannels);
        });
        use(std::span(block).first(count * targetChannels), size_t(done) * targetChannels);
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
    if (targetFormat == TSampleFormat::Float32) {
        VisitValues(sourceFormat, source, [&](auto* values) {
            LoadFrames(values, static_cast<float*>(target), size_t(frames), sourceChannels, targetChannels);
        });
        return;
    }
    const auto forEachBlock = [&](auto use) {
        ForEachFloatBlock(source, frames, sourceChannels, targetChannels, sourceFormat, use);
    };
    if (targetFormat == TSampleFormat::Float64) {
        forEachBlock([&](std::span<float> block, size_t first) {
            Widen(block.data(), static_cast<double*>(target) + first, block.size());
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
